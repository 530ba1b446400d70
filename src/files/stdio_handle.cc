// The handle over a C stream.
#include <cstdio>
#include <memory>

#include "files/file_handle.h"

namespace ellfoci {

namespace {

class StdioFile : public FileHandle {
 public:
  StdioFile(FILE* f, Owning owning, StdioHooks hooks) : f_(f), owning_(owning), hooks_(hooks) {}
  ~StdioFile() override {
    if (f_ != nullptr) Close();
  }
  bool Read(char* buf, size_t capacity, size_t* got) override {
    *got = fread(buf, 1, capacity, f_);
    if (*got == 0 && ferror(f_)) return false;
    return true;
  }
  // fseek also forgets an end of file that was reached.
  bool Rewind() override { return fseek(f_, 0, SEEK_SET) == 0; }
  bool Write(const char* bytes, size_t n) override { return fwrite(bytes, 1, n, f_) == n; }
  bool Flush() override { return fflush(f_) == 0 && !ferror(f_); }
  bool Cut() override { return Flush() && (hooks_.cut == nullptr || hooks_.cut(f_)); }
  bool Sync() override { return Flush() && (hooks_.sync == nullptr || hooks_.sync(f_)); }
  bool Close() override {
    bool ok = Flush();
    if (owning_ == Owning::kCloses && fclose(f_) != 0) ok = false;
    f_ = nullptr;
    return ok;
  }

 private:
  FILE* f_;
  Owning owning_;
  StdioHooks hooks_;
};

}  // namespace

std::unique_ptr<FileHandle> StdioHandle(FILE* f, Owning owning, StdioHooks hooks) {
  if (f == nullptr) return nullptr;
  return std::make_unique<StdioFile>(f, owning, hooks);
}

}  // namespace ellfoci
