// Streams over the handles a file system opens.
#include "exchange/file_streams.h"

#include <memory>
#include <string>
#include <utility>

namespace ellfoci {

namespace {

// A reading handle that keeps a copy of what it reads, until the first
// rewind.
class KeepingHandle : public ReadHandle {
 public:
  KeepingHandle(std::unique_ptr<ReadHandle> real, std::string* kept)
      : real_(std::move(real)), kept_(kept) {}
  bool Read(char* buf, size_t capacity, size_t* got) override {
    bool read = real_->Read(buf, capacity, got);
    if (read && kept_ != nullptr) kept_->append(buf, *got);
    return read;
  }
  bool Rewind() override {
    kept_ = nullptr;
    return real_->Rewind();
  }
  bool Close() override { return real_->Close(); }
  FileError Why() const override { return real_->Why(); }

 private:
  std::unique_ptr<ReadHandle> real_;
  std::string* kept_;  // null once the first pass is over
};

}  // namespace

bool OpenFile(FileSystem& fs, const char* name, TextReader& in, std::string* kept, FileError* why) {
  std::unique_ptr<ReadHandle> file = fs.OpenToRead(name, why);
  bool opened = file != nullptr;
  if (opened && kept != nullptr) file = std::make_unique<KeepingHandle>(std::move(file), kept);
  in = FileReader(std::move(file));
  return opened;
}

bool OpenNewFile(FileSystem& fs, const char* name, TextWriter& out, FileError* why) {
  std::unique_ptr<WriteHandle> file = fs.CreateFresh(name, why);
  bool opened = file != nullptr;
  out = FileWriter(std::move(file));
  return opened;
}

}  // namespace ellfoci
