// The buffered writing handle over a descriptor.
#include "files/write_handle_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "files/file_system.h"
#include "files/stdio_handle.h"
#include "files/write_buffer.h"

namespace ellfoci {

namespace {

class DescriptorWriteHandle : public WriteHandle {
 public:
  explicit DescriptorWriteHandle(int fd) : fd_(fd) {}
  ~DescriptorWriteHandle() override {
    if (fd_ >= 0) Close();
  }
  DescriptorWriteHandle(const DescriptorWriteHandle&) = delete;
  DescriptorWriteHandle& operator=(const DescriptorWriteHandle&) = delete;

  bool Write(const char* bytes, size_t n) override {
    return buffer_.Write(bytes, n, [this](const char* b, size_t k) { return WriteAll(b, k); });
  }
  bool Flush() override { return Drain(); }
  bool Cut() override {
    if (!Drain()) return false;
    // A device or a pipe has no end to set.
    struct stat st;
    if (fstat(fd_, &st) != 0) return FailedWith(&why_, errno);
    if (!S_ISREG(st.st_mode)) return true;
    off_t end = lseek(fd_, 0, SEEK_CUR);
    return (end >= 0 && ftruncate(fd_, end) == 0) || FailedWith(&why_, errno);
  }
  bool Sync() override { return Drain() && (fsync(fd_) == 0 || FailedWith(&why_, errno)); }
  bool Close() override {
    bool ok = Drain();
    // The descriptor is let go of even where close reports an error.
    if (close(fd_) != 0 && ok) ok = FailedWith(&why_, errno);
    fd_ = -1;
    return ok;
  }
  FileError Why() const override { return why_; }

 private:
  // Hands what the buffer holds to the system.
  bool Drain() {
    return buffer_.Drain([this](const char* b, size_t k) { return WriteAll(b, k); });
  }
  // Writes all n bytes, however many calls the system takes for them.
  bool WriteAll(const char* bytes, size_t n) {
    while (n > 0) {
      ssize_t wrote = write(fd_, bytes, n);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        return wrote < 0 ? FailedWith(&why_, errno) : FailedSaying(&why_, "no byte was written");
      }
      bytes += wrote;
      n -= static_cast<size_t>(wrote);
    }
    return true;
  }

  int fd_;
  WriteBuffer buffer_;
  FileError why_;
};

}  // namespace

std::unique_ptr<WriteHandle> DescriptorWriter(int fd) {
  return std::make_unique<DescriptorWriteHandle>(fd);
}

bool LacksRoom(int code) { return code == ENOSPC || code == EDQUOT || code == EFBIG; }

}  // namespace ellfoci
