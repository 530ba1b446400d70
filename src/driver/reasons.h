// Why a run failed, in a line a user can act on.
//
// Every failure that prints a message ("Cannot open file: JWC_TEMP.$$$ ")
// adds a reason line after it: what happened, from what the run knows and
// the system's own words, and what to do. The texts stand in one table, each
// in English and in Japanese (Shift_JIS), so that no reason has one language
// only; the console's language chooses.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_REASONS_H_
#define ELLFOCI_DRIVER_REASONS_H_

#include <string>

#include "driver/console.h"
#include "files/file_handle.h"
#include "files/file_system.h"

namespace ellfoci {

// What a run knows of why a step failed.
enum class Cause {
  kSystem,            // nothing beyond the system's own words (FileError)
  kAnotherRun,        // another run holds the folder's guard
  kNoGuard,           // the folder gives no guard
  kStranger,          // something the command did not make stands at `name`
  kNoExchangeFile,    // no exchange file under any spelling, in `folder`
  kExchangeNotPlain,  // a folder, a pipe, a device at the exchange file's name
  kExchangeReadOnly,  // the exchange file may not be written
  kExchangeHeld,      // another program holds the exchange file
  kDiskFull,          // no room; `number` bytes more needed, 0 where unknown
  kTooManyLines,      // the exchange file has more than `number` lines
  // A copy in place that an earlier run did not finish, that this run
  // cannot undo by itself:
  kRecoveryUnreadable,  // `name` (the journal or the exchange file) does not read
  kRecoveryNotWritten,  // the drawing does not write back; the journal keeps it
  kJournalStays,        // the journal cannot be removed
};

// What stands under a name the command would make, use or remove, that is
// not its own.
enum class Stranger {
  kLink,
  kFolder,
  kDevice,      // a pipe, a socket, a device
  kOthersFile,  // another user's
  kSecondName,  // a name of a file that has another (a hard link)
  kNotPlain,    // anything else that is not a plain file
};

// A failure's cause, with what its reason line names.
struct Reason {
  Cause cause = Cause::kSystem;
  FileError error;                          // the system's code and words, where it gave them
  const char* name = nullptr;               // the file it is about, for kStranger
  Stranger stranger = Stranger::kNotPlain;  // for kStranger and kExchangeNotPlain
  std::string folder;                       // the folder's full path, for kNoExchangeFile
  unsigned long long number = 0;            // for kDiskFull and kTooManyLines
};

// The reason line for `reason`, without its line end, in `language`:
// Japanese in Shift_JIS. The system's words and the folder are put in as
// they are, never read as a format.
std::string ReasonText(const Reason& reason, Language language);

// The reason of a failure the system explains: a lack of room is the
// disk's (kDiskFull, with `room`, the bytes needed, where known), anything
// else is said in the system's words.
Reason SystemReason(const FileError& error, unsigned long long room = 0);

// Why the command will not take what stands at `name` (Stat of the name
// itself) as a file of its own: kStranger with what it is, or, where it
// looks like the command's own after all, the system's words in `error`.
Reason StrangerReason(FileSystem& fs, const char* name, const FileError& error = {});

// Why the exchange file `exchange` did not open, from what stands under its
// name (links followed): nothing there (kNoExchangeFile, with the current
// folder), something that is not a plain file (kExchangeNotPlain), or the
// system's words in `error`.
Reason ExchangeReason(FileSystem& fs, const char* exchange, const FileError& error);

// A number of bytes as a reason says it: "300 bytes" (Japanese "300 バイト"),
// "12 KB", "4.5 MB", "1.2 GB", rounded up, so that the room named is never
// too little.
std::string RoomText(unsigned long long bytes, Language language);

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_REASONS_H_
