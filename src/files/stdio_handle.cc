// The handles over C streams.
#include "files/stdio_handle.h"

#include <cstdio>
#include <memory>

namespace ellfoci {

namespace {

// Closes the stream when it owns it; what the two roles share.
class StdioStream {
 public:
  StdioStream(FILE* f, Owning owning) : f_(f), owning_(owning) {}
  FILE* get() const { return f_; }
  // Whether the stream closed well; a stream left open only flushes.
  bool Close() {
    bool ok = fflush(f_) == 0 && !ferror(f_);
    if (owning_ == Owning::kCloses && fclose(f_) != 0) ok = false;
    f_ = nullptr;
    return ok;
  }
  bool open() const { return f_ != nullptr; }

 private:
  FILE* f_;
  Owning owning_;
};

class StdioReadHandle : public ReadHandle {
 public:
  StdioReadHandle(FILE* f, Owning owning) : stream_(f, owning) {}
  ~StdioReadHandle() override {
    if (stream_.open()) stream_.Close();
  }
  bool Read(char* buf, size_t capacity, size_t* got) override {
    *got = fread(buf, 1, capacity, stream_.get());
    return *got != 0 || !ferror(stream_.get());
  }
  // fseek also forgets an end of file that was reached.
  bool Rewind() override { return fseek(stream_.get(), 0, SEEK_SET) == 0; }
  bool Close() override { return stream_.Close(); }

 private:
  StdioStream stream_;
};

class StdioWriteHandle : public WriteHandle {
 public:
  StdioWriteHandle(FILE* f, Owning owning, StdioHooks hooks) : stream_(f, owning), hooks_(hooks) {}
  ~StdioWriteHandle() override {
    if (stream_.open()) stream_.Close();
  }
  bool Write(const char* bytes, size_t n) override {
    return fwrite(bytes, 1, n, stream_.get()) == n;
  }
  bool Flush() override { return fflush(stream_.get()) == 0 && !ferror(stream_.get()); }
  bool Cut() override { return Flush() && (hooks_.cut == nullptr || hooks_.cut(stream_.get())); }
  bool Sync() override { return Flush() && (hooks_.sync == nullptr || hooks_.sync(stream_.get())); }
  bool Close() override { return stream_.Close(); }

 private:
  StdioStream stream_;
  StdioHooks hooks_;
};

}  // namespace

std::unique_ptr<ReadHandle> StdioReader(FILE* f, Owning owning) {
  if (f == nullptr) return nullptr;
  return std::make_unique<StdioReadHandle>(f, owning);
}

std::unique_ptr<WriteHandle> StdioWriter(FILE* f, Owning owning, StdioHooks hooks) {
  if (f == nullptr) return nullptr;
  return std::make_unique<StdioWriteHandle>(f, owning, hooks);
}

}  // namespace ellfoci
