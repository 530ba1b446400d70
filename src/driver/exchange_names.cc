// The exchange file's name.
#include "driver/exchange_names.h"

void NormaliseExchangeName(FileSystem& fs) {
  // A folder under the lower-case name is the user's and keeps it.
  if (!fs.IsFileOrDevice(kExchangeFileLower)) return;
  // Where names ignore case, the lower-case name also finds "JWC_TEMP.TXT",
  // which needs no move.
  if (fs.StoredName(kExchangeFileLower) == kExchangeFile) return;
  if (!fs.RenameNoReplace(kExchangeFileLower, kTransient1)) return;
  // Where a step fails, the file goes back to the name it came with.
  if (!fs.RenameNoReplace(kTransient1, kTransient2)) {
    fs.RenameNoReplace(kTransient1, kExchangeFileLower);
    return;
  }
  if (!fs.RenameNoReplace(kTransient2, kExchangeFile)) {
    fs.RenameNoReplace(kTransient2, kExchangeFileLower);
  }
}
