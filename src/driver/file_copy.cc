// The file copier.
#include "driver/file_copy.h"

#include <string>

#include "driver/steps.h"

namespace ellfoci {

unsigned CountLines(TextReader& in, unsigned max_lines) {
  char line[kChunkMax + 1];
  unsigned count = 0;
  while (count < max_lines && ReadChunk(in, line) != 0) count++;
  return count;
}

// Reads the whole file `name` (ReadWholeFile), the outcome as the copier
// reports it.
static Outcome ReadWhole(FileSystem& fs, const char* name, std::string* bytes) {
  switch (ReadWholeFile(fs, name, bytes, nullptr)) {
    case Whole::kDone:
      return Outcome{};
    case Whole::kNotOpened:
      return Outcome::Failed(Status::kFileFailed, Verb::kOpen, name);
    case Whole::kFailed:
      break;
  }
  return Outcome::Failed(Status::kFileFailed, Verb::kRead, name);
}

// Writes bytes over `to` (WriteOver), the outcome as the copier reports it:
// a lack of room, like any failure after the open, is a write that failed.
static Outcome WriteOverReported(FileSystem& fs, const char* to, const std::string& bytes,
                                 Written* written) {
  FileError why;
  Whole done = WriteOver(fs, to, bytes, written, &why);
  if (done == Whole::kDone) return Outcome{};
  return Outcome::Failed(Status::kFileFailed,
                         done == Whole::kNotOpened && !why.no_room ? Verb::kOpen : Verb::kWrite,
                         to);
}

Outcome Tcopy(FileSystem& fs, const char* from, const char* to, const std::string& to_before) {
  fs.BeginStep(kStepCopyInPlace);
  std::string output;
  Outcome read = ReadWhole(fs, from, &output);
  if (!read.done()) return read;
  // A `to` that leads to `from` would be written over while it is read.
  if (SameFile(fs, from, to, Links::kFollow))
    return Outcome::Failed(Status::kFileFailed, Verb::kOpen, to);
  if (!fs.SetOutputMark(from, true, nullptr)) {
    // A mark that was set but did not reach the disk is taken back: nothing
    // has been written over, so no output waits.
    fs.SetOutputMark(from, false, nullptr);
    return Outcome::Failed(Status::kFileFailed, Verb::kWrite, from);
  }
  Written written;
  Outcome copied = WriteOverReported(fs, to, output, &written);
  if (copied.done()) {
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
    WriteOver(fs, to, to_before, &put_back, nullptr);
    if (put_back == Written::kWhole) fs.SetOutputMark(from, false, nullptr);
  } else if (written == Written::kNothing) {
    fs.SetOutputMark(from, false, nullptr);
  }
  // Written::kWhole: the output is on the disk but its close failed; the
  // mark stays for the next run to settle.
  return copied;
}

}  // namespace ellfoci
