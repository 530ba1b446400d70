#include "annotate/attributes.h"

#include <gtest/gtest.h>

#include <string>

#include "annotate/run_output.h"
#include "annotate/settings.h"
#include "support/expected_lines.h"

namespace ellfoci {

namespace {

// The output of a run over the records: the restore block alone, since
// attribute records are not copied.
std::string RestoreAfter(const std::string& records) {
  return ProcessInMemory(Settings{}, records, 0).output;
}

TEST(AttributesTest, RestoreBlock) {
  struct Case {
    const char* name;
    const char* records;
    const char* restore;
  } cases[] = {
      {"all declared", "lg3\nly0\nlt1\nlc2\npn1\ncn3\n", "cn3\nlg3\nly0\nlt1\nlc2\npn1\n"},
      {"none declared: sentinels, group and layer in hex", "", kRestoreOfNothing},
      {"custom text size first", "cn0 2.5 2.5 0.5 1\ncn3\n",
       "cn0 2.50 2.50 0.50 1\nlg14\nly14\nlt20\nlc20\n"},
      {"text kind first, custom size ignored", "cn4\ncn0 2.5 2.5 0.5 1\n",
       "cn4\nlg14\nly14\nlt20\nlc20\n"},
      {"first colour stays", "lc2\nlc5\n", "lg14\nly14\nlt20\nlc2\n"},
      {"hex layer group", "lga\n", "lga\nly14\nlt20\nlc20\n"},
      {"hex layer", "ly1f\n", "lg14\nly1f\nlt20\nlc20\n"},
      {"pen 10 reads as 16: no pen line", "pn10\n", "lg14\nly14\nlt20\nlc20\n"},
      {"pen 9 is restored", "pn9\n", "lg14\nly14\nlt20\nlc20\npn9\n"},
      {"a captured 20 is overwritten", "lc20\nlc7\n", "lg14\nly14\nlt20\nlc7\n"},
      {"text kind 0 is not restored", "cn0\n", "lg14\nly14\nlt20\nlc20\n"},
      {"text kind 9 is restored", "cn9\n", "cn9\nlg14\nly14\nlt20\nlc20\n"},
      {"text kind 10 is restored", "cn10\n", "cn10\nlg14\nly14\nlt20\nlc20\n"},
      {"text kind over 10 is not restored", "cn11\n", "lg14\nly14\nlt20\nlc20\n"},
      {"the first text kind, 11, stays: a later 10 is not restored", "cn11\ncn10\n",
       "lg14\nly14\nlt20\nlc20\n"},
      {"a declared text kind 20 is taken over by the next", "cn20\ncn10\n",
       "cn10\nlg14\nly14\nlt20\nlc20\n"},
      {"quoted text kind does nothing", "cn\"abc\ncn5\n", "cn5\nlg14\nly14\nlt20\nlc20\n"},
      // An unreadable value captures the current one, which starts at 1.
      {"unreadable colour", "lcx\n", "lg14\nly14\nlt20\nlc1\n"},
      {"unreadable line type", "ltx\n", "lg14\nly14\nlt1\nlc20\n"},
      {"unreadable pen", "pnx\n", "lg14\nly14\nlt20\nlc20\npn1\n"},
      {"unreadable text kind", "cnx\n", "cn1\nlg14\nly14\nlt20\nlc20\n"},
      {"unreadable layer and group", "lgx\nlyx\n", "lg0\nly0\nlt20\nlc20\n"},
      {"custom text width below 1", "cn0 0.5 0.5 0.1 1\n",
       "cn0 0.50 0.50 0.10 1\nlg14\nly14\nlt20\nlc20\n"},
      {"custom text width 0 is no custom size", "cn0 0 2 3 4\n", "lg14\nly14\nlt20\nlc20\n"},
      {"lg-ffffffff is group 1", "lg-ffffffff\n", "lg1\nly14\nlt20\nlc20\n"},
      {"custom size missing values keep zero", "cn0 3\n",
       "cn0 3.00 0.00 0.00 0\nlg14\nly14\nlt20\nlc20\n"},
      {"custom size with NaN: the same text on every build", "cn0 2.5 -nan nan 1\n",
       "cn0 2.50 -nan nan 1\nlg14\nly14\nlt20\nlc20\n"},
      {"negative group prints as unsigned hex", "lg-1\n", "lgffffffff\nly14\nlt20\nlc20\n"},
      {"short record at end of input", "lc", "lg14\nly14\nlt20\nlc1\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(RestoreAfter(c.records), c.restore) << c.name;
}

TEST(AttributesTest, CurrentValuesFollowEveryRecord) {
  // Each capture with the values of its record: "lc2", "lc5", "lt3", ...
  const struct {
    void (*capture)(DrawingAttributes&, const char*);
    const char* values;
  } records[] = {{CaptureLineColor, "2"}, {CaptureLineColor, "5"}, {CaptureLineType, "3"},
                 {CaptureLayer, "2"},     {CapturePen, "1f"},      {CaptureTextKind, "0 1 2 3 4"},
                 {CaptureTextKind, "6"}};
  DrawingAttributes attrs;
  for (const auto& record : records) record.capture(attrs, record.values);
  EXPECT_EQ(attrs.COLOR.current, 5);
  EXPECT_EQ(attrs.COLOR.first, 2);
  EXPECT_EQ(attrs.TYPE.current, 3);
  EXPECT_EQ(attrs.LAYER.current, 2);
  EXPECT_EQ(attrs.TENS.current, 31);
  EXPECT_EQ(attrs.MOJIS.current, 6);
  EXPECT_EQ(attrs.MOJIS.first, 0);
  EXPECT_EQ(attrs.MOJI.H, 2.0);
  EXPECT_EQ(attrs.MOJI.C, 4);
}

}  // namespace

}  // namespace ellfoci
