#include "annotate/run_output.h"

#include <gtest/gtest.h>

#include <string>

#include "annotate/settings.h"
#include "support/expected_lines.h"

namespace ellfoci {

namespace {

Settings Level(int level) {
  Settings settings;
  settings.isTest = level;
  return settings;
}

TEST(RunOutputTest, EmptyInputGivesTheRestoreBlockOnly) {
  MemoryRun run = ProcessInMemory(Settings{}, "", 0);
  EXPECT_EQ(run.output, kRestoreOfNothing);
  EXPECT_EQ(run.report, "");
}

TEST(RunOutputTest, CommentsOnlyAreCopiedLineForLine) {
  EXPECT_EQ(ProcessInMemory(Settings{}, "# a\n# b\n", 2).output,
            std::string("# a\n# b\n") + kRestoreOfNothing);
}

TEST(RunOutputTest, NotEllipseNoticeOnceAfterTheScan) {
  std::string out = ProcessInMemory(Settings{}, "ci 0 0 5\nci 1 1 5\n# c\n", 3).output;
  EXPECT_EQ(out, std::string("# c\n") + kNotEllipseNotice + kRestoreOfNothing);
}

TEST(RunOutputTest, LevelOneAddsTwoCommentsBeforeTheRestoreBlock) {
  MemoryRun run = ProcessInMemory(Level(1), "hq\nlc2\n", 2);
  EXPECT_EQ(run.output, std::string(kEndBanner) +
                            "#    jd_xmax= 2 stepcnt= 1 KYlengTotal= 0.00000000\n"
                            "lg14\nly14\nlt20\nlc2\n");
  EXPECT_EQ(run.report, "") << "level 1 shows nothing on the console";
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
      {"first line record has no values: its ends stay 0", " \n", "stepcnt= 0"},
  };
  for (const Case& c : cases) {
    std::string out = ProcessInMemory(Level(1), c.input, 1).output;
    EXPECT_NE(out.find(std::string("#    jd_xmax= 1 ") + c.stepcnt + " KYlengTotal= 0.00000000\n"),
              std::string::npos)
        << c.name << "\n"
        << out;
  }
}

TEST(RunOutputTest, LevelTwoReports) {
  struct Case {
    const char* name;
    const char* input;
    std::string report;
  } cases[] = {
      {"end report", "hh 1\n", std::string(kEndBanner) + "# jd_xmax= 1 stepcnt= 2 \n"},
      // A first circle record without values reads nothing: centre and
      // radius stay 0, and it is a plain circle.
      {"first circle record without values", "ci\n",
       "# Ci QUENDALE()---<1>-------------------------------- \n"
       "# Ellipse  CX=0.0  CY=0.0  CR=0.0 SK=0.0 EK=0.0 HP=-2.0 JK=0.0\n"
       "#  iNoEllipse= 0  --- if(1) not Ellipse \n" +
           std::string(kEndBanner) + "# jd_xmax= 1 stepcnt= 0 \n"},
  };
  for (const Case& c : cases) {
    MemoryRun run = ProcessInMemory(Level(2), c.input, 1);
    EXPECT_EQ(run.report, c.report) << c.name;
    EXPECT_EQ(run.output, ProcessInMemory(Settings{}, c.input, 1).output)
        << c.name << ": the report changes nothing in the output";
  }
}

}  // namespace

}  // namespace ellfoci
