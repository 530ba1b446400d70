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
  // How many bytes it holds at most: more than the system's own pieces
  // (4 KiB pages), so that a full buffer is one call and few pages.
  static constexpr size_t kSize = 1 << 16;

  // Copies the n bytes in after what it holds and returns true where they
  // fit; otherwise takes nothing and returns false.
  bool Take(const char* bytes, size_t n) {
    if (n > kSize - used_) return false;
    memcpy(bytes_.get() + used_, bytes, n);
    used_ += n;
    return true;
  }
  const char* data() const { return bytes_.get(); }
  size_t size() const { return used_; }
  // Forgets what it holds, once that was handed on (or could not be).
  void Clear() { used_ = 0; }

 private:
  std::unique_ptr<char[]> bytes_ = std::make_unique<char[]>(kSize);
  size_t used_ = 0;
};

}  // namespace ellfoci

#endif  // ELLFOCI_FILES_WRITE_BUFFER_H_
