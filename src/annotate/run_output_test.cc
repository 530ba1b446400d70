#include "annotate/run_output.h"

#include <gtest/gtest.h>

#include <string>

#include "annotate/run_state.h"

namespace {

const char kRestoreOfNothing[] = "lg14\nly14\nlt20\nlc20\n";

TEST(RunOutputTest, EmptyInputGivesTheRestoreBlockOnly) {
  RunState rs;
  EXPECT_EQ(ProcessInMemory(rs, "", 0), kRestoreOfNothing);
}

TEST(RunOutputTest, CommentsOnlyAreCopiedLineForLine) {
  RunState rs;
  EXPECT_EQ(ProcessInMemory(rs, "# a\n# b\n", 2), std::string("# a\n# b\n") + kRestoreOfNothing);
}

TEST(RunOutputTest, NotEllipseNoticeOnceAfterTheScan) {
  RunState rs;
  std::string out = ProcessInMemory(rs, "ci 0 0 5\nci 1 1 5\n# c\n", 3);
  EXPECT_EQ(out,
            "# c\n"
            "h# \x91\xC8\x89\x7E\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 "
            "not ellipse ------------------ \n" +
                std::string(kRestoreOfNothing));
}

TEST(RunOutputTest, LevelOneAddsTwoCommentsBeforeTheRestoreBlock) {
  RunState rs;
  rs.isTest = 1;
  std::string out = ProcessInMemory(rs, "hq\nlc2\n", 2);
  EXPECT_EQ(out,
            "# ------------------ main() Brindol1 end file closing ------------------ \n"
            "#    jd_xmax= 2 stepcnt= 1 KYlengTotal= 0.00000000\n"
            "lg14\nly14\nlt20\nlc2\n");
}

TEST(RunOutputTest, LevelOneReportsTheLastMilestone) {
  struct Case {
    const char* name;
    const char* input;
    const char* stepcnt;
  } cases[] = {
      {"nothing", "# c\n", "stepcnt= 0"},
      {"hq", "hq\n", "stepcnt= 1"},
      {"hh with 1", "hh 1\n", "stepcnt= 2"},
      {"a line of length", " 0 0 1 0\n", "stepcnt= 3"},
      {"a line along y", " 0 0 0 1\n", "stepcnt= 3"},
      {"the latest milestone counts", " 0 0 1 0\nhq\n", "stepcnt= 1"},
      // Unread fields keep their earlier values, 0 for the first record.
      {"first line record lacks its last end value", " 0 0 0\n", "stepcnt= 0"},
      {"a line record lacking a value keeps the earlier one", " 5 5 5 6\nhq\n 5 5 5\n",
       "stepcnt= 3"},
      {"a line of zero length", " 2 2 2 2\n", "stepcnt= 0"},
  };
  for (const Case& c : cases) {
    RunState rs;
    rs.isTest = 1;
    std::string out = ProcessInMemory(rs, c.input, 1);
    EXPECT_NE(out.find(std::string("#    jd_xmax= 1 ") + c.stepcnt + " KYlengTotal= 0.00000000\n"),
              std::string::npos)
        << c.name << "\n"
        << out;
  }
}

TEST(RunOutputTest, LevelTwoEndReport) {
  RunState rs;
  rs.isTest = 2;
  testing::internal::CaptureStdout();
  ProcessInMemory(rs, "hh 1\n", 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "# ------------------ main() Brindol1 end file closing ------------------ \n"
            "# jd_xmax= 1 stepcnt= 2 \n");
}

}  // namespace
