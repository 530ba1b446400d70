// A scratch folder for the unit tests that touch files.
//
// Test executables run many at once, so each test works in a fresh folder of
// its own under the system's temporary folder, never in the source tree:
// ScratchFolder makes it, makes it the current folder, and when it goes out
// of scope goes back and removes it with all it holds, also when an
// assertion has failed.
#ifndef ELLFOCI_TESTS_SUPPORT_SCRATCH_FOLDER_H_
#define ELLFOCI_TESTS_SUPPORT_SCRATCH_FOLDER_H_

#include <string>

namespace ellfoci {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's full path.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string started_in_;
  bool entered_ = false;
};

// Makes the folder `path`; returns whether it did.
bool MakeFolder(const std::string& path);
// Makes `name` a second name (a hard link) of the file `existing`; returns
// whether it did.
bool MakeHardLink(const std::string& existing, const std::string& name);
// Marks the file `name` read-only (its permissions on Linux, its attribute
// on Windows) or writable again.
void SetReadOnly(const std::string& name, bool read_only);
// Writes bytes to the file `name`, replacing it.
void WriteFile(const std::string& name, const std::string& bytes);
// The bytes of the file `name`, or "-" when it does not open.
std::string ReadFile(const std::string& name);

}  // namespace ellfoci

#endif  // ELLFOCI_TESTS_SUPPORT_SCRATCH_FOLDER_H_
