// The steps of a run, as the run names them to its file system.
//
// A file system that tells operations by the step they belong to (the
// failing one of the tests: "the scan's first read", "the copy in place's
// third write") counts within the step, whatever the buffer sizes make of
// the calls before it.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_STEPS_H_
#define ELLFOCI_DRIVER_STEPS_H_

namespace ellfoci {

constexpr const char* kStepRecover = "the recovery of a stopped copy";
constexpr const char* kStepNames = "the exchange file's name";
constexpr const char* kStepCount = "the count";
constexpr const char* kStepScan = "the scan";
constexpr const char* kStepCopyBack = "the copy-back";
constexpr const char* kStepJournal = "the journal of a copy in place";
constexpr const char* kStepCopyInPlace = "the copy in place";
constexpr const char* kStepPutBack = "the drawing put back";

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_STEPS_H_
