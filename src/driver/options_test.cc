#include "driver/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annotate/run_state.h"

namespace {

struct OptionCase {
  std::vector<const char*> args;
  int wLC1, wLC2, wCN, isTest;
  bool illegal;
};

std::string Name(const OptionCase& c) {
  std::string s;
  for (const char* a : c.args) s += std::string(a) + " ";
  return s;
}

TEST(OptionsTest, Table) {
  const OptionCase cases[] = {
      {{}, 3, 1, 2, 0, false},
      {{"-A5"}, 5, 1, 2, 0, false},
      {{"/a5"}, 5, 1, 2, 0, false},
      {{"-a10"}, 1, 1, 2, 0, false},
      {{"-a-3"}, 1, 1, 2, 0, false},
      {{"-a"}, 3, 1, 2, 0, false},
      {{"-a17x"}, 7, 1, 2, 0, false},
      {{"-axyz"}, 1, 1, 2, 0, false},
      {{"-a99999999999"}, 7, 1, 2, 0, false},
      {{"-b4"}, 3, 4, 2, 0, false},
      {{"-b0"}, 3, 1, 2, 0, false},
      {{"-c10"}, 3, 1, 0, 0, false},
      {{"-c-3"}, 3, 1, -3, 0, false},
      {{"-C7"}, 3, 1, 7, 0, false},
      {{"-c"}, 3, 1, 2, 0, false},
      {{"-t1"}, 3, 1, 2, 1, false},
      {{"-t25"}, 3, 1, 2, 2, false},
      {{"-t3"}, 3, 1, 2, 3, false},
      {{"-t7"}, 3, 1, 2, 0, false},
      {{"-t2", "-t"}, 3, 1, 2, 0, false},
      {{"-e", "-m9", "/S", "-u1", "-w"}, 3, 1, 2, 0, false},
      {{"-x"}, 3, 1, 2, 0, true},
      {{"-"}, 3, 1, 2, 0, true},
      {{"-1"}, 3, 1, 2, 0, true},
      {{"-%s%n"}, 3, 1, 2, 0, true},
  };
  for (const OptionCase& c : cases) {
    RunState rs;
    testing::internal::CaptureStdout();  // the level-3 echo
    testing::internal::CaptureStderr();
    for (const char* a : c.args) opt(rs, a);
    std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(rs.wLC1, c.wLC1) << Name(c);
    EXPECT_EQ(rs.wLC2, c.wLC2) << Name(c);
    EXPECT_EQ(rs.wCN, c.wCN) << Name(c);
    EXPECT_EQ(rs.isTest, c.isTest) << Name(c);
    EXPECT_EQ(err, c.illegal ? "\n illegal Option.\n" : "") << Name(c);
  }
}

TEST(OptionsTest, LevelThreeEchoesAfterEveryOption) {
  RunState rs;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  opt(rs, "-t3");
  opt(rs, "-a4");
  opt(rs, "-q");
  std::string echo = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  const std::string head = "# --- command line option ---------------\n";
  EXPECT_EQ(echo, head + "# --- wLC1=(3)/(1--9)  wLC2=(1)/(1--9)  wCN=(2)/(0--9)\n" + head +
                      "# --- wLC1=(4)/(1--9)  wLC2=(1)/(1--9)  wCN=(2)/(0--9)\n" + head +
                      "# --- wLC1=(4)/(1--9)  wLC2=(1)/(1--9)  wCN=(2)/(0--9)\n");
}

TEST(OptionsTest, BareTEndsWithoutEcho) {
  RunState rs;
  rs.isTest = 3;
  testing::internal::CaptureStdout();
  opt(rs, "-t");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(rs.isTest, 0);
}

TEST(OptionsTest, OnlyDashAndSlashArgumentsAreOptions) {
  RunState rs;
  const char* argv[] = {"ellfoci", "a5", "-a4", "x", "/b6", "+c1"};
  ReadOptions(rs, 6, const_cast<char**>(argv));
  EXPECT_EQ(rs.wLC1, 4);
  EXPECT_EQ(rs.wLC2, 6);
  EXPECT_EQ(rs.wCN, 2);
}

}  // namespace
