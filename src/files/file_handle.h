// What a stream reads its bytes from or writes them to.
//
// The streams above this floor translate line ends and cut chunks; where the
// bytes come from is a ReadHandle, where they go a WriteHandle: a file a
// file system opened, a string in memory, or the console. A handle has the
// calls of its role only. Tests hand the streams handles that fail on
// purpose, so every read, write, flush and close reports whether it went
// through.
//
// Layer: files, a floor of its own; includes nothing outside it.
#ifndef ELLFOCI_FILES_FILE_HANDLE_H_
#define ELLFOCI_FILES_FILE_HANDLE_H_

#include <cstddef>
#include <string>

namespace ellfoci {

// Why an operation on a file failed: the system's code for it and its
// words, for a caller that says why.
struct FileError {
  int code = 0;          // errno, or GetLastError(); 0 where the system said nothing
  std::string text;      // the system's words for the code
  bool no_room = false;  // the disk, or the file size limit, has no room for it
  bool held = false;     // another program holds the file open without sharing it
  bool exists = false;   // something stands under the name already
};

// A file open for reading.
class ReadHandle {
 public:
  virtual ~ReadHandle() = default;

  // Reads up to `capacity` bytes into buf and stores their number in *got:
  // 0 at the end of the file. False, with *got 0, when the read failed.
  [[nodiscard]] virtual bool Read(char* buf, size_t capacity, size_t* got) = 0;
  // Goes back to the first byte, so that the next Read starts the file
  // again. False where the file cannot go back (a pipe, the console).
  [[nodiscard]] virtual bool Rewind() = 0;
  // Lets go of the file. Whether it went through; called once.
  [[nodiscard]] virtual bool Close() = 0;
  // Why the latest call that failed did, where the handle can tell: the
  // system's code and words. Nothing where it cannot, or nothing failed.
  virtual FileError Why() const { return FileError(); }
};

// A file open for writing.
class WriteHandle {
 public:
  virtual ~WriteHandle() = default;

  // Writes all n bytes, or returns false.
  [[nodiscard]] virtual bool Write(const char* bytes, size_t n) = 0;
  // Hands what was written so far to the system.
  [[nodiscard]] virtual bool Flush() = 0;
  // Ends the file where the writing has come to, so that no byte of an
  // older, longer content stays after it. Where there is no end to set (a
  // device, memory, the console) it does nothing.
  [[nodiscard]] virtual bool Cut() = 0;
  // Hands what was written to the system and on to the disk: once this is
  // done, a power cut cannot leave the file empty or cut short. Where there
  // is no disk (memory, the console) it only hands it on.
  [[nodiscard]] virtual bool Sync() = 0;
  // Hands what was written to the system and lets go of the file. Whether
  // it went through; called once.
  [[nodiscard]] virtual bool Close() = 0;
  // Why the latest call that failed did, where the handle can tell: the
  // system's code and words. Nothing where it cannot, or nothing failed.
  virtual FileError Why() const { return FileError(); }
};

}  // namespace ellfoci

#endif  // ELLFOCI_FILES_FILE_HANDLE_H_
