// A run's failure report as its two lines, and how each cause's reason
// line starts, for tests that tell reasons apart without the system's
// words, which differ from system to system.
#ifndef ELLFOCI_TESTS_SUPPORT_REASON_LINES_H_
#define ELLFOCI_TESTS_SUPPORT_REASON_LINES_H_

#include <cstring>
#include <string>

#include "driver/reasons.h"

namespace ellfoci {

// What a failed run printed on its error stream: the message, its line end
// included, and the reason line after it, without its line end; both
// empty where nothing was printed, and `rest` whatever followed.
struct Report {
  std::string message, reason, rest;
};

inline Report SplitReport(const std::string& err) {
  Report r;
  size_t first = err.find('\n');
  if (first == std::string::npos) {
    r.message = err;
    return r;
  }
  r.message = err.substr(0, first + 1);
  size_t second = err.find('\n', first + 1);
  if (second == std::string::npos) {
    r.reason = err.substr(first + 1);
    return r;
  }
  r.reason = err.substr(first + 1, second - first - 1);
  r.rest = err.substr(second + 1);
  return r;
}

// Whether an English reason line is one of the cause's: it starts (or, for
// what stands at a name, goes on) as that cause's text does.
inline bool IsReasonOf(const std::string& line, Cause cause) {
  auto starts = [&line](const char* start) { return line.compare(0, strlen(start), start) == 0; };
  switch (cause) {
    case Cause::kSystem:
      return starts("The system says: ") || starts("Check the drive and the folder");
    case Cause::kAnotherRun:
      return starts("Another ellfoci is running in this folder.");
    case Cause::kNoGuard:
      return starts("This folder does not let the command keep a second run out.");
    case Cause::kStranger:
      return line.find(" here is ") != std::string::npos &&
             line.find(", not a file this command made.") != std::string::npos;
    case Cause::kNoExchangeFile:
      return starts("There is no JWC_TEMP.TXT in ");
    case Cause::kExchangeNotPlain:
      return starts("JWC_TEMP.TXT here is ") &&
             line.find(", not an ordinary file.") != std::string::npos;
    case Cause::kExchangeReadOnly:
      return starts("JWC_TEMP.TXT is read-only, or you may not write it.");
    case Cause::kExchangeHeld:
      return starts("Another program holds JWC_TEMP.TXT open.");
    case Cause::kDiskFull:
      return starts("The disk is full");
    case Cause::kTooManyLines:
      return starts("JWC_TEMP.TXT has more than ");
    case Cause::kRecoveryUnreadable:
      return starts("An earlier run's copy into JWC_TEMP.TXT was stopped, and ") &&
             line.find("cannot be read now") != std::string::npos;
    case Cause::kRecoveryNotWritten:
      return starts("An earlier run's copy into JWC_TEMP.TXT was stopped, and the drawing could");
    case Cause::kJournalStays:
      return starts("The journal JWC_TEMP.JNL could not be deleted.");
  }
  return false;
}

}  // namespace ellfoci

#endif  // ELLFOCI_TESTS_SUPPORT_REASON_LINES_H_
