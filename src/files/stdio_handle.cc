// The handles over C streams.
#include "files/stdio_handle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ellfoci {

bool FailedWith(FileError* why, int code) {
  if (why != nullptr) {
    why->code = code;
    why->text = strerror(code);
    why->no_room = LacksRoom(code);
    why->exists = code == EEXIST;
  }
  return false;
}

namespace {

// Closes the stream when it owns it, and keeps why a call failed; what the
// two roles share.
class StdioStream {
 public:
  StdioStream(FILE* f, Owning owning) : f_(f), owning_(owning) {}
  FILE* get() const { return f_; }
  bool open() const { return f_ != nullptr; }
  // Whether the call went through; where it did not, errno is kept as why.
  bool Went(bool through) {
    if (!through) FailedWith(&why_, errno);
    return through;
  }
  const FileError& why() const { return why_; }
  // Whether the stream closed well; a stream left open only flushes.
  bool Close() {
    bool ok = Went(fflush(f_) == 0 && !ferror(f_));
    if (owning_ == Owning::kCloses && !Went(fclose(f_) == 0)) ok = false;
    f_ = nullptr;
    return ok;
  }

 private:
  FILE* f_;
  Owning owning_;
  FileError why_;
};

class StdioReadHandle : public ReadHandle {
 public:
  StdioReadHandle(FILE* f, Owning owning) : stream_(f, owning) {}
  ~StdioReadHandle() override {
    if (stream_.open()) stream_.Close();
  }
  bool Read(char* buf, size_t capacity, size_t* got) override {
    *got = fread(buf, 1, capacity, stream_.get());
    return stream_.Went(*got != 0 || !ferror(stream_.get()));
  }
  // fseek also forgets an end of file that was reached.
  bool Rewind() override { return stream_.Went(fseek(stream_.get(), 0, SEEK_SET) == 0); }
  bool Close() override { return stream_.Close(); }
  FileError Why() const override { return stream_.why(); }

 private:
  StdioStream stream_;
};

class StdioWriteHandle : public WriteHandle {
 public:
  StdioWriteHandle(FILE* f, Owning owning) : stream_(f, owning) {}
  ~StdioWriteHandle() override {
    if (stream_.open()) stream_.Close();
  }
  bool Write(const char* bytes, size_t n) override {
    return stream_.Went(fwrite(bytes, 1, n, stream_.get()) == n);
  }
  bool Flush() override {
    return stream_.Went(fflush(stream_.get()) == 0 && !ferror(stream_.get()));
  }
  bool Cut() override { return Flush(); }
  bool Sync() override { return Flush(); }
  bool Close() override { return stream_.Close(); }
  FileError Why() const override { return stream_.why(); }

 private:
  StdioStream stream_;
};

}  // namespace

std::unique_ptr<ReadHandle> StdioReader(FILE* f, Owning owning) {
  if (f == nullptr) return nullptr;
  return std::make_unique<StdioReadHandle>(f, owning);
}

std::unique_ptr<WriteHandle> StdioWriter(FILE* f, Owning owning) {
  if (f == nullptr) return nullptr;
  return std::make_unique<StdioWriteHandle>(f, owning);
}

}  // namespace ellfoci
