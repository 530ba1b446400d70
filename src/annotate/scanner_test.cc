/*
 * Feeds short exchange texts held in memory to JW_BRINDOL and checks both the records written and
 * the state left in Scan. ScanText is the path most tests take: it builds the reader and writers,
 * runs the scan and hands the updated Scan back, so a second call can carry on from the first.
 * Sums and SizedLines then pick out of the output the parts that depend on the group's scale and
 * on the units, so that tables of cases can compare those alone. GroupScale is also called
 * directly, for group numbers at and beyond the ends of its table.
 */
#include "annotate/scanner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "annotate/settings.h"
#include "exchange/text_stream.h"

namespace ellfoci {

namespace {

// Scans input into the returned output, from the state in scan on; the
// reports go into *report when given.
std::string ScanText(Scan& scan, const std::string& input, const Settings& settings = {},
                     std::string* report = nullptr) {
  std::string out, ignored;
  TextReader fp = MemoryReader(input.data(), input.size());
  TextWriter fpw = MemoryWriter(&out);
  TextWriter sink = MemoryWriter(report != nullptr ? report : &ignored);
  // ScanRun holds its Scan by value, so the run works on a copy. The assignment after the scan
  // brings the result back to the caller; without it the state checks would see the Scan as it was
  // before the input.
  ScanRun run{ScanContext{settings, fpw, sink}, scan};
  // The line count is only printed in the level-3 trace, so 0 will do here; it is the 0 after the
  // slash in "jd_x=0/0".
  JW_BRINDOL(run, fp, 0);
  scan = run.scan;
  return out;
}

struct DispatchCase {
  const char* name;
  std::string input;
  std::string output;                      // what reaches the work file
  std::function<bool(const Scan&)> state;  // what the records left behind
};

TEST(ScannerTest, Dispatch) {
  // For cases where only the output matters: it accepts whatever state the scan leaves.
  auto none = [](const Scan&) { return true; };
  // With its newline a record of 253 characters fills a chunk; one of 254
  // fills it alone, and its newline, a chunk of its own, does nothing.
  const std::string comment253 = "#" + std::string(252, 'c');
  const std::string comment254 = "#" + std::string(253, 'c');
  // Sixteen scales, the last ending at the 254th character; one digit more
  // falls past the chunk's end.
  std::string scales = "hs";
  // Fifteen times " 3" after "hs" makes 2 + 30 = 32 characters and fills G_SCALE[0] to
  // G_SCALE[14].
  for (int i = 0; i < 15; i++) scales += " 3";
  // The padding is 254 - 32 - 4 = 218 spaces, which puts the last digit of "7.25" at character
  // 254. With a "5" added, that digit starts the next chunk, where it matches no record, so the
  // scale stays 7.25 and does not become 7.255.
  const std::string scales254 = scales + std::string(254 - scales.size() - 4, ' ') + "7.25";
  auto sixteenth_scale = [](const Scan& s) { return s.G_SCALE[14] == 3 && s.G_SCALE[15] == 7.25; };
  const DispatchCase cases[] = {
      {"comment copied", "# a comment\n", "# a comment\n", none},
      {"bz copied", "bz 1 2 3\n", "bz 1 2 3\n", none},
      {"b other ignored", "bx 1\n", "", none},
      {"drawing records ignored", "pt 1 2\nch 1 2 3 0 \"t\ncc5\nzz\n\n", "", none},
      {"comment keeps high bytes and NUL", std::string("#\x82\xa0\0z\n", 6),
       std::string("#\x82\xa0\0z\n", 6), none},
      {"comment without newline gets one", "# last", "# last\n", none},
      {"bz without newline gets one", "bz", "bz\n", none},
      {"hq milestone", "hq\n", "", [](const Scan& s) { return s.stepcnt == 1; }},
      {"hh1 milestone", "hh 1\n", "", [](const Scan& s) { return s.stepcnt == 2; }},
      {"hh other", "hh 2\n", "", [](const Scan& s) { return s.stepcnt == 0; }},
      {"hh at end of input", "hh", "", [](const Scan& s) { return s.stepcnt == 0; }},
      {"line record", " 0 0 1 0\n", "",
       [](const Scan& s) { return s.stepcnt == 3 && s.ILINEx2 == 1; }},
      {"line of zero length", " 2 2 2 2\n", "",
       [](const Scan& s) { return s.stepcnt == 0 && s.ILINEx1 == 2; }},
      {"line with nan end", " nan 0 nan 0\n", "", [](const Scan& s) { return s.stepcnt == 3; }},
      {"line record of five values reads four", " 1 2 3 4 5\n", "",
       [](const Scan& s) {
         return s.ILINEx1 == 1 && s.ILINEy1 == 2 && s.ILINEx2 == 3 && s.ILINEy2 == 4 &&
                s.stepcnt == 3;
       }},
      {"a fifth value gives no length", " 2 2 2 2 5\n", "",
       [](const Scan& s) { return s.stepcnt == 0 && s.ILINEy2 == 2; }},
      {"comment of 253 characters", comment253 + "\n", comment253 + "\n", none},
      {"comment of 254 characters", comment254 + "\n", comment254 + "\n", none},
      {"hs of 254 characters", scales254 + "\n", "", sixteenth_scale},
      {"hs of 255 characters: the chunk ends inside the last scale", scales254 + "5\n", "",
       sixteenth_scale},
      {"hs fills leading scales", "hs 2 3\n", "",
       [](const Scan& s) { return s.G_SCALE[0] == 2 && s.G_SCALE[1] == 3 && s.G_SCALE[2] == 1; }},
      {"hs reads from the fourth character", "hs25 4\n", "",
       [](const Scan& s) { return s.G_SCALE[0] == 5 && s.G_SCALE[1] == 4; }},
      {"hs all sixteen", "hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\n", "",
       [](const Scan& s) { return s.G_SCALE[0] == 1 && s.G_SCALE[15] == 16; }},
      {"hs at end of input", "hs", "", [](const Scan& s) { return s.G_SCALE[0] == 1; }},
      {"lg hex group", "lga\n", "",
       [](const Scan& s) { return s.GROUP == 10 && s.attributes.GROUPi == 10; }},
      {"lg unreadable keeps group", "lg3\nlgz\n", "",
       [](const Scan& s) { return s.GROUP == 3 && s.attributes.GROUPi == 3; }},
      {"plain circle", "ci 1 2 3\n", "",
       [](const Scan& s) {
         return s.circle_count.iNoEllipse == 1 && s.circle_count.iCi_cnt == 1 &&
                s.last_circle.CR == 3;
       }},
      {"a ratio of exactly -2 marks a plain circle", "ci 1 2 3 0 0 -2 0\n", "",
       [](const Scan& s) { return s.circle_count.iNoEllipse == 1; }},
      {"ci at end of input", "ci", "",
       [](const Scan& s) { return s.circle_count.iNoEllipse == 1 && s.last_circle.CX == 0; }},
      {"c other ignored", "cc 1\nc\n", "",
       [](const Scan& s) { return s.circle_count.iCi_cnt == 0; }},
  };
  for (const DispatchCase& c : cases) {
    // A fresh Scan for each case, so that a milestone, group or count from one case cannot satisfy
    // the check of the next.
    Scan scan;
    EXPECT_EQ(ScanText(scan, c.input), c.output) << c.name;
    EXPECT_TRUE(c.state(scan)) << c.name;
  }
}

TEST(ScannerTest, OutputKeepsTheInputOrder) {
  Scan scan;
  std::string out = ScanText(scan, "# one\nci 100 50 50 0 0 0.6 0\n# two\n");
  // An assertion that ends the test, because the substr calls below need at least these six
  // characters: substr throws when its start lies past the end of the string.
  ASSERT_EQ(out.substr(0, 6), "# one\n");
  EXPECT_EQ(out.substr(6, 5), "lc3 \n");
  EXPECT_EQ(out.substr(out.size() - 6), "# two\n");
}

TEST(ScannerTest, SixValuesKeepThePreviousAxisAngle) {
  Scan scan;
  std::string first = ScanText(scan, "ci 100 50 50 0 0 0.6 90\n");
  // The same Scan goes in again, so last_circle still holds the 90 read by the first call. This
  // record stops after its sixth value, which leaves JK untouched, and the two outputs must
  // therefore match exactly.
  std::string second = ScanText(scan, "ci 100 50 50 0 0 0.6\n");
  EXPECT_EQ(scan.last_circle.JK, 90);
  EXPECT_EQ(first, second);
}

// The sums the output prints, in order: the number after each "L1 + L2 =".
std::vector<std::string> Sums(const std::string& out) {
  std::vector<std::string> sums;
  // The tag includes the quotation mark that opens the text, and its trailing space puts start on
  // the first digit. The number runs to the next space: "L1 + L2 = 100.00 " yields "100.00".
  const std::string tag = "\"  L1 + L2 = ";
  for (size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at + 1)) {
    size_t start = at + tag.size();
    sums.push_back(out.substr(start, out.find(' ', start) - start));
  }
  return sums;
}

// In paper dimensions (after a "bz" record) the sum is the length times the
// scale, which shows which group's scale an ellipse takes.
TEST(ScannerTest, SumFollowsTheScaleOfTheLatestGroup) {
  // With radius 50 the sum of the focal radii is 2 * 50 = 100, so each expected sum is simply 100
  // times the scale in force: scale 3 gives "300.00".
  const std::string ci = "ci 0 0 50 0 0 0.5 0\n";
  std::string every_group;
  std::vector<std::string> hundreds;
  for (const char* g :
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "d", "e", "f"}) {
    every_group += std::string("lg") + g + "\n" + ci;
    hundreds.push_back("100.00");
  }
  // Group numbers are read as hexadecimal: "lgf" is 15, the last entry, while "lg10" is 16 and
  // falls outside the table. In "lg-ffffffff" the negated value wraps in 32 bits to 1, which
  // selects the second scale, 3, and so 300.00.
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> sums;
  } cases[] = {
      {"no lg: group 0", "hs 2\n" + ci, {"200.00"}},
      {"no hs: every group has scale 1", every_group, hundreds},
      {"latest group", "hs 1 2 3\nlg2\n" + ci + "lg1\n" + ci, {"300.00", "200.00"}},
      {"hs after lg counts", "lg1\nhs 5 6\n" + ci, {"600.00"}},
      {"group 15 is the last of the table",
       "hs 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 9\nlgf\n" + ci,
       {"900.00"}},
      {"group 16 has scale 1 right after a scaled one",
       "hs 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7\nlg5\n" + ci + "lg10\n" + ci,
       {"700.00", "100.00"}},
      {"group -1 has scale 1 right after a scaled one",
       "hs 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7\nlg5\n" + ci + "lg-1\n" + ci,
       {"700.00", "100.00"}},
      {"lg-ffffffff is group 1", "hs 1 3\nlg-ffffffff\n" + ci, {"300.00"}},
      {"a plain circle between keeps the scale", "hs 4\nci 0 0 5\n" + ci, {"400.00"}},
      // Enough digits to show a default scale that is not exactly 1.
      {"the default scale is 1",
       "ci 0 0 5000 0 0 0.5 0\nlg7\nci 0 0 5000 0 0 0.5 0\n",
       {"10000.00", "10000.00"}},
  };
  for (const Case& c : cases) {
    Scan scan;
    // The "bz" put before each input switches to paper dimensions ahead of its first ellipse. In
    // real size the sum would not be multiplied, and the scale could not be read from it.
    EXPECT_EQ(Sums(ScanText(scan, "bz\n" + c.input)), c.sums) << c.name;
  }
}

TEST(ScannerTest, ValuesPastTheSeventhAreIgnored) {
  Scan plain, longer;
  std::string seven = ScanText(plain, "ci 100 50 50 0 0 0.6 0\n");
  std::string more = ScanText(longer, "ci 100 50 50 0 0 0.6 0 99 98 97 96 95 94 93 92 91\n");
  EXPECT_EQ(more, seven);
}

TEST(ScannerTest, LongLineIsReadAsTwo) {
  // 254 characters of a comment, then the rest is dispatched on its own: a
  // rest starting with '#' is a second comment, one starting with 'c' a
  // circle record.
  Scan scan;
  // One '#' and 253 letters fill a chunk exactly, so what follows on the same line begins a chunk
  // of its own.
  std::string head = "#" + std::string(253, 'a');
  std::string out = ScanText(scan, head + "#tail\n" + head + "ci 1 2 3\n");
  // Each head gains a newline the input did not have there, which keeps "#tail" from joining it.
  // The circle record adds no output, being a plain circle; the count below shows that it was
  // read.
  EXPECT_EQ(out, head + "\n#tail\n" + head + "\n");
  EXPECT_EQ(scan.circle_count.iNoEllipse, 1);
}

TEST(ScannerTest, StopsAtTheLimit) {
  std::string lines;
  // Each "#\n" is one chunk, so these lines use up the limit exactly and the comment added after
  // them must not reach the output.
  for (unsigned i = 0; i < kLineLimit; i++) lines += "#\n";
  Scan scan;
  EXPECT_EQ(ScanText(scan, lines + "#past the limit\n"), lines);
}

TEST(ScannerTest, LevelThreeTracesEveryLine) {
  Settings level3;
  level3.isTest = 3;
  Scan scan;
  std::string trace;
  // The length is given because the text holds a NUL, at which a plain C string would end: 4 + 4 +
  // 3 = 11 bytes. In the output "lc2" is gone and the last comment has gained a newline, which
  // makes 4 + 4 = 8.
  std::string out = ScanText(scan, std::string("# c\nlc2\n#\0x", 11), level3, &trace);
  EXPECT_EQ(out, std::string("# c\n#\0x\n", 8));
  EXPECT_EQ(trace,
            "## ---- JW_BRINDOL()  jwc_temp.txt processing --------\n"
            "##  jd_x=0/0 : jd_x/jd_xmax  jd_limit=50000\n"
            "##  buf=(# c\n)\n"
            "## ---- JW_BRINDOL()  jwc_temp.txt processing --------\n"
            "##  jd_x=1/0 : jd_x/jd_xmax  jd_limit=50000\n"
            "##  buf=(lc2\n)\n"
            "## ---- JW_BRINDOL()  jwc_temp.txt processing --------\n"
            "##  jd_x=2/0 : jd_x/jd_xmax  jd_limit=50000\n"
            "##  buf=(#)\n");  // the chunk shows up to its NUL
  Scan quiet;
  EXPECT_EQ(ScanText(quiet, std::string("# c\nlc2\n#\0x", 11)), out)
      << "the trace changes nothing in the records";
}

TEST(ScannerTest, GroupsOutsideTheTableHaveScaleOne) {
  struct Case {
    // The smallest int is written as -0x7fffffff - 1 because 0x80000000 does not fit a 32-bit int.
    int group;
    double scale;
  } cases[] = {{0, 2}, {15, 17}, {-1, 1}, {16, 1}, {0x7fffffff, 1}, {-0x7fffffff - 1, 1}};
  for (const Case& c : cases) {
    Scan scan;
    // The entries run from 2 to 17, all different and none of them 1, so a wrong index shows up
    // and a result of 1 can only be the fallback.
    for (int i = 0; i < 16; i++) scan.G_SCALE[i] = i + 2;
    scan.GROUP = c.group;
    EXPECT_EQ(GroupScale(scan), c.scale) << "group " << c.group;
  }
}

// The lines of out that the drawing scale sets: the circles round the foci
// and the sum texts.
std::vector<std::string> SizedLines(const std::string& out) {
  std::vector<std::string> sized;
  size_t pos = 0;
  while (pos < out.size()) {
    // Each line of out has to end with a newline: npos + 1 wraps to 0, which would send pos back
    // to the start.
    size_t end = out.find('\n', pos) + 1;
    std::string line = out.substr(pos, end - pos);
    // Circle records of the input are not copied to the output, so a "ci " line here is one the
    // annotation drew.
    if (line.compare(0, 3, "ci ") == 0 || line.find("L1 + L2") != std::string::npos) {
      sized.push_back(line);
    }
    pos = end;
  }
  return sized;
}

TEST(ScannerTest, TheFirstBzRecordPutsTheRestInPaperDimensions) {
  const std::string scales = "hs" + [] {
    std::string s;
    for (int i = 0; i < 16; i++) s += " 100";
    return s;
  }() + "\n";
  // The foci lie 50 * sqrt(1 - 0.6 * 0.6) = 40 either side of x = 100, at 140 and 60. P, at 60
  // degrees, is at (125, 75.98), and its text stands 3 paper units further each way: 3 * 100 in
  // real size gives x = 425, and 3 in paper dimensions gives 128. The sum goes the other way, 100
  // in real size and 100 * 100 = 10000 on paper.
  const std::string ellipse = "ci 100 50 50 0 0 0.6 0\n";
  Scan scan;
  EXPECT_EQ(scan.units, Units::kRealSize);
  std::string out =
      ScanText(scan, "hq\n" + scales + "lg0\n" + ellipse + "bz\n" + ellipse + "bz 2\n" + ellipse);
  EXPECT_EQ(scan.units, Units::kPaper);
  const std::vector<std::string> real = {"ci 140.000000000000 50.000000000000 400.000000000000 \n",
                                         "ci 60.000000000000 50.000000000000 400.000000000000 \n",
                                         "ch 425.000000 375.980762 3 0 \"  L1 + L2 = 100.00 \n"};
  const std::vector<std::string> paper = {"ci 140.000000000000 50.000000000000 4.000000000000 \n",
                                          "ci 60.000000000000 50.000000000000 4.000000000000 \n",
                                          "ch 128.000000 78.980762 3 0 \"  L1 + L2 = 10000.00 \n"};
  std::vector<std::string> want = real;
  want.insert(want.end(), paper.begin(), paper.end());
  // The paper lines are expected twice, because the second "bz" finds the units already in paper
  // dimensions and changes nothing.
  want.insert(want.end(), paper.begin(), paper.end());
  EXPECT_EQ(SizedLines(out), want) << out;
  EXPECT_NE(out.find("bz\n"), std::string::npos) << "the bz records are still copied";
}

TEST(ScannerTest, DrawingScaleFollowsTheGroupInBothUnits) {
  // Group 1 has scale 250, group 2 scale 0 (no scale: marks as they are in
  // real size), and a group beyond f has none of the table's (scale 1).
  const std::string head = "hs 100 250 0\n";
  // Radius 10 with ratio 1 puts P at (5, 8.66) and makes the sum 20. Under scale 250 the text
  // moves by 3 * 250 = 750 to x = 755 in real size, while on paper the sum becomes 20 * 250 =
  // 5000. Scale 0 leaves the real-size offset at 3, giving x = 8, but still multiplies the paper
  // sum to 0. Group 1f is 31, outside the table.
  const std::string ellipses =
      "lg1\nci 0 0 10 0 0 1 0\nlg2\nci 0 0 10 0 0 1 0\n"
      "lg1f\nci 0 0 10 0 0 1 0\n";
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> sums;
  } cases[] = {
      {"real size",
       head + ellipses,
       {"ch 755.000000 758.660254 3 0 \"  L1 + L2 = 20.00 \n",
        "ch 8.000000 11.660254 3 0 \"  L1 + L2 = 20.00 \n",
        "ch 8.000000 11.660254 3 0 \"  L1 + L2 = 20.00 \n"}},
      {"paper",
       head + "bz\n" + ellipses,
       {"ch 8.000000 11.660254 3 0 \"  L1 + L2 = 5000.00 \n",
        "ch 8.000000 11.660254 3 0 \"  L1 + L2 = 0.00 \n",
        "ch 8.000000 11.660254 3 0 \"  L1 + L2 = 20.00 \n"}},
  };
  for (const Case& c : cases) {
    Scan scan;
    std::vector<std::string> sums;
    for (const std::string& line : SizedLines(ScanText(scan, c.input))) {
      // SizedLines also returns the circles round the foci; only the texts are compared here,
      // since one such line shows both the offset and the sum.
      if (line.compare(0, 3, "ch ") == 0) sums.push_back(line);
    }
    EXPECT_EQ(sums, c.sums) << c.name;
  }
}

}  // namespace

}  // namespace ellfoci
