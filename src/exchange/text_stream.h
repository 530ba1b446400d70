// Line streams over exchange files, memory and the console.
//
// The host writes its files with CR LF line ends. Both builds must read and
// write the same bytes, so line ends are handled here rather than by the C
// library's text mode: files are opened in binary mode, CR LF reads as one
// newline (a lone CR is an ordinary character) and every newline is written
// as CR LF. All other bytes, NUL and bytes above 127 included, pass through.
// A memory stream holds lines with plain newlines, as a file's content looks
// after reading; tests and the fuzzer run the command through them. A
// console stream writes its bytes through the C library's standard output or
// error as they are, so the console shows what a printf would.
//
// A stream reads from a ReadHandle or writes to a WriteHandle (file_handle.h), chosen when
// the stream is made. It owns the handle: it closes it when it goes out of
// scope, and it moves but does not copy. Close reports whether every read or
// write went through, for the callers that must say.
//
// Layer: exchange, the exchange file's format; builds on files.
#ifndef ELLFOCI_EXCHANGE_TEXT_STREAM_H_
#define ELLFOCI_EXCHANGE_TEXT_STREAM_H_

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/file_handle.h"

namespace ellfoci {

// The reading limit of a line: a chunk holds at most this many characters,
// its newline included; a longer line is read as several chunks.
constexpr size_t kChunkMax = 254;

// The size of a reader's buffer, in bytes.
constexpr size_t kReadBufferSize = 1 << 16;

// An input stream. A default-made or moved-from reader reads nothing.
class TextReader {
 public:
  TextReader() = default;

 private:
  TextReader(std::unique_ptr<ReadHandle> source, bool crlf);

  friend TextReader FileReader(std::unique_ptr<ReadHandle> file);
  friend TextReader MemoryReader(const char* data, size_t len);
  friend bool Close(TextReader& in);
  friend bool Rewind(TextReader& in);
  friend FileError Why(const TextReader& in);
  friend size_t ReadChunk(TextReader& in, char* line);
  friend unsigned CountChunks(TextReader& in, unsigned max_chunks);
  bool Fill();
  // Takes the bytes of the next chunk as they stand in the input: up to and
  // including the next newline, at most kChunkMax, across buffer fills.
  // Copies them to line unless it is null, and sets *last to the last of
  // them. Returns how many it took.
  size_t Take(char* line, char* last);
  // Takes the LF that follows, if the next byte is one; returns whether it
  // did.
  bool TakeLfAfterCr();
  // Counts the lines from the position, which starts a chunk, that lie
  // whole in the buffer and are surely one chunk each, at most `most` of
  // them, and moves past them; returns how many.
  unsigned CountShortLines(unsigned most);

  std::unique_ptr<ReadHandle> source_;
  bool crlf_ = false;      // CR LF reads as one newline (a file)
  std::vector<char> buf_;  // what was read from source_ and not yet taken
  size_t pos_ = 0;         // next byte of buf_
  size_t len_ = 0;         // bytes held in buf_
  bool error_ = false;     // a read failed
  FileError why_;          // why, where the handle told
};

// An output stream. A default-made or moved-from writer writes nowhere.
class TextWriter {
 public:
  TextWriter() = default;

 private:
  TextWriter(std::unique_ptr<WriteHandle> sink, bool crlf);

  friend TextWriter FileWriter(std::unique_ptr<WriteHandle> file);
  friend TextWriter MemoryWriter(std::string* mem);
  friend TextWriter ConsoleWriter(FILE* stream);
  friend bool Close(TextWriter& out);
  friend bool Flush(TextWriter& out);
  friend bool SyncToDisk(TextWriter& out);
  friend void WriteText(TextWriter& out, const char* text, size_t len);
  friend void WriteLine(TextWriter& out, char* line, size_t len);
  friend void Emit(TextWriter& out, const char* format, ...);
  friend FileError Why(const TextWriter& out);
  void Put(const char* bytes, size_t n);
  // Notes that a call of the handle failed, and why, where it is the
  // first to.
  void Failed();

  std::unique_ptr<WriteHandle> sink_;
  bool crlf_ = false;   // newlines are written as CR LF (a file)
  bool error_ = false;  // a write failed
  FileError why_;       // why the first failure did, where the handle told
};

// A reader of an exchange file opened as `file`, which it owns: CR LF reads
// as one newline. Reads nothing when file is null.
TextReader FileReader(std::unique_ptr<ReadHandle> file);
// A reader of data[0, len), which must outlive it; lines end in plain
// newlines.
TextReader MemoryReader(const char* data, size_t len);
// Starts the reader again at the first byte of its file, so that a second
// pass reads what the first read, through the same open file. False, the
// reader reading nothing more, where a read had failed or the file cannot go
// back.
bool Rewind(TextReader& in);
// Closes the reader's handle. Returns false if a read had failed. Closing
// again is harmless and gives the same answer.
bool Close(TextReader& in);
// Why a read, the rewind or the close of the reader failed, where its file
// told: the system's code and words; nothing otherwise.
FileError Why(const TextReader& in);

// A writer of an exchange file opened as `file`, which it owns: every
// newline is written as CR LF. Writes nowhere when file is null.
TextWriter FileWriter(std::unique_ptr<WriteHandle> file);
// A writer that appends to *mem, which must outlive it.
TextWriter MemoryWriter(std::string* mem);
// A handle that appends what is written to *mem, which must outlive it: a
// file in memory, for a FileWriter whose bytes are to be looked at.
std::unique_ptr<WriteHandle> MemoryHandle(std::string* mem);
// A writer onto a stream the C library opened (stdout, stderr), which it
// flushes but never closes.
TextWriter ConsoleWriter(FILE* stream);
// Hands everything written so far to the system. Returns false if this or
// any earlier write failed.
bool Flush(TextWriter& out);
// Takes everything written so far to the disk through the writer's own
// handle. Returns false if this or any earlier write failed.
bool SyncToDisk(TextWriter& out);
// Flushes the stream and closes its handle. Returns false if any write, the
// flush or the close failed: only then is a file's content known to be
// whole. Closing again is harmless and gives the same answer.
bool Close(TextWriter& out);
// Why the first write, flush, sync or close of the writer that failed did,
// where its file told: the system's code and words, and whether it lacked
// room; nothing otherwise.
FileError Why(const TextWriter& out);

// Reads the next chunk into line, like fgets with a capacity of
// kChunkMax + 1: up to and including the next newline, at most kChunkMax
// characters. Returns its length, 0 at the end of the input or on a read
// error. line[length] is set to NUL; the chunk itself may hold NULs.
size_t ReadChunk(TextReader& in, char* line);

// How many chunks ReadChunk would read, stopping after max_chunks, without
// copying them: the reader then stands where those calls would leave it.
unsigned CountChunks(TextReader& in, unsigned max_chunks);

// Writes len bytes, each newline as the stream's line end.
void WriteText(TextWriter& out, const char* text, size_t len);

// Writes one line as WriteText does, in one piece: line[len - 1] is its
// newline and no other byte of it is one (len > 0), and line[len] may be
// written, as a file stream puts its CR LF in place of the newline there.
void WriteLine(TextWriter& out, char* line, size_t len);

// Formats printf-style onto out, whatever the length, each newline as the
// stream's line end; a format that cannot be printed counts as a failed
// write. The C libraries spell a NaN differently, so reals go in as
// FixedText (numeric/fixed_format.h). Input text must only ever be an argument, never
// the format.
void Emit(TextWriter& out, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

}  // namespace ellfoci

#endif  // ELLFOCI_EXCHANGE_TEXT_STREAM_H_
