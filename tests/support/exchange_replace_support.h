// What the copy-back's tests share: an input, a long output, and the
// copy-back of an output written as a run writes it.
#ifndef ELLFOCI_TESTS_SUPPORT_EXCHANGE_REPLACE_SUPPORT_H_
#define ELLFOCI_TESTS_SUPPORT_EXCHANGE_REPLACE_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>

#include "driver/exchange_replace.h"
#include "exchange/file_streams.h"
#include "files/file_system.h"

namespace ellfoci {

inline const char kReplaceInput[] = "# the host's drawing\r\nci 0 0 10 0 0 0.5 0\r\n";

// An output longer than the counting copy's limit of 50001 lines, with
// plain newlines: the copy-back must take all of it, whichever way it goes.
inline std::string LongOutput() {
  std::string out;
  for (int i = 0; i < 60000; i++) out += "# " + std::to_string(i) + "\n";
  return out + "lg14\n";
}

// The journal the copy-back's tests name to a copy in place.
inline const char kTestJournal[] = "journal";

// An outcome as text, so that a failing check shows all of it.
inline std::string Show(const Outcome& o) {
  return std::to_string(o.exit_status()) + " " +
         (o.reported() ? std::string(VerbName(o.verb())) + " " + o.file() : "- -");
}

// Writes output (plain newlines) into the work file as a run does, then
// puts it in the exchange file's place, which held input when the run read
// it; the outcome as Show gives it.
inline std::string WriteAndReplace(FileSystem& fs, const std::string& output, const char* work,
                                   const char* exchange, const std::string& input = kReplaceInput) {
  TextWriter written;
  EXPECT_TRUE(OpenNewFile(fs, work, written)) << work;
  WriteText(written, output.data(), output.size());
  EXPECT_TRUE(Flush(written));
  return Show(ReplaceExchangeFile(fs, written, work, exchange, input, nullptr, kTestJournal));
}

}  // namespace ellfoci

#endif  // ELLFOCI_TESTS_SUPPORT_EXCHANGE_REPLACE_SUPPORT_H_
