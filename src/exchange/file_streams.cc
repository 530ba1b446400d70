// Streams over the handles a file system opens.
#include "exchange/file_streams.h"

#include <memory>
#include <string>
#include <utility>

namespace ellfoci {

namespace {

// The most room made in advance for the kept bytes: more than the longest
// exchange file a run reads whole (50000 chunks of 254 bytes), far less than
// a file that is no drawing at all may hold.
constexpr unsigned long long kKeptRoomMost = 1ull << 24;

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
  if (kept != nullptr) {
    // Room for the whole file at once: a string that grows as it goes holds
    // its old bytes and their copy at once, half as much again as the file.
    // Only a hint: the file read may be another by then, and the string
    // grows as ever where it is larger.
    FileStat st = fs.Stat(name, Links::kFollow);
    if (st.kind == Kind::kPlainFile && st.size <= kKeptRoomMost)
      kept->reserve(static_cast<size_t>(st.size));
  }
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
