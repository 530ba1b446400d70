// How a step of a run ended.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_OUTCOME_H_
#define ELLFOCI_DRIVER_OUTCOME_H_

#include <string>
#include <utility>

#include "driver/reasons.h"

namespace ellfoci {

// The exit status of a run that did not finish.
enum class Status {
  kDone = 0,
  // The run stopped part-way through its own work: the exchange file had
  // too many lines, or a stream of the scan failed.
  kRunFailed = 1,
  // A file would not open, or the copy into the exchange file failed: the
  // file copier's status.
  kFileFailed = -1,
};

// What was being done to the file that a failure names: opening, reading
// or writing it, or counting its lines (the file has too many).
enum class Verb { kOpen, kRead, kWrite, kCount };

// The verb as the tests name it: "open", "read", "write" or "count".
inline const char* VerbName(Verb verb) {
  static const char* const kNames[] = {"open", "read", "write", "count"};
  return kNames[static_cast<int>(verb)];
}

// A step either finishes or fails with the run's exit status. A failure
// that names a file is reported once, by the run: the message Message()
// gives, then the reason line of its Reason (reasons.h). A silent one needs
// none.
class [[nodiscard]] Outcome {
 public:
  Outcome() = default;  // done
  static Outcome Failed(Status status, Verb verb, const char* file, Reason reason = {}) {
    return Outcome(status, true, verb, file, std::move(reason));
  }
  static Outcome FailedSilently(Status status) {
    return Outcome(status, false, Verb::kOpen, nullptr, {});
  }

  bool done() const { return status_ == Status::kDone; }
  // The process's exit status: 0, 1 or -1.
  int exit_status() const { return static_cast<int>(status_); }
  // Whether the failure is reported, and with what.
  bool reported() const { return reported_; }
  Verb verb() const { return verb_; }
  const char* file() const { return file_; }
  const Reason& reason() const { return reason_; }
  // "Cannot <verb> file: <file> ", or "Too many lines: <file> ", with the
  // blank before the line end that the caller adds. Only for a reported
  // failure.
  std::string Message() const {
    if (verb_ == Verb::kCount) return std::string("Too many lines: ") + file_ + " ";
    return std::string("Cannot ") + VerbName(verb_) + " file: " + file_ + " ";
  }

 private:
  Outcome(Status status, bool reported, Verb verb, const char* file, Reason reason)
      : status_(status),
        reported_(reported),
        verb_(verb),
        file_(file),
        reason_(std::move(reason)) {}

  Status status_ = Status::kDone;
  bool reported_ = false;
  Verb verb_ = Verb::kOpen;
  const char* file_ = nullptr;
  Reason reason_;
};

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_OUTCOME_H_
