// The journal of a copy in place, and the recovery of a copy that stopped.
//
// A copy in place writes the output over the exchange file, which is not
// one step. Before its first byte is written, the drawing the run read goes
// into a journal file of the command's own, after a header that names what
// the journal holds and what the copy writes: the sizes and SHA-256 of the
// input and of the output, and the identity of the work file that holds the
// output. The journal and the folder's entries are taken to the disk, and
// only then is the exchange file written over; once the copy is on the
// disk, the journal goes. A journal that stands at the start of a run is
// the trace of a copy that stopped (a kill, a power cut, a failure whose
// way back failed too), and the run undoes that copy before anything else.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_JOURNAL_H_
#define ELLFOCI_DRIVER_JOURNAL_H_

#include <string>

#include "driver/outcome.h"
#include "files/file_system.h"

namespace ellfoci {

// What a journal's header says.
struct JournalHeader {
  unsigned long long input_size = 0;
  std::string input_hash;  // SHA-256, in hexadecimal (Sha256::HexDigest)
  unsigned long long output_size = 0;
  std::string output_hash;
  FileId work;  // the work file that holds the output
};

// The header as the journal holds it: text lines, the first the journal's
// own, the last the SHA-256 of the lines before it.
std::string JournalHeaderText(const JournalHeader& header);
// Reads a header from the start of `text`, which may go on past it: true,
// with *header and *length (the header's bytes) filled, only for a header
// JournalHeaderText writes, whole.
bool ParseJournalHeader(const std::string& text, JournalHeader* header, size_t* length);

// Writes the journal `journal` for a copy in place over a file that holds
// `input`: made afresh, the header then the input, taken to the disk with
// the folder's entries. *id (where given) is the journal's identity. A
// journal that cannot be made fails with -1, "open" and its name; one that
// does not write or reach the disk, a folder sync that fails among them,
// with -1, "write" and its name, and is removed again. The exchange file is
// never touched.
Outcome WriteJournal(FileSystem& fs, const char* journal, const JournalHeader& header,
                     const std::string& input, FileId* id);

// Undoes a copy in place that stopped, where `journal` holds the trace of
// one; before anything else of a run, under its guard. Streams every file:
// nothing is read whole, and an exchange file whose size no stopped copy
// gives is not read at all.
//
// Where nothing stands at `journal`, or something that is not the command's
// own (a link, a second name of a file, another user's, not a plain file),
// there is nothing to undo, and nothing is touched. A journal that is not
// whole (its writing was stopped) is removed: the exchange file was not
// written yet. A whole one is compared with the exchange file:
//   - where every byte of `exchange` is, at its offset, the input's byte,
//     the output's (as the work file holds it, where that is still whole)
//     or a zero, within the sizes a copy goes through, the copy stopped:
//     the input is written back over it, durably, and the journal and the
//     work file are removed;
//   - otherwise `exchange` was written again since (the host's next
//     drawing): the journal and its work file are removed, the exchange
//     file left as it is.
// Either way the run then goes on with the exchange file as its drawing.
// Fails, with -1, where the journal or the exchange file cannot be read
// ("read"), the input cannot be written back ("write" `exchange`: the
// journal stays for the next run), or the journal cannot be removed
// ("write" `journal`).
Outcome RecoverStoppedCopy(FileSystem& fs, const char* journal, const char* work,
                           const char* exchange);

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_JOURNAL_H_
