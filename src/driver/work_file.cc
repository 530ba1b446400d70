// Which leftovers of the work file are the command's own.
#include "driver/work_file.h"

namespace ellfoci {

bool IsOwnLeftover(const FileStat& leftover, const FileStat& exchange) {
  // A second name would be another's file under ours; a file of another
  // user is theirs, even in a folder all may write. Its mode says nothing:
  // a read-only leftover is as much the command's as any.
  return leftover.kind == Kind::kPlainFile && !leftover.outside_folder && leftover.names == 1 &&
         leftover.users_own && !(exchange.exists() && exchange.id == leftover.id);
}

void RemoveOwnLeftover(FileSystem& fs, const char* work, const char* exchange) {
  FileStat leftover = fs.Stat(work, Links::kAsThemselves);
  if (leftover.kind == Kind::kNone) return;
  if (IsOwnLeftover(leftover, fs.Stat(exchange, Links::kFollow))) {
    // One that stays keeps the work file from being made, and that failure
    // is reported, with the system's words of its own.
    (void)fs.RemoveIfStill(work, leftover.id, nullptr);
  }
}

}  // namespace ellfoci
