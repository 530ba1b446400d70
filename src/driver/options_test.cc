/*
 * Checks how option arguments turn into settings, what is echoed or reported on the way, and the
 * usage text. Arguments go through Apply straight to opt, one by one on fresh settings, with the
 * console's two streams caught in strings; ReadOptions, which first picks out the arguments that
 * are options, has a test of its own. Expected values start from the defaults 3, 1, 2 and 0, so a
 * change of a default changes the tables here too. The usage tests walk kOptions itself, so a new
 * row there is checked without an edit here.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "annotate/settings.h"
#include "exchange/text_stream.h"

namespace ellfoci {

namespace {

struct OptionCase {
  // Applied in order to the same settings, so a later argument sees what an earlier one set.
  std::vector<const char*> args;
  int wLC1, wLC2, wCN, isTest;
  // Stands for exactly one message: a case with two unknown letters would write it twice and not
  // match.
  bool illegal;
};

// Applies the arguments to default settings; what opt writes on the console
// goes into *report and *errors.
Settings Apply(const std::vector<const char*>& args, std::string* report, std::string* errors) {
  // Fresh defaults for every call, so no case depends on the one before it.
  Settings settings;
  TextWriter out = MemoryWriter(report);
  TextWriter err = MemoryWriter(errors);
  for (const char* a : args) opt(settings, a, Console{out, err});
  return settings;
}

std::string Name(const OptionCase& c) {
  std::string s;
  for (const char* a : c.args) s += std::string(a) + " ";
  return s;
}

TEST(OptionsTest, Table) {
  // The colours show each step of the rule: -a10 leaves remainder 0 and -a-3 leaves -3, and both
  // become 1, while -c-3 keeps its -3. A number too large for an int stops at 2147483647, hence 7
  // for -a99999999999. The level looks at one character, so -t25 gives 2.
  const OptionCase cases[] = {
      {{}, 3, 1, 2, 0, false},
      {{"-A5"}, 5, 1, 2, 0, false},
      {{"/a5"}, 5, 1, 2, 0, false},
      {{"-a10"}, 1, 1, 2, 0, false},
      {{"-a-3"}, 1, 1, 2, 0, false},
      {{"-a"}, 3, 1, 2, 0, false},
      {{"-a5", "-a"}, 5, 1, 2, 0, false},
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
    std::string echo, err;
    Settings s = Apply(c.args, &echo, &err);
    EXPECT_EQ(s.wLC1, c.wLC1) << Name(c);
    EXPECT_EQ(s.wLC2, c.wLC2) << Name(c);
    EXPECT_EQ(s.wCN, c.wCN) << Name(c);
    EXPECT_EQ(s.isTest, c.isTest) << Name(c);
    EXPECT_EQ(err, c.illegal ? "\n illegal Option.\n" : "") << Name(c);
    // Holds only for cases that never pass through level 3 and leave it again; such a sequence has
    // its own test below.
    EXPECT_EQ(echo.empty(), c.isTest != 3) << Name(c) << ": only level 3 echoes";
  }
}

TEST(OptionsTest, EccentricAngleIsTheLeadingInteger) {
  // A bare -p keeps the angle it finds, 60 by default or the 30 just set, whereas -pxyz has a
  // value text without digits and gives 0. Values beyond an int stop at its limits.
  struct Case {
    std::vector<const char*> args;
    int degrees;
  } cases[] = {
      {{"-p45"}, 45},
      {{"-p45x"}, 45},
      {{"-P-45"}, -45},
      {{"/p720"}, 720},
      {{"-p"}, 60},
      {{"-p30", "-p"}, 30},
      {{"-pxyz"}, 0},
      {{"-p 30"}, 30},
      {{"-p99999999999"}, 2147483647},
      {{"-p-99999999999"}, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    std::string echo, err;
    Settings s = Apply(c.args, &echo, &err);
    EXPECT_EQ(s.eccentric_angle, c.degrees) << c.args[0];
    EXPECT_EQ(err, "") << c.args[0];
    EXPECT_EQ(s.wLC1, 3) << c.args[0];
    EXPECT_EQ(s.isTest, 0) << c.args[0];
  }
  // opt echoes at the end of each call, so -t3 and -p45 give one echo each. They are identical
  // because the angle's row has no echo name.
  std::string echo, err;
  Apply({"-t3", "-p45"}, &echo, &err);
  const std::string once =
      "# --- command line option ---------------\n"
      "# --- wLC1=(3)/(1--9)  wLC2=(1)/(1--9)  wCN=(2)/(0--9)\n";
  EXPECT_EQ(echo, once + once) << "the echo shows the colours and the text kind only";
}

// The usage in each language lists every option of the table with its
// default, and the forms that ask for it; the two have the same lines, so
// that a console shows either alike.
TEST(OptionsTest, UsageListsEveryOptionInBothLanguages) {
  const std::string english = UsageText(Language::kEnglish);
  const std::string japanese = UsageText(Language::kJapanese);
  const Settings defaults;
  for (int i = 0; i < kOptionCount; i++) {
    const OptionRow& row = kOptions[i];
    std::string letter = std::string("-") + row.letter;
    for (const std::string* usage : {&english, &japanese}) {
      if (row.rule == ValueRule::kIgnored) {
        EXPECT_NE(usage->find(" " + letter + " "), std::string::npos) << letter;
        // An ignored row has a null field, so the default's lookup below must not be reached.
        continue;
      }
      // The line break before the letter ties the match to the option's own line, not to its
      // mention in the "[-a<n>]" summary.
      size_t at = usage->find("\n  " + letter + "<n>   ");
      ASSERT_NE(at, std::string::npos) << letter << "\n" << *usage;
      EXPECT_NE(usage->find("[" + letter + "<n>]"), std::string::npos) << letter;
      // Searching from at + 1 steps over this line's own start. The text of -t runs on to a second
      // line, which starts with more blanks and so does not end the search; the row of ignored
      // letters does.
      size_t next = usage->find("\n  -", at + 1);
      std::string line = usage->substr(at, next - at);
      std::string shown = std::to_string(defaults.*row.field);
      // One condition serves both languages: the default stands in plain brackets in English, and
      // between Shift_JIS bytes in Japanese. The closing bracket is part of the match, so 3 would
      // not pass for 30.
      EXPECT_TRUE(line.find("(" + shown + ")") != std::string::npos ||
                  line.find("\x8A\xF9\x92\xE8\x92\x6C " + shown + "\x81\x6A") != std::string::npos)
          << letter << ": " << line;
    }
  }
  const std::string first = std::string("ellfoci ") + kVersion + ": ";
  EXPECT_EQ(english.substr(0, first.size()), first);
  EXPECT_EQ(japanese.substr(0, first.size()), first);
  for (const char* form : {" -h ", " -H ", " /h ", " /H ", " -? ", " /? ", " --help "}) {
    EXPECT_NE(english.find(form), std::string::npos) << form;
    EXPECT_NE(japanese.find(form), std::string::npos) << form;
  }
  // Counting bytes works for Shift_JIS too, as no second byte of a character there has the value
  // of a line break.
  auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
  EXPECT_EQ(lines(english), lines(japanese));
  EXPECT_EQ(english.back(), '\n');
  EXPECT_EQ(japanese.back(), '\n');
  EXPECT_EQ(japanese.find('\r'), std::string::npos);
}

// The unknown -q changes nothing but still brings a third echo, since opt tests the level after
// either outcome.
TEST(OptionsTest, LevelThreeEchoesAfterEveryOption) {
  std::string echo, err;
  Apply({"-t3", "-a4", "-q"}, &echo, &err);
  EXPECT_EQ(err, "\n illegal Option.\n");
  const std::string head = "# --- command line option ---------------\n";
  EXPECT_EQ(echo, head + "# --- wLC1=(3)/(1--9)  wLC2=(1)/(1--9)  wCN=(2)/(0--9)\n" + head +
                      "# --- wLC1=(4)/(1--9)  wLC2=(1)/(1--9)  wCN=(2)/(0--9)\n" + head +
                      "# --- wLC1=(4)/(1--9)  wLC2=(1)/(1--9)  wCN=(2)/(0--9)\n");
}

// The new level is stored before the echo is decided, so the -t that drops it to 0 is already
// silent.
TEST(OptionsTest, BareTEndsWithoutEcho) {
  std::string echo, err;
  Settings s = Apply({"-t3", "-t"}, &echo, &err);
  EXPECT_EQ(echo,
            "# --- command line option ---------------\n"
            "# --- wLC1=(3)/(1--9)  wLC2=(1)/(1--9)  wCN=(2)/(0--9)\n")
      << "one echo, for -t3 alone";
  EXPECT_EQ(s.isTest, 0);
}

TEST(OptionsTest, OnlyDashAndSlashArgumentsAreOptions) {
  // Each argument that must be skipped would show if it reached opt: "a5" and "x" would be
  // reported as illegal, and "+c1" would set wCN to 1.
  const char* argv[] = {"ellfoci", "a5", "-a4", "x", "/b6", "+c1"};
  std::string echo, err;
  TextWriter out = MemoryWriter(&echo);
  TextWriter errors = MemoryWriter(&err);
  Settings s = ReadOptions(6, const_cast<char**>(argv), Console{out, errors});
  EXPECT_EQ(s.wLC1, 4);
  EXPECT_EQ(s.wLC2, 6);
  EXPECT_EQ(s.wCN, 2);
  EXPECT_EQ(err, "");
}

TEST(OptionsTest, ExactFormsAskForTheUsageAnywhere) {
  struct Case {
    std::vector<const char*> args;
    bool asks;
  } cases[] = {
      {{"-h"}, true},      {{"-H"}, true},        {{"/h"}, true},
      {{"/H"}, true},      {{"-?"}, true},        {{"/?"}, true},
      {{"--help"}, true},  {{"-t3", "/?"}, true}, {{"-a5", "-x", "--help", "-c1"}, true},
      {{}, false},         {{"-help"}, false},    {{"-hx"}, false},
      {{"/?x"}, false},    {{"h"}, false},        {{"?"}, false},
      {{"--HELP"}, false}, {{"-"}, false},        {{"-t1"}, false},
  };
  for (const Case& c : cases) {
    // The program's name has to come first, because the search starts at index 1.
    std::vector<char*> argv = {const_cast<char*>("ellfoci")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    std::string shown;
    for (const char* a : c.args) shown += std::string(a) + " ";
    EXPECT_EQ(AsksForUsage(static_cast<int>(argv.size()), argv.data()), c.asks) << shown;
  }
}

}  // namespace

}  // namespace ellfoci
