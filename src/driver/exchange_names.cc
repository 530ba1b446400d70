// The exchange file's name.
#include "driver/exchange_names.h"

#include <initializer_list>

namespace ellfoci {

// Moves the file under `from` to the exchange file's name through the two
// transient names, where names ignore case and a rename that changes only
// the case may not take; a step that fails sends it back to `from`.
//
// No failure here is reported: the exchange file is looked for under its
// names afterwards, and one that is not found is the failure the run
// reports. A way back that fails too leaves the drawing under a transient
// name, which the next run takes back (RecoverFromTransientName).
static void MoveThroughTransientNames(FileSystem& fs, const char* from) {
  if (!fs.RenameNoReplace(from, kTransient1, nullptr)) return;
  if (!fs.RenameNoReplace(kTransient1, kTransient2, nullptr)) {
    (void)fs.RenameNoReplace(kTransient1, from, nullptr);
    return;
  }
  if (!fs.RenameNoReplace(kTransient2, kExchangeFile, nullptr)) {
    (void)fs.RenameNoReplace(kTransient2, from, nullptr);
  }
}

// A run killed on the transient way leaves the drawing under a transient
// name; with no exchange file under either spelling, it is the drawing.
static void RecoverFromTransientName(FileSystem& fs) {
  for (const char* name : {kTransient2, kTransient1}) {
    if (fs.Stat(name, Links::kAsThemselves).kind == Kind::kPlainFile) {
      // One that does not move stays for the next run; the exchange file
      // not found is the failure this one reports.
      (void)fs.RenameNoReplace(name, kExchangeFile, nullptr);
      return;
    }
  }
}

void NormaliseExchangeName(FileSystem& fs) {
  // Where names ignore case, the lower-case name also finds "JWC_TEMP.TXT",
  // which needs no move; where they do not, an "JWC_TEMP.TXT" beside it is
  // the exchange file and the lower-case file stays as it is.
  if (fs.HasEntrySpelled(kExchangeFile)) return;
  FileStat lower = fs.Stat(kExchangeFileLower, Links::kFollow);
  if (!lower.exists() || lower.kind == Kind::kFolder) {
    // A folder under the lower-case name is the user's and keeps it.
    if (!fs.HasEntrySpelled(kExchangeFileLower)) RecoverFromTransientName(fs);
    return;
  }
  // One step where the system can: nothing is ever left under another name.
  // Where names ignore case the rename may report success and leave the
  // stored name as it was; only the name read back counts, and a refusal
  // is no failure: the way through the transient names follows.
  if (fs.RenameNoReplace(kExchangeFileLower, kExchangeFile, nullptr) &&
      fs.HasEntrySpelled(kExchangeFile)) {
    return;
  }
  MoveThroughTransientNames(fs, kExchangeFileLower);
}

}  // namespace ellfoci
