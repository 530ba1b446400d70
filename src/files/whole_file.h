// Whole files read into memory and written over an existing file, durably.
//
// Layer: files, a floor of its own; includes nothing outside it.
#ifndef ELLFOCI_FILES_WHOLE_FILE_H_
#define ELLFOCI_FILES_WHOLE_FILE_H_

#include <string>

#include "files/file_system.h"

namespace ellfoci {

// How a whole-file operation ended.
enum class Whole {
  kDone,
  kNotOpened,  // the file did not open (or, for a write, the disk lacked the room)
  kFailed,     // it opened, and a read or write of it failed
};

// Reads the whole file `name` into *bytes, exactly as it stands; *why (where
// given) says why where it cannot.
[[nodiscard]] Whole ReadWholeFile(FileSystem& fs, const char* name, std::string* bytes,
                                  FileError* why);

// How far a write over a file got.
enum class Written {
  kNothing,  // the file is as it was
  kPart,     // the file may hold anything from its old content to the new
  kWhole,    // the new content is on the disk; the close may have failed
};

// Writes bytes over the content of the existing file `to`, line by line,
// ends the file after them and takes it to the disk: `to` keeps its name,
// links and permissions, and afterwards holds exactly bytes. With must_be,
// only the file of that identity is written (OpenToOverwrite): another is
// kNotOpened. The disk's room for them is made sure of before anything is
// written: a disk without it is kNotOpened, with why->no_room. A write,
// flush, cut, sync or close that fails is kFailed. *written says how far it
// got.
[[nodiscard]] Whole WriteOver(FileSystem& fs, const char* to, const std::string& bytes,
                              const FileId* must_be, Written* written, FileError* why);
// Writes bytes over the content of the file open as `file`, as WriteOver
// does once it has opened it, and closes it.
[[nodiscard]] Whole WriteOverOpen(WriteHandle& file, const std::string& bytes, Written* written);

}  // namespace ellfoci

#endif  // ELLFOCI_FILES_WHOLE_FILE_H_
