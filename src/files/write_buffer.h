// The bytes a writing handle holds before it hands them to the system.
//
// A caller may write a few dozen bytes at a time; a handle that handed
// each to the system would make a system call for each. The handles over
// the system's files gather the bytes here and hand them on a buffer at a
// time.
//
// Layer: files, a floor of its own; includes nothing outside it.
#ifndef ELLFOCI_FILES_WRITE_BUFFER_H_
#define ELLFOCI_FILES_WRITE_BUFFER_H_

#include <cstddef>
#include <cstring>
#include <memory>

namespace ellfoci {

class WriteBuffer {
 public:
  // How many bytes it holds at most: many of the system's own pieces
  // (4 KiB pages), so that a full buffer is one call for many pages. A
  // large file goes out faster in 256 KiB than in 64 KiB (a tenth faster
  // for 27 MB in lines of some 40 bytes, timed side by side), and no
  // faster in 1 MiB.
  static constexpr size_t kSize = 1 << 18;

  // Takes the n bytes, handing what it holds to write_all first where they
  // do not fit; bytes that do not fit even an empty buffer go straight on.
  // write_all(bytes, n) writes all n bytes to the system, or returns false.
  // Once a hand-over has failed, every later call fails without writing.
  template <typename WriteAll>
  bool Write(const char* bytes, size_t n, WriteAll write_all) {
    if (failed_) return false;
    if (Take(bytes, n)) return true;
    if (!Drain(write_all)) return false;
    return Take(bytes, n) || Handed(write_all(bytes, n));
  }
  // Hands what it holds to write_all, and forgets it whether or not that
  // went through.
  template <typename WriteAll>
  bool Drain(WriteAll write_all) {
    if (failed_) return false;
    bool ok = write_all(bytes_.get(), used_);
    used_ = 0;
    return Handed(ok);
  }

 private:
  // Copies the n bytes in after what it holds where they fit.
  bool Take(const char* bytes, size_t n) {
    if (n > kSize - used_) return false;
    memcpy(bytes_.get() + used_, bytes, n);
    used_ += n;
    return true;
  }
  bool Handed(bool ok) {
    if (!ok) failed_ = true;
    return ok;
  }

  std::unique_ptr<char[]> bytes_ = std::make_unique<char[]>(kSize);
  size_t used_ = 0;
  bool failed_ = false;  // a hand-over to the system failed
};

}  // namespace ellfoci

#endif  // ELLFOCI_FILES_WRITE_BUFFER_H_
