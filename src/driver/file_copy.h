// The file copier, and the count of an exchange file's lines.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_FILE_COPY_H_
#define ELLFOCI_DRIVER_FILE_COPY_H_

#include <string>

#include "driver/outcome.h"
#include "exchange/text_stream.h"
#include "files/file_system.h"
#include "files/whole_file.h"

namespace ellfoci {

// Reads in chunk by chunk (lines of at most 254 characters) and returns how
// many it read, stopping after max_lines: enough to tell an over-long file
// without reading all of it. Whether the reads went through, Rewind or
// Close tells.
unsigned CountLines(TextReader& in, unsigned max_lines);

// Copies the finished output `from` over the content of the existing file
// `to`, which held `to_before` when the run read it from the file of
// identity `to_id` (where given), then removes `from`: `to` keeps its name,
// links and permissions and holds exactly from's bytes, on the disk.
//
// The copy cannot be made in one step, so it never leaves both contents
// lost. `from` is read whole and `to` opened (only the file that was read,
// with room for the output) before anything is written; then to_before goes
// into the journal `journal` (WriteJournal), on the disk, and only then is
// `to` written over. Once the copy is on the disk the journal goes, then
// `from`. Whatever stops the process in between, the journal, the output in
// `from` and what `to` holds let the next run undo the copy
// (RecoverStoppedCopy). A write, flush, cut or sync of the copy that fails
// writes to_before back over `to`; once that is on the disk, the journal
// goes too.
//
// Every failure keeps `from` and has status -1 with the verb and name of
// the file it concerns: `from` that does not open or read ("open", "read"),
// `to` that does not open, is another file than the one read, or is `from`
// itself under another name or through a link ("open" `to`), the journal
// that cannot be made or written ("open" or "write" it, nothing else
// changed), no room and any failure of the copy ("write" `to`), a journal
// that cannot be removed after the copy ("write" it).
Outcome Tcopy(FileSystem& fs, const char* from, const char* to, const std::string& to_before,
              const FileId* to_id, const char* journal);

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_FILE_COPY_H_
