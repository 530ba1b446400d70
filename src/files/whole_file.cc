// Whole files, read and written over.
#include "files/whole_file.h"

#include <memory>
#include <string>
#include <vector>

namespace ellfoci {

namespace {

// The size of one read of a whole file.
constexpr size_t kWholeReadSize = 1 << 16;

}  // namespace

Whole ReadWholeFile(FileSystem& fs, const char* name, std::string* bytes, FileError* why) {
  std::unique_ptr<ReadHandle> file = fs.OpenToRead(name, why);
  if (file == nullptr) return Whole::kNotOpened;
  bytes->clear();
  std::vector<char> buf(kWholeReadSize);
  size_t got = 0;
  bool read_ok = true;
  while ((read_ok = file->Read(buf.data(), buf.size(), &got)) && got > 0) {
    bytes->append(buf.data(), got);
  }
  if (!file->Close()) read_ok = false;
  return read_ok ? Whole::kDone : Whole::kFailed;
}

Whole WriteOver(FileSystem& fs, const char* to, const std::string& bytes, const FileId* must_be,
                Written* written, FileError* why) {
  *written = Written::kNothing;
  std::unique_ptr<WriteHandle> file = fs.OpenToOverwrite(to, bytes.size(), must_be, why);
  if (file == nullptr) return Whole::kNotOpened;
  return WriteOverOpen(*file, bytes, written);
}

Whole WriteOverOpen(WriteHandle& file, const std::string& bytes, Written* written) {
  *written = Written::kPart;
  // Line by line, as the streams write: each line is one write.
  bool ok = true;
  for (size_t at = 0; ok && at < bytes.size();) {
    size_t nl = bytes.find('\n', at);
    size_t end = nl != std::string::npos ? nl + 1 : bytes.size();
    ok = file.Write(bytes.data() + at, end - at);
    at = end;
  }
  // The end is set only after a copy that went through: a cut after a
  // failed write would throw away the old content that still stands.
  ok = ok && file.Flush() && file.Cut() && file.Sync();
  if (ok) *written = Written::kWhole;
  if (!file.Close()) ok = false;
  return ok ? Whole::kDone : Whole::kFailed;
}

}  // namespace ellfoci
