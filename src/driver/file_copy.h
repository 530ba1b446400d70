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
// `to`, which held `to_before` when the run read it, then removes `from`:
// `to` keeps its name, links and permissions and holds exactly from's bytes,
// on the disk.
//
// The copy cannot be made in one step, so it never leaves both contents
// lost. `from` is read whole before `to` is opened, and from before the
// first byte of `to` is written over until the copy is on the disk, `from`
// carries the output mark (file_system.h): whatever stops the process in
// between, `to` holds to_before or the whole output, or `from` holds the
// whole output, marked. A write, flush, cut or sync of the copy that fails
// writes to_before back over `to`; once that is on the disk, the mark goes
// and `from` is an ordinary file again.
//
// Every failure keeps `from` and has status -1 with the verb and name of
// the file it concerns: `from` that does not open or read ("open", "read"),
// its mark that cannot be set ("write" `from`, nothing changed), `to` that
// does not open or is `from` itself under another name or through a link
// ("open" `to`), no room and any failure of the copy ("write" `to`).
Outcome Tcopy(FileSystem& fs, const char* from, const char* to, const std::string& to_before);

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_FILE_COPY_H_
