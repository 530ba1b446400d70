// Line streams over exchange files and over memory.
//
// The host writes its files with CR LF line ends. Both builds must read and
// write the same bytes, so line ends are handled here rather than by the C
// library's text mode: files are opened in binary mode, CR LF reads as one
// newline (a lone CR is an ordinary character) and every newline is written
// as CR LF. All other bytes, NUL and bytes above 127 included, pass through.
// A memory stream holds lines with plain newlines, as a file's content looks
// after reading; tests and the fuzzer feed the scanner through it.
//
// Layer: exchange, the exchange file's format; includes nothing outside it.
#ifndef ELLFOCI_EXCHANGE_TEXT_STREAM_H_
#define ELLFOCI_EXCHANGE_TEXT_STREAM_H_

#include <cstddef>
#include <cstdio>
#include <string>

// The reading limit of a line: a chunk holds at most this many characters,
// its newline included; a longer line is read as several chunks.
constexpr size_t kChunkMax = 254;

// The read buffer of a file stream, in bytes.
constexpr size_t kReadBuffer = 1 << 16;

// An input stream: a file read through a buffer of its own, or memory. The
// buffer is allocated when a file opens and freed when it closes, so a
// stream is small and may live anywhere; every stream opened must be closed.
struct TextIn {
  FILE* file = nullptr;       // read through buf when set
  char* buf = nullptr;        // kReadBuffer bytes while file is open
  const char* mem = nullptr;  // otherwise read from mem[0, mem_len)
  size_t mem_len = 0;
  size_t pos = 0;      // next byte of buf (file) or of mem
  size_t len = 0;      // bytes held in buf
  bool error = false;  // a read of the file failed
};

struct TextOut {
  FILE* file = nullptr;        // written as CR LF when set
  std::string* mem = nullptr;  // otherwise appended to, newlines as they are
  bool error = false;          // a write of the file failed
};

// Opens `name` for reading in binary mode. Fails (returns false) for a name
// that does not open or that names a directory, which some systems let
// fopen open, and when no buffer can be had. `in` must not hold an open
// file.
bool OpenTextIn(TextIn& in, const char* name);
// Reads data[0, len), which must outlive the stream; allocates nothing.
void OpenTextInMemory(TextIn& in, const char* data, size_t len);
// Closes the file, if any, and frees its buffer. Returns false if a read had
// failed.
bool CloseTextIn(TextIn& in);

// Opens `name` for writing, emptying it.
bool OpenTextOut(TextOut& out, const char* name);
void OpenTextOutMemory(TextOut& out, std::string* mem);
// Flushes and closes the file, if any. Returns false if any write, the flush
// or the close failed: only then is the file's content known to be whole.
bool CloseTextOut(TextOut& out);

// Reads the next chunk into line, like fgets with a capacity of
// kChunkMax + 1: up to and including the next newline, at most kChunkMax
// characters. Returns its length, 0 at the end of the input or on a read
// error. line[length] is set to NUL; the chunk itself may hold NULs.
size_t ReadChunk(TextIn& in, char* line);

// Writes len bytes, each newline as the stream's line end.
void WriteText(TextOut& out, const char* text, size_t len);

#endif  // ELLFOCI_EXCHANGE_TEXT_STREAM_H_
