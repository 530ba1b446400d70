// How a step of a run ended.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_OUTCOME_H_
#define ELLFOCI_DRIVER_OUTCOME_H_

namespace ellfoci {

// A step either finishes (status 0) or fails with the run's exit status: 1
// for the run's own steps, -1 for the file copier's. A failure that names a
// file is reported once, by the run, as "Cannot <verb> file: <file> ".
struct Outcome {
  int status = 0;
  const char* verb = nullptr;  // "open", "read" or "write"; none for a silent failure
  const char* file = nullptr;
};

inline Outcome Failure(int status, const char* verb, const char* file) {
  return Outcome{status, verb, file};
}

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_OUTCOME_H_
