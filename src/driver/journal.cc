// The journal: its header, its writing, and the undoing of a stopped copy,
// streamed piece by piece.
#include "driver/journal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver/steps.h"
#include "driver/work_file.h"
#include "files/sha256.h"

namespace ellfoci {

namespace {

constexpr char kJournalMagic[] = "ellfoci journal of a copy in place, 1\n";
// No header is longer: the magic line, three lines of numbers and digests,
// the header's own digest.
constexpr size_t kHeaderMax = 1024;
// What one read or write of a journal or of the files it is compared with
// takes.
constexpr size_t kPiece = 1 << 16;

// Reads from file until n bytes are in buf or the file ends; *got says how
// many. False on a read error.
bool ReadUpTo(ReadHandle& file, char* buf, size_t n, size_t* got) {
  *got = 0;
  while (*got < n) {
    size_t now = 0;
    if (!file.Read(buf + *got, n - *got, &now)) return false;
    if (now == 0) break;
    *got += now;
  }
  return true;
}

// Opens the journal and reads past its header of `length` bytes: null where
// it does not open or read that far, with *why saying why.
std::unique_ptr<ReadHandle> OpenJournalBody(FileSystem& fs, const char* journal, size_t length,
                                            FileError* why) {
  std::unique_ptr<ReadHandle> file = fs.OpenToRead(journal, why);
  if (file == nullptr) return nullptr;
  std::vector<char> head(length);
  size_t got = 0;
  if (!ReadUpTo(*file, head.data(), length, &got) || got != length) {
    *why = file->Why();
    // The read's failure is the one to tell; the close only lets go.
    (void)file->Close();
    return nullptr;
  }
  return file;
}

// The digest of everything left to read in file, which is closed; false on
// a read error.
bool HashRest(ReadHandle& file, Sha256& hash) {
  std::vector<char> buf(kPiece);
  size_t got = 0;
  bool ok = true;
  while ((ok = file.Read(buf.data(), buf.size(), &got)) && got > 0) hash.Add(buf.data(), got);
  return file.Close() && ok;
}

enum class Found { kWhole, kNotWhole, kUnreadable };

// Reads the journal's header, of a journal Stat told as `st`, and checks
// the input it holds against it; *why says why it is kUnreadable.
Found ReadJournal(FileSystem& fs, const char* journal, const FileStat& st, JournalHeader* header,
                  size_t* length, FileError* why) {
  std::unique_ptr<ReadHandle> file = fs.OpenToRead(journal, why);
  if (file == nullptr) return Found::kUnreadable;
  std::string head(kHeaderMax, '\0');
  size_t got = 0;
  if (!ReadUpTo(*file, head.data(), head.size(), &got)) {
    *why = file->Why();
    // The read's failure is the one to tell; the close only lets go.
    (void)file->Close();
    return Found::kUnreadable;
  }
  head.resize(got);
  if (!ParseJournalHeader(head, header, length) || st.size != *length + header->input_size) {
    // What was read is all that counts: the journal is not whole.
    (void)file->Close();
    return Found::kNotWhole;
  }
  Sha256 hash;
  hash.Add(head.data() + *length, head.size() - *length);
  if (!HashRest(*file, hash)) {
    *why = file->Why();
    return Found::kUnreadable;
  }
  return hash.HexDigest() == header->input_hash ? Found::kWhole : Found::kNotWhole;
}

// Whether `work` is still the work file the journal names, with the whole
// output in it.
bool OutputKept(FileSystem& fs, const char* work, const JournalHeader& header,
                const FileStat& drawing) {
  FileStat st = fs.Stat(work, Links::kAsThemselves);
  if (!IsOwnLeftover(st, drawing) || !(st.id == header.work) || st.size != header.output_size) {
    return false;
  }
  // A work file that does not read is no output kept: the exchange file is
  // then judged without it, so why it failed is of no use.
  std::unique_ptr<ReadHandle> file = fs.OpenToRead(work, nullptr);
  Sha256 hash;
  return file != nullptr && HashRest(*file, hash) && hash.HexDigest() == header.output_hash;
}

// What the exchange file holds, beside the journal.
enum class Drawing {
  kInput,         // exactly the input: the copy had not begun, or was put back
  kStoppedCopy,   // the bytes of a copy, or of its way back, that stopped
  kWrittenSince,  // something else: a drawing written after the copy stopped
  kUnreadable,
};

// Reads n bytes (at most one piece) of `file` into buf, where file is
// given; false on a read error or an end that comes too soon.
bool ReadPiece(ReadHandle* file, char* buf, size_t n) {
  size_t got = 0;
  return n == 0 || (file != nullptr && ReadUpTo(*file, buf, n, &got) && got == n);
}

// Compares the exchange file, of `size` bytes, with the input in the
// journal and, where `output` is open, the output, offset by offset; *why
// says why it is kUnreadable, where the exchange file told.
Drawing Compare(FileSystem& fs, const char* exchange, unsigned long long size, ReadHandle& input,
                ReadHandle* output, const JournalHeader& header, FileError* why) {
  const unsigned long long in_size = header.input_size, out_size = header.output_size;
  // A copy and its way back only ever give the exchange file a size from
  // the one to the other: any other size is another file, and is not read.
  if (size < std::min(in_size, out_size) || size > std::max(in_size, out_size)) {
    return Drawing::kWrittenSince;
  }
  std::unique_ptr<ReadHandle> file = fs.OpenToRead(exchange, why);
  if (file == nullptr) return Drawing::kUnreadable;
  // Without the output, only its digest tells a copy that had finished.
  const bool hash_it = output == nullptr && size == out_size;
  Sha256 hash;
  std::vector<char> got_buf(kPiece), in_buf(kPiece), out_buf(kPiece);
  bool is_input = size == in_size, each_from_a_copy = true, read_ok = true;
  unsigned long long at = 0;
  while (is_input || each_from_a_copy || hash_it) {
    size_t got = 0;
    if (!(read_ok = ReadUpTo(*file, got_buf.data(), kPiece, &got)) || got == 0) break;
    size_t in_n =
        at < in_size ? static_cast<size_t>(std::min<unsigned long long>(got, in_size - at)) : 0;
    size_t out_n = output != nullptr && at < out_size
                       ? static_cast<size_t>(std::min<unsigned long long>(got, out_size - at))
                       : 0;
    if (!ReadPiece(&input, in_buf.data(), in_n) || !ReadPiece(output, out_buf.data(), out_n)) {
      read_ok = false;
      break;
    }
    for (size_t i = 0; i < got; i++) {
      char b = got_buf[i];
      bool input_byte = i < in_n && in_buf[i] == b;
      bool output_byte = i < out_n && out_buf[i] == b;
      // A zero is what a power cut leaves where a file's new size reached
      // the disk and its bytes did not.
      if (!input_byte) is_input = false;
      if (!input_byte && !output_byte && b != 0) each_from_a_copy = false;
    }
    if (hash_it) hash.Add(got_buf.data(), got);
    at += got;
  }
  if (!read_ok) *why = file->Why();
  if (!file->Close() || !read_ok) {
    if (read_ok) *why = file->Why();
    return Drawing::kUnreadable;
  }
  // A file that changed its size while it was read is no stopped copy's.
  bool whole_read = !(is_input || each_from_a_copy || hash_it) || at == size;
  if (!whole_read) return Drawing::kWrittenSince;
  if (is_input) return Drawing::kInput;
  if (each_from_a_copy) return Drawing::kStoppedCopy;
  if (hash_it && hash.HexDigest() == header.output_hash) return Drawing::kStoppedCopy;
  return Drawing::kWrittenSince;
}

// Writes the input, read from the journal's body, back over the exchange
// file, the file of identity id, and takes it to the disk; *why says why it
// did not, where the exchange file told.
bool WriteBack(FileSystem& fs, const char* exchange, const FileId& id, ReadHandle& input,
               unsigned long long in_size, FileError* why) {
  std::unique_ptr<WriteHandle> to = fs.OpenToOverwrite(exchange, in_size, &id, why);
  if (to == nullptr) return false;
  std::vector<char> buf(kPiece);
  bool ok = true;
  for (unsigned long long at = 0; ok && at < in_size;) {
    size_t n = static_cast<size_t>(std::min<unsigned long long>(kPiece, in_size - at));
    ok = ReadPiece(&input, buf.data(), n) && to->Write(buf.data(), n);
    at += n;
  }
  ok = ok && to->Flush() && to->Cut() && to->Sync();
  if (!ok) *why = to->Why();
  if (!to->Close() && ok) {
    *why = to->Why();
    return false;
  }
  return ok;
}

// Removes the journal of identity id; a failure is reported.
Outcome RemoveJournal(FileSystem& fs, const char* journal, const FileId& id) {
  FileError why;
  if (fs.RemoveIfStill(journal, id, &why)) return Outcome{};
  Reason stays = SystemReason(why);
  stays.cause = Cause::kJournalStays;
  return Outcome::Failed(Status::kFileFailed, Verb::kWrite, journal, stays);
}

// A journal or an exchange file that the undoing of a stopped copy cannot
// read, for the reason `why`.
Outcome Unreadable(const char* name, const FileError& why) {
  Reason reason;
  reason.cause = Cause::kRecoveryUnreadable;
  reason.error = why;
  reason.name = name;
  return Outcome::Failed(Status::kFileFailed, Verb::kRead, name, reason);
}

}  // namespace

std::string JournalHeaderText(const JournalHeader& header) {
  std::string lines = kJournalMagic;
  lines += "input " + std::to_string(header.input_size) + " " + header.input_hash + "\n";
  lines += "output " + std::to_string(header.output_size) + " " + header.output_hash + "\n";
  lines +=
      "work " + std::to_string(header.work.volume) + " " + std::to_string(header.work.index) + "\n";
  return lines + "header " + Sha256Of(lines) + "\n";
}

bool ParseJournalHeader(const std::string& text, JournalHeader* header, size_t* length) {
  size_t end = 0;
  for (int line = 0; line < 5; line++) {
    end = text.find('\n', end);
    if (end == std::string::npos) return false;
    end++;
  }
  const std::string head = text.substr(0, end);
  const size_t magic = sizeof kJournalMagic - 1;
  if (head.compare(0, magic, kJournalMagic) != 0) return false;
  JournalHeader got;
  char in_hash[65] = "", out_hash[65] = "";
  if (sscanf(head.c_str() + magic, "input %llu %64[0-9a-f] output %llu %64[0-9a-f] work %llu %llu",
             &got.input_size, in_hash, &got.output_size, out_hash, &got.work.volume,
             &got.work.index) != 6) {
    return false;
  }
  got.input_hash = in_hash;
  got.output_hash = out_hash;
  // Only the very text the journal writes is a header: the digest on its
  // last line and every blank and digit as written.
  if (JournalHeaderText(got) != head) return false;
  *header = got;
  *length = end;
  return true;
}

Outcome WriteJournal(FileSystem& fs, const char* journal, const JournalHeader& header,
                     const std::string& input, FileId* id) {
  fs.BeginStep(kStepJournal);
  FileError why;
  std::unique_ptr<WriteHandle> file = fs.CreateFresh(journal, &why);
  if (file == nullptr) {
    return Outcome::Failed(Status::kFileFailed, Verb::kOpen, journal,
                           StrangerReason(fs, journal, why));
  }
  const FileId made = fs.Stat(journal, Links::kAsThemselves).id;
  if (id != nullptr) *id = made;
  const std::string text = JournalHeaderText(header);
  bool ok = file->Write(text.data(), text.size());
  for (size_t at = 0; ok && at < input.size(); at += kPiece) {
    ok = file->Write(input.data() + at, std::min(kPiece, input.size() - at));
  }
  ok = ok && file->Flush() && file->Sync();
  if (!ok) why = file->Why();
  if (!file->Close() && ok) {
    ok = false;
    why = file->Why();
  }
  // The journal's name, and the work file's, must stand after a power cut
  // before the first byte of the exchange file is written over.
  ok = ok && fs.SyncFolder(&why);
  if (ok) return Outcome{};
  // The write's failure is the one reported; a journal left behind is not
  // whole, and the next run removes it.
  FileError not_removed;
  (void)fs.RemoveIfStill(journal, made, &not_removed);
  return Outcome::Failed(Status::kFileFailed, Verb::kWrite, journal,
                         SystemReason(why, input.size()));
}

Outcome RecoverStoppedCopy(FileSystem& fs, const char* journal, const char* work,
                           const char* exchange) {
  const FileStat st = fs.Stat(journal, Links::kAsThemselves);
  if (st.kind == Kind::kNone) return Outcome{};
  // The copy in place writes through a link, as the exchange file is
  // compared here.
  const FileStat drawing = fs.Stat(exchange, Links::kFollow);
  // Only the command's own journal is read, and only it is acted on.
  if (!IsOwnLeftover(st, drawing)) return Outcome{};
  JournalHeader header;
  size_t length = 0;
  FileError why;
  switch (ReadJournal(fs, journal, st, &header, &length, &why)) {
    case Found::kUnreadable:
      return Unreadable(journal, why);
    case Found::kNotWhole:
      // Stopped while it was written: the exchange file was not touched.
      return RemoveJournal(fs, journal, st.id);
    case Found::kWhole:
      break;
  }
  // Without the exchange file, the drawing the journal belongs to is gone.
  if (drawing.kind == Kind::kPlainFile) {
    std::unique_ptr<ReadHandle> input = OpenJournalBody(fs, journal, length, &why);
    if (input == nullptr) return Unreadable(journal, why);
    // The output is only read, once it was found whole: where it does not
    // open after all, the exchange file is judged without it.
    std::unique_ptr<ReadHandle> output;
    if (OutputKept(fs, work, header, drawing)) output = fs.OpenToRead(work, nullptr);
    Drawing found = Compare(fs, exchange, drawing.size, *input, output.get(), header, &why);
    // Below, the closes of files that were only read let go of them: what
    // was read is what counts.
    if (output != nullptr) (void)output->Close();
    if (found == Drawing::kUnreadable) {
      (void)input->Close();
      return Unreadable(exchange, why);
    }
    if (found == Drawing::kStoppedCopy) {
      // From the journal's body again, from its start.
      (void)input->Close();
      input = OpenJournalBody(fs, journal, length, &why);
      if (input == nullptr) return Unreadable(journal, why);
      bool written_back = WriteBack(fs, exchange, drawing.id, *input, header.input_size, &why);
      (void)input->Close();
      // The journal stays for the next run to try again.
      if (!written_back) {
        Reason kept;
        kept.cause = Cause::kRecoveryNotWritten;
        kept.error = why;
        return Outcome::Failed(Status::kFileFailed, Verb::kWrite, exchange, kept);
      }
    } else {
      (void)input->Close();
    }
  }
  Outcome removed = RemoveJournal(fs, journal, st.id);
  if (!removed.done()) return removed;
  // The work file that held the output goes with the journal; any other
  // file there is the leftover check's to judge.
  FileStat left = fs.Stat(work, Links::kAsThemselves);
  if (IsOwnLeftover(left, fs.Stat(exchange, Links::kFollow)) && left.id == header.work) {
    // One that stays is an ordinary leftover, which the run removes next.
    (void)fs.RemoveIfStill(work, left.id, nullptr);
  }
  return Outcome{};
}

}  // namespace ellfoci
