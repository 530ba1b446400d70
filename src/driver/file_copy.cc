// The file copier.
#include "driver/file_copy.h"

#include <cstring>
#include <memory>
#include <vector>

#include "driver/steps.h"

namespace ellfoci {

unsigned CountLines(TextReader& in, unsigned max_lines) {
  char line[kChunkMax + 1];
  unsigned count = 0;
  while (count < max_lines && ReadChunk(in, line) != 0) count++;
  return count;
}

Outcome ReadWholeFile(FileSystem& fs, const char* name, std::string* bytes) {
  std::unique_ptr<ReadHandle> file = fs.OpenToRead(name, nullptr);
  if (file == nullptr) return Failure(-1, "open", name);
  bytes->clear();
  std::vector<char> buf(kReadBufferSize);
  size_t got = 0;
  bool read_ok = true;
  while ((read_ok = file->Read(buf.data(), buf.size(), &got)) && got > 0)
    bytes->append(buf.data(), got);
  if (!file->Close()) read_ok = false;
  if (!read_ok) return Failure(-1, "read", name);
  return Outcome{};
}

Outcome WriteOver(FileSystem& fs, const char* to, const std::string& bytes, Written* written) {
  *written = Written::kNothing;
  FileError why;
  std::unique_ptr<WriteHandle> file = fs.OpenToOverwrite(to, bytes.size(), &why);
  if (file == nullptr) return Failure(-1, why.no_room ? "write" : "open", to);
  *written = Written::kPart;
  // Line by line, as the streams write: each line is one write.
  bool ok = true;
  for (size_t at = 0; ok && at < bytes.size();) {
    const char* nl = (const char*)memchr(bytes.data() + at, '\n', bytes.size() - at);
    size_t end = nl != nullptr ? (size_t)(nl - bytes.data()) + 1 : bytes.size();
    ok = file->Write(bytes.data() + at, end - at);
    at = end;
  }
  // The end is set only after a copy that went through: a cut after a
  // failed write would throw away the old content that still stands.
  ok = ok && file->Flush() && file->Cut() && file->Sync();
  if (ok) *written = Written::kWhole;
  if (!file->Close()) ok = false;
  if (!ok) return Failure(-1, "write", to);
  return Outcome{};
}

Outcome Tcopy(FileSystem& fs, const char* from, const char* to, const std::string& to_before) {
  fs.BeginStep(kStepCopyInPlace);
  std::string output;
  Outcome read = ReadWholeFile(fs, from, &output);
  if (read.status != 0) return read;
  // A `to` that leads to `from` would be written over while it is read.
  if (SameFile(fs, from, to, Links::kFollow)) return Failure(-1, "open", to);
  if (!fs.SetOutputMark(from, true, nullptr)) {
    // A mark that was set but did not reach the disk is taken back: nothing
    // has been written over, so no output waits.
    fs.SetOutputMark(from, false, nullptr);
    return Failure(-1, "write", from);
  }
  Written written;
  Outcome copied = WriteOver(fs, to, output, &written);
  if (copied.status == 0) {
    // A mark that stays is settled by the next run, which finds `to`
    // holding the marked output.
    if (fs.SetOutputMark(from, false, nullptr)) fs.Remove(from, nullptr);
    return Outcome{};
  }
  if (written == Written::kPart) {
    // The old content goes back; only if that fails too does the mark stay,
    // so that no later run takes what `to` holds for a drawing and throws
    // the output away.
    Written put_back;
    fs.BeginStep(kStepPutBack);
    WriteOver(fs, to, to_before, &put_back);
    if (put_back == Written::kWhole) fs.SetOutputMark(from, false, nullptr);
  } else if (written == Written::kNothing) {
    fs.SetOutputMark(from, false, nullptr);
  }
  // Written::kWhole: the output is on the disk but its close failed; the
  // mark stays for the next run to settle.
  return copied;
}

}  // namespace ellfoci
