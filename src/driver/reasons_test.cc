/*
 * Checks the reason lines as plain text, with no file or console touched: each test fills a Reason
 * by hand, passes it to ReasonText and compares the bytes that come back. Some lines are compared
 * whole, others by their start or a phrase, and sets catch two reasons that would read the same.
 * The Japanese lines are tested as Shift_JIS bytes, written as escapes so that the source file's
 * encoding does not matter. RoomText, which words an amount of bytes, is tested directly at the
 * edges of its units.
 */
#include "driver/reasons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "driver/console.h"

namespace ellfoci {

namespace {

// Whether text is whole Shift_JIS: every byte above 127 a lead byte with its
// trail byte, or a one-byte katakana.
bool IsShiftJis(const std::string& text) {
  for (size_t i = 0; i < text.size(); i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) continue;
    bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    // Bytes 0x80, 0xA0 and 0xFD to 0xFF begin no character and fail here, as does a lead byte that
    // ends the text.
    if (!lead || i + 1 == text.size()) return false;
    // The trail byte is stepped over with its lead, since it may look like ASCII: in 0x83 0x5F the
    // second byte alone would be a backslash.
    unsigned char t = static_cast<unsigned char>(text[++i]);
    if (!((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC))) return false;
  }
  return true;
}

// Leaves the other fields at their defaults, so `name` is null and `number` is 0: a caller using
// kStranger has to set `name` itself.
Reason Of(Cause cause) {
  Reason r;
  r.cause = cause;
  return r;
}

TEST(ReasonsTest, EveryCauseHasItsOwnLineInBothLanguages) {
  Reason system = Of(Cause::kSystem);
  system.error = {5, "Input/output error", false};
  Reason stranger = Of(Cause::kStranger);
  stranger.name = "JWC_TEMP.$$$";
  stranger.stranger = Stranger::kLink;
  Reason no_exchange = Of(Cause::kNoExchangeFile);
  no_exchange.folder = "C:\\work\\plans";
  Reason not_plain = Of(Cause::kExchangeNotPlain);
  not_plain.stranger = Stranger::kFolder;
  Reason full = Of(Cause::kDiskFull);
  full.number = 3 * 1024 * 1024;
  Reason too_many = Of(Cause::kTooManyLines);
  too_many.number = 50000;
  Reason no_guard = Of(Cause::kNoGuard);

  const std::vector<Reason> reasons = {system,
                                       Of(Cause::kAnotherRun),
                                       no_guard,
                                       stranger,
                                       no_exchange,
                                       not_plain,
                                       Of(Cause::kExchangeReadOnly),
                                       Of(Cause::kExchangeHeld),
                                       full,
                                       too_many};
  for (Language language : {Language::kEnglish, Language::kJapanese}) {
    // Made anew for each language, so a line is compared only with others of its own language.
    std::set<std::string> lines;
    for (const Reason& reason : reasons) {
      std::string line = ReasonText(reason, language);
      const int cause = static_cast<int>(reason.cause);
      EXPECT_FALSE(line.empty()) << cause;
      // A trail byte of Shift_JIS may be a brace: only a whole field counts.
      for (const char* field : {"{name}", "{what}", "{folder}", "{number}", "{system}"}) {
        EXPECT_EQ(line.find(field), std::string::npos) << "a field left unfilled: " << line;
      }
      // RunAndReport adds the line end itself; one inside the text would split the report.
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
      EXPECT_TRUE(IsShiftJis(line)) << line;
      EXPECT_TRUE(lines.insert(line).second) << "two causes give " << line;
      if (language == Language::kEnglish) {
        // Holds because the folder and system words given above are ASCII. The cast matters where
        // char is signed: a byte such as 0x83 would be negative there and pass as below 0x80.
        for (char c : line) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << line;
      }
    }
  }
}

TEST(ReasonsTest, WhatTheLinesName) {
  struct Case {
    Reason reason;
    Language language;
    std::string line;
  } cases[] = {
      {Of(Cause::kAnotherRun), Language::kEnglish,
       "Another ellfoci is running in this folder. Wait until it ends, then run the command "
       "again."},
      // このフォルダで別の ellfoci が実行中です。終わるのを待ってから、
      // もう一度実行してください。
      {Of(Cause::kAnotherRun), Language::kJapanese,
       "\x82\xB1\x82\xCC\x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xC5\x95\xCA\x82\xCC ellfoci "
       "\x82\xAA\x8E\xC0\x8D\x73\x92\x86\x82\xC5\x82\xB7\x81\x42\x8F\x49\x82\xED\x82\xE9"
       "\x82\xCC\x82\xF0\x91\xD2\x82\xC1\x82\xC4\x82\xA9\x82\xE7\x81\x41\x82\xE0\x82\xA4"
       "\x88\xEA\x93\x78\x8E\xC0\x8D\x73\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2"
       "\x81\x42"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReasonText(c.reason, c.language), c.line);

  Reason none = Of(Cause::kNoExchangeFile);
  none.folder = "/home/user/plans";
  EXPECT_EQ(ReasonText(none, Language::kEnglish),
            "There is no JWC_TEMP.TXT in /home/user/plans. The command reads the JWC_TEMP.TXT "
            "of the folder it runs in: let the CAD program start it, or run it in the folder "
            "of JWC_TEMP.TXT.");
  Reason too_many = Of(Cause::kTooManyLines);
  too_many.number = 50000;
  EXPECT_NE(ReasonText(too_many, Language::kEnglish).find("more than 50000 lines"),
            std::string::npos);
  Reason full = Of(Cause::kDiskFull);
  full.number = 1536;
  EXPECT_NE(ReasonText(full, Language::kEnglish).find("needs 1.5 KB more"), std::string::npos);
  // Zero stands for an unknown amount, so the line leaves the amount out instead of asking for "0
  // bytes more".
  full.number = 0;
  EXPECT_EQ(ReasonText(full, Language::kEnglish),
            "The disk is full. Make some room, then run the command again.");
}

TEST(ReasonsTest, FiveThingsAtTheWorkFilesNameGiveFiveLines) {
  std::set<std::string> english, japanese;
  for (Stranger s : {Stranger::kLink, Stranger::kFolder, Stranger::kDevice, Stranger::kOthersFile,
                     Stranger::kSecondName, Stranger::kNotPlain}) {
    Reason r = Of(Cause::kStranger);
    r.name = "JWC_TEMP.$$$";
    r.stranger = s;
    std::string line = ReasonText(r, Language::kEnglish);
    // 21 is the length of the expected start: 12 characters of file name and 9 of " here is ".
    EXPECT_EQ(line.compare(0, 21, "JWC_TEMP.$$$ here is "), 0) << line;
    EXPECT_TRUE(english.insert(line).second) << line;
    EXPECT_TRUE(japanese.insert(ReasonText(r, Language::kJapanese)).second);
  }
}

// The system's words and a folder's name are put in as they are: neither is
// ever read as a format, and a field's name inside them stays a text.
TEST(ReasonsTest, WordsFromOutsideAreNeverAFormat) {
  Reason r = Of(Cause::kSystem);
  // The text holds the very field it is put into: filling fields again in text already put in
  // would change it, or never end.
  r.error.text = "50% %s %n {folder} {system}";
  EXPECT_EQ(ReasonText(r, Language::kEnglish),
            "The system says: 50% %s %n {folder} {system}. Check the drive and the folder, "
            "then run the command again.");
  Reason none = Of(Cause::kNoExchangeFile);
  // `name` is null in this reason, so taking the folder's "{name}" for a field would reach for a
  // name that is not there.
  none.folder = "C:\\%s {name}";
  const std::string start = "There is no JWC_TEMP.TXT in C:\\%s {name}. The command";
  EXPECT_EQ(ReasonText(none, Language::kEnglish).compare(0, start.size(), start), 0);
}

// The line puts its own full stop after the system's words, so theirs goes first, or "denied.."
// would result. The Japanese full stop is the pair 0x81 0x42 and has to go as a pair. With no
// words at all, the whole "The system says" sentence is left out.
TEST(ReasonsTest, SystemWordsLoseTheirLineEndAndFullStop) {
  struct Case {
    const char* text;
    const char* line;  // the English line's start
  } cases[] = {
      {"Input/output error", "The system says: Input/output error. Check"},
      {"Access is denied.\r\n", "The system says: Access is denied. Check"},
      // アクセスが拒否されました。, as a Japanese system ends it
      {"\x83\x41\x83\x4E\x83\x5A\x83\x58\x82\xAA\x8B\x91\x94\xDB\x82\xB3\x82\xEA\x82\xDC\x82\xB5"
       "\x82\xBD\x81\x42\r\n",
       "The system says: \x83\x41\x83\x4E\x83\x5A\x83\x58\x82\xAA\x8B\x91\x94\xDB\x82\xB3\x82\xEA"
       "\x82\xDC\x82\xB5\x82\xBD. Check"},
      {"", "Check the drive and the folder, then run the command again."},
  };
  for (const Case& c : cases) {
    Reason r = Of(Cause::kSystem);
    r.error.text = c.text;
    std::string line = ReasonText(r, Language::kEnglish);
    EXPECT_EQ(line.compare(0, std::string(c.line).size(), c.line), 0) << line;
  }
}

// Amounts round up to a tenth, and a zero tenth is dropped: 1025 / 1024 is just over 1.0 and gives
// "1.1 KB". The unit is chosen before rounding, so one byte under a megabyte reads "1024 KB", not
// "1 MB". TB is the largest unit, hence 3072 TB. The greatest value, 2^64 - 1, rounds up to 2^24
// TB, which fails if the rounding overflows.
TEST(ReasonsTest, RoomIsNeverSaidTooLittle) {
  struct Case {
    unsigned long long bytes;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},
      {1023, "1023 bytes"},
      {1024, "1 KB"},
      {1025, "1.1 KB"},
      {1536, "1.5 KB"},
      {1024 * 1024 - 1, "1024 KB"},
      {1024 * 1024, "1 MB"},
      {27ULL * 1024 * 1024 + 1, "27.1 MB"},
      {5ULL * 1024 * 1024 * 1024, "5 GB"},
      {3ULL * 1024 * 1024 * 1024 * 1024 * 1024, "3072 TB"},
      {~0ULL, "16777216 TB"},
  };
  for (const Case& c : cases) EXPECT_EQ(RoomText(c.bytes, Language::kEnglish), c.text) << c.bytes;
  // 300 バイト
  EXPECT_EQ(RoomText(300, Language::kJapanese), "300 \x83\x6F\x83\x43\x83\x67");
}

}  // namespace

}  // namespace ellfoci
