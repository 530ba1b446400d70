// The buffered writing handle over a file HANDLE.
#include "files/write_handle_win32.h"

#include <cerrno>
#include <memory>

#include "files/file_system.h"
#include "files/stdio_handle.h"
#include "files/write_buffer.h"

namespace ellfoci {

namespace {

// The most one WriteFile is handed: its count is a DWORD.
constexpr size_t kMostInOneCall = 1u << 30;

class HandleWriteHandle : public WriteHandle {
 public:
  explicit HandleWriteHandle(HANDLE h) : h_(h) {}
  ~HandleWriteHandle() override {
    if (h_ != INVALID_HANDLE_VALUE) Close();
  }
  HandleWriteHandle(const HandleWriteHandle&) = delete;
  HandleWriteHandle& operator=(const HandleWriteHandle&) = delete;

  bool Write(const char* bytes, size_t n) override {
    return buffer_.Write(bytes, n, [this](const char* b, size_t k) { return WriteAll(b, k); });
  }
  bool Flush() override { return Drain(); }
  bool Cut() override {
    // A device has no end to set.
    return Drain() &&
           (GetFileType(h_) != FILE_TYPE_DISK || SetEndOfFile(h_) != 0 || FailedLastError(&why_));
  }
  bool Sync() override { return Drain() && (FlushFileBuffers(h_) != 0 || FailedLastError(&why_)); }
  bool Close() override {
    bool ok = Drain();
    // The handle is let go of even where the close reports an error.
    if (CloseHandle(h_) == 0 && ok) ok = FailedLastError(&why_);
    h_ = INVALID_HANDLE_VALUE;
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
      DWORD wrote = 0;
      DWORD ask = static_cast<DWORD>(n < kMostInOneCall ? n : kMostInOneCall);
      if (WriteFile(h_, bytes, ask, &wrote, nullptr) == 0) return FailedLastError(&why_);
      if (wrote == 0) return FailedSaying(&why_, "no byte was written");
      bytes += wrote;
      n -= wrote;
    }
    return true;
  }

  HANDLE h_;
  WriteBuffer buffer_;
  FileError why_;
};

}  // namespace

std::unique_ptr<WriteHandle> HandleWriter(HANDLE h) {
  return std::make_unique<HandleWriteHandle>(h);
}

bool FailedLastError(FileError* why) {
  DWORD code = GetLastError();
  if (why != nullptr) {
    why->code = static_cast<int>(code);
    char text[256] = "";
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, 0, text, sizeof text, nullptr);
    // The system's words end with a line end.
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ')) n--;
    why->text.assign(text, n);
    why->no_room = code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL;
    why->held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
    why->exists = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
  }
  return false;
}

// The C library of Windows has no code for a disk quota: the system's own
// errors say that (FailedLastError).
bool LacksRoom(int code) { return code == ENOSPC || code == EFBIG; }

}  // namespace ellfoci
