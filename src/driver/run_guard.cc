// The folder's run guard, as the file system gives it.
#include "driver/run_guard.h"

bool RunGuard::Take() {
  Guard taken = fs_.TakeFolderGuard();
  held_ = taken == Guard::kTaken;
  return taken != Guard::kHeldElsewhere;
}
