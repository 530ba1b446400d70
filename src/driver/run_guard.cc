// The folder's run guard, as the file system gives it.
#include "driver/run_guard.h"

bool RunGuard::Take() {
  held_ = fs_.TakeFolderGuard() == Guard::kTaken;
  return held_;
}
