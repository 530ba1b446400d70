/*
 * Checks the annotation of circle records at three depths: the pure calculations (drawing scale,
 * half-axes, foci and P), the reading of a record's values, and the exact text that comes out. The
 * text tests build a record, run QUENDALE over in-memory writers and compare or search the strings
 * it leaves, so a changed digit or trailing blank fails them. The circle count is handed in by
 * each test rather than kept by the helper, because the annotation carries its number and its
 * plain-circle flag from one record to the next. Most expected values go back to one ellipse,
 * centre (100, 50), half-axes 50 and 30, foci 40 from the centre.
 */
#include "annotate/annotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "annotate/settings.h"
#include "exchange/text_stream.h"

namespace ellfoci {

namespace {

// SK and EK keep the defaults of CircleRecord, which the level 2 report prints as 0.0. Passing
// kNoRatio as hp makes the record a plain circle instead of an ellipse.
CircleRecord Ellipse(double cx, double cy, double cr, double hp, double jk) {
  CircleRecord ci;
  ci.CX = cx;
  ci.CY = cy;
  ci.CR = cr;
  ci.HP = hp;
  ci.JK = jk;
  return ci;
}

// What the annotation of ci writes: the records and the level-2 report.
struct Annotated {
  // The two streams are kept apart so that a test can show that a diagnostic level adds to one
  // without touching the other.
  std::string records;
  std::string report;
};

// The count belongs to the caller: passing the same one again continues the numbering and keeps
// the plain-circle flag, while a fresh one starts a new run. With the default scale, lengths and
// marks both stay as they are.
Annotated Annotate(const CircleRecord& ci, CircleCount& count, const Settings& settings = {},
                   const DrawingScale& scale = {}) {
  Annotated a;
  TextWriter fpw = MemoryWriter(&a.records);
  TextWriter report = MemoryWriter(&a.report);
  QUENDALE(ci, scale, count, ScanContext{settings, fpw, report});
  return a;
}

TEST(AnnotationTest, WorkedExample) {
  CircleCount count;
  // With CR 50 and ratio 0.6 the half-axes are 50 and 30, so the foci lie sqrt(2500 - 900) = 40
  // either side of x = 100. P stands at the default 60 degrees: 100 + 50 * 0.5 = 125 and 50 + 30 *
  // 0.8660 = 75.98. L1 and L2 stand at the midpoints of their radii, for L1 (140 + 125) / 2 =
  // 132.5, and the sum text stands 3 right of and above P.
  Annotated a = Annotate(Ellipse(100, 50, 50, 0.6, 0), count);
  EXPECT_EQ(a.report, "") << "no report below level 2";
  EXPECT_EQ(a.records,
            "lc3 \n"
            "pn3 \n"
            "pt 140.000000000000 50.000000000000 \n"
            "pt 60.000000000000 50.000000000000 \n"
            "ci 140.000000000000 50.000000000000 4.000000000000 \n"
            "ci 60.000000000000 50.000000000000 4.000000000000 \n"
            "pt 125.000000000000 75.980762113533 \n"
            "lc1 \n"
            " 140.000000000000 50.000000000000 125.000000000000 75.980762113533 \n"
            " 125.000000000000 75.980762113533 60.000000000000 50.000000000000 \n"
            "cn2 \n"
            "ch 132.500000 62.990381 3 0 \"L1 \n"
            "ch 92.500000 62.990381 3 0 \"L2 \n"
            "ch 128.000000 78.980762 3 0 \"  L1 + L2 = 100.00 \n");
  EXPECT_EQ(count.iCi_cnt, 1);
  EXPECT_EQ(count.iNoEllipse, 0);
}

TEST(AnnotationTest, RotatedAndScaled) {
  Settings settings;
  // Three values unlike the defaults, so that each can be recognised where it lands: wLC1 in both
  // the "lc" and the "pn" record before the foci, wLC2 in the "lc" before the radii, wCN in the
  // "cn" before the labels, sign included.
  settings.wLC1 = 5;
  settings.wLC2 = 6;
  settings.wCN = -3;
  CircleCount count;
  std::string out =
      Annotate(Ellipse(100, 50, 50, 0.6, 90), count, settings, DrawingScaleOf(Units::kPaper, 2.0))
          .records;
  // cos(pi/2) is not exactly 0, so the foci's x carries a trace of it.
  EXPECT_NE(out.find("lc5 \npn5 \npt 100.000000000000 90.000000000000 \n"
                     "pt 100.000000000000 10.000000000000 \n"),
            std::string::npos)
      << out;
  // Turning P's offset (25, 25.98) by 90 degrees gives (-25.98, 25), hence (74.02, 75). The match
  // runs on into "lc6" to show that the second colour follows P directly.
  EXPECT_NE(out.find("pt 74.019237886467 75.000000000000 \nlc6 \n"), std::string::npos) << out;
  EXPECT_NE(out.find("cn-3 \n"), std::string::npos) << out;
  // The scale of 2 doubles only the printed sum, 2 * 50 * 2 = 200; the coordinates above stay
  // those of the drawing.
  EXPECT_NE(out.find("\"  L1 + L2 = 200.00 \n"), std::string::npos) << out;
}

// Comparing bit patterns lets a NaN match itself, which == never does, and tells -0.0 from 0.
// memcpy is the defined way to read a double's bytes as an integer.
uint64_t Bits(double v) {
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  return bits;
}

TEST(AnnotationTest, DrawingScaleOfTheUnits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The last two fields are the expected results: length multiplies the printed sum, marks the
  // size of the circles and the offset of the sum text. In every row at least one of them is 1,
  // since a unit scales either the lengths or the marks.
  struct Case {
    Units units;
    double group_scale;
    double length, marks;
  } cases[] = {
      // Paper dimensions: the length times the scale, whatever it is.
      {Units::kPaper, 100, 100, 1},
      {Units::kPaper, 0.5, 0.5, 1},
      {Units::kPaper, 0, 0, 1},
      {Units::kPaper, -5, -5, 1},
      {Units::kPaper, nan, nan, 1},
      {Units::kPaper, inf, inf, 1},
      // Real size: the marks times the scale where it is finite and above 0.
      {Units::kRealSize, 100, 1, 100},
      {Units::kRealSize, 0.5, 1, 0.5},
      {Units::kRealSize, 1, 1, 1},
      {Units::kRealSize, 0, 1, 1},
      {Units::kRealSize, -0.0, 1, 1},
      {Units::kRealSize, -5, 1, 1},
      {Units::kRealSize, nan, 1, 1},
      {Units::kRealSize, -nan, 1, 1},
      {Units::kRealSize, inf, 1, 1},
      {Units::kRealSize, -inf, 1, 1},
  };
  for (const Case& c : cases) {
    DrawingScale got = DrawingScaleOf(c.units, c.group_scale);
    // Used only in the failure message, as the enum has no printed form here.
    const char* units = c.units == Units::kPaper ? "paper" : "real size";
    EXPECT_EQ(Bits(got.length), Bits(c.length)) << units << " " << c.group_scale;
    EXPECT_EQ(Bits(got.marks), Bits(c.marks)) << units << " " << c.group_scale;
  }
}

// The three records the drawing scale changes, the focus circles and the
// sum text; every other record is the same in both units and at every
// scale.
TEST(AnnotationTest, TheSumIsTheRealLengthAndTheMarksKeepTheirSizeOnPaper) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The circle's radius is 4 times the marks factor and the sum text stands 3 times that factor
  // from P, while the printed number is twice the longer half-axis times the length factor. At
  // real size 1:100 this gives a radius of 400, a text at 125 + 300 = 425 and 75.98 + 300 =
  // 375.98, and a sum of 100. On paper at 1:100 the radius stays 4, the text stands at 128, and
  // the sum is 2 * 50 * 100 = 10000.
  struct Case {
    const char* name;
    Units units;
    double group_scale, cr, hp;
    const char* circle;  // the circle at F1
    const char* sum;     // the sum text
  } cases[] = {
      {"real size 1:100", Units::kRealSize, 100, 50, 0.6,
       "ci 140.000000000000 50.000000000000 400.000000000000 \n",
       "ch 425.000000 375.980762 3 0 \"  L1 + L2 = 100.00 \n"},
      {"paper 1:100", Units::kPaper, 100, 50, 0.6,
       "ci 140.000000000000 50.000000000000 4.000000000000 \n",
       "ch 128.000000 78.980762 3 0 \"  L1 + L2 = 10000.00 \n"},
      {"real size 2:1", Units::kRealSize, 0.5, 50, 0.6,
       "ci 140.000000000000 50.000000000000 2.000000000000 \n",
       "ch 126.500000 77.480762 3 0 \"  L1 + L2 = 100.00 \n"},
      {"paper 2:1", Units::kPaper, 0.5, 50, 0.6,
       "ci 140.000000000000 50.000000000000 4.000000000000 \n",
       "ch 128.000000 78.980762 3 0 \"  L1 + L2 = 50.00 \n"},
      {"real size, scale 0", Units::kRealSize, 0, 50, 0.6,
       "ci 140.000000000000 50.000000000000 4.000000000000 \n",
       "ch 128.000000 78.980762 3 0 \"  L1 + L2 = 100.00 \n"},
      {"real size, scale -5", Units::kRealSize, -5, 50, 0.6,
       "ci 140.000000000000 50.000000000000 4.000000000000 \n",
       "ch 128.000000 78.980762 3 0 \"  L1 + L2 = 100.00 \n"},
      {"real size, scale nan", Units::kRealSize, nan, 50, 0.6,
       "ci 140.000000000000 50.000000000000 4.000000000000 \n",
       "ch 128.000000 78.980762 3 0 \"  L1 + L2 = 100.00 \n"},
      {"real size, scale inf", Units::kRealSize, inf, 50, 0.6,
       "ci 140.000000000000 50.000000000000 4.000000000000 \n",
       "ch 128.000000 78.980762 3 0 \"  L1 + L2 = 100.00 \n"},
      {"paper, scale -5", Units::kPaper, -5, 50, 0.6,
       "ci 140.000000000000 50.000000000000 4.000000000000 \n",
       "ch 128.000000 78.980762 3 0 \"  L1 + L2 = -500.00 \n"},
      {"real size, ratio 1: foci at the centre", Units::kRealSize, 100, 50, 1,
       "ci 100.000000000000 50.000000000000 400.000000000000 \n",
       "ch 425.000000 393.301270 3 0 \"  L1 + L2 = 100.00 \n"},
      {"real size, ratio 5/3: the sum uses the longer half-axis", Units::kRealSize, 100, 30,
       5.0 / 3, "ci 100.000000000000 90.000000000000 400.000000000000 \n",
       "ch 415.000000 393.301270 3 0 \"  L1 + L2 = 100.00 \n"},
      {"paper, ratio 5/3", Units::kPaper, 100, 30, 5.0 / 3,
       "ci 100.000000000000 90.000000000000 4.000000000000 \n",
       "ch 118.000000 96.301270 3 0 \"  L1 + L2 = 10000.00 \n"},
  };
  for (const Case& c : cases) {
    CircleCount count;
    const CircleRecord ci = Ellipse(100, 50, c.cr, c.hp, 0);
    std::string out = Annotate(ci, count, {}, DrawingScaleOf(c.units, c.group_scale)).records;
    // The same ellipse at the default scale is the reference for the records that must not move.
    // Sharing the count is harmless, as its number does not appear in the records.
    std::string plain = Annotate(ci, count).records;
    EXPECT_NE(out.find(c.circle), std::string::npos) << c.name << "\n" << out;
    EXPECT_NE(out.find(c.sum), std::string::npos) << c.name << "\n" << out;
    // Apart from the two circles and the sum, the records of scale 1.
    auto without_sizes = [](const std::string& records) {
      // Collects the lines to compare, in their original order, so a swapped record would also
      // show as a difference.
      std::string kept;
      size_t pos = 0;
      while (pos < records.size()) {
        // One past the newline, so that each kept line carries its own ending and the next search
        // starts on a fresh record.
        size_t end = records.find('\n', pos) + 1;
        std::string line = records.substr(pos, end - pos);
        // The sum is recognised by its text and not by its "ch" tag, because the L1 and L2 labels
        // are "ch" records too and have to stay in the comparison.
        if (line.compare(0, 3, "ci ") != 0 && line.find("L1 + L2") == std::string::npos) {
          kept += line;
        }
        pos = end;
      }
      return kept;
    };
    EXPECT_EQ(without_sizes(out), without_sizes(plain)) << c.name;
  }
}

TEST(AnnotationTest, ScaleOneGivesTheSameBytesInBothUnits) {
  // An ordinary ellipse, a tiny turned one far from the origin, and one whose half-axes would
  // overflow a double when squared. The test asks only that both units agree byte for byte, not
  // what the digits are.
  const CircleRecord ellipses[] = {Ellipse(100, 50, 50, 0.6, 0), Ellipse(-3.7, 1e6, 1e-3, 0.2, 77),
                                   Ellipse(1e300, -1e300, 1e300, 5, 30)};
  for (const CircleRecord& ci : ellipses) {
    CircleCount count;
    EXPECT_EQ(Annotate(ci, count, {}, DrawingScaleOf(Units::kRealSize, 1)).records,
              Annotate(ci, count, {}, DrawingScaleOf(Units::kPaper, 1)).records)
        << ci.CX;
  }
}

// One count serves both calls. The plain circle sets iNoEllipse and leaves the records empty; the
// ellipse after it is annotated as usual and does not clear the flag. Both are counted, so iCi_cnt
// ends at 2.
TEST(AnnotationTest, PlainCircleWritesNothing) {
  CircleCount count;
  EXPECT_EQ(Annotate(Ellipse(1, 2, 3, kNoRatio, 0), count).records, "");
  EXPECT_EQ(count.iNoEllipse, 1);
  EXPECT_NE(Annotate(Ellipse(1, 2, 3, 0.5, 0), count).records, "");
  EXPECT_EQ(count.iNoEllipse, 1) << "the flag stays once set";
  EXPECT_EQ(count.iCi_cnt, 2);
}

TEST(AnnotationTest, OnlyTheRatioIsResetBeforeEachRecord) {
  // A second record that gives fewer values inherits the rest from the first. After " 1 2 3" the
  // angles 10 and 20 and the axis angle 30 remain, but HP is kNoRatio again; otherwise the earlier
  // 0.6 would turn a plain circle into an ellipse.
  struct Case {
    const char* name;
    const char* values;  // of the second record, after "ci 100 50 50 10 20 0.6 30"
    double CX, CY, CR, SK, EK, HP, JK;
  } cases[] = {
      {"all seven", " 1 2 3 4 5 0.5 6", 1, 2, 3, 4, 5, 0.5, 6},
      {"six: the axis angle stays", " 1 2 3 4 5 0.5", 1, 2, 3, 4, 5, 0.5, 30},
      {"three: a plain circle", " 1 2 3", 1, 2, 3, 10, 20, kNoRatio, 30},
      {"none", "", 100, 50, 50, 10, 20, kNoRatio, 30},
      {"stops at an unreadable value", " 1 x 3 4 5 0.5 6", 1, 50, 50, 10, 20, kNoRatio, 30},
  };
  for (const Case& c : cases) {
    // Both reads go into the same record, as in a scan, so that whatever the second one leaves
    // alone still holds the first one's value.
    CircleRecord ci;
    ReadCircleRecord(ci, " 100 50 50 10 20 0.6 30");
    ReadCircleRecord(ci, c.values);
    const double got[] = {ci.CX, ci.CY, ci.CR, ci.SK, ci.EK, ci.HP, ci.JK};
    const double want[] = {c.CX, c.CY, c.CR, c.SK, c.EK, c.HP, c.JK};
    for (int i = 0; i < 7; i++) EXPECT_EQ(got[i], want[i]) << c.name << ": field " << i;
  }
}

TEST(AnnotationTest, Axes) {
  // a is the longer half-axis, b the shorter and f the distance from centre to focus. For |hp| up
  // to 1, a is cr and b is hp * cr with its sign kept, so -0.6 gives -30. Above 1 the two change
  // places, across becomes true and the sign no longer reaches b: 30 with -5/3 gives a = 50, b =
  // 30. Exactly 1 counts as not across.
  struct Case {
    double cr, hp;
    double a, b, f;
    bool across;
  } cases[] = {
      {50, 0.6, 50, 30, 40, false},    {50, -0.6, 50, -30, 40, false},
      {50, 1, 50, 50, 0, false},       {50, 0, 50, 0, 50, false},
      {30, 5.0 / 3, 50, 30, 40, true}, {30, -5.0 / 3, 50, 30, 40, true},
  };
  for (const Case& c : cases) {
    EllipseAxes e = AxesOf(c.cr, c.hp);
    EXPECT_DOUBLE_EQ(e.a, c.a) << c.hp;
    EXPECT_DOUBLE_EQ(e.b, c.b) << c.hp;
    // A plain tolerance, because f comes from a root of a difference of squares, and 5.0 / 3 is
    // already rounded before it gets there.
    EXPECT_NEAR(e.f, c.f, 1e-12) << c.hp;
    EXPECT_EQ(e.across, c.across) << c.hp;
  }
}

TEST(AnnotationTest, Figure) {
  // Centre (100, 50). Along the axis angle the foci sit at +-f on the axis;
  // with |hp| > 1 the major axis lies across it.
  struct Case {
    // The row "ratio -5/3 at 90 degrees" shows all the rules at once. In the ellipse's own axes P
    // is (30 * 0.5, -50 * 0.8660) = (15, -43.30); turned by 90 degrees that is (43.30, 15), hence
    // (143.30, 65). F1 is (0, 40) before the turn and (-40, 0) after it, hence (60, 50). The sum
    // is 2 * 50 * 0.5 = 50.
    const char* name;
    double cr, hp, jk, scale;
    double f1x, f1y, f2x, f2y, px, py, sum;
  } cases[] = {
      {"worked example", 50, 0.6, 0, 1, 140, 50, 60, 50, 125, 75.980762113533, 100},
      {"turned by 90 degrees, scale 2", 50, 0.6, 90, 2, 100, 90, 100, 10, 74.019237886467, 75, 200},
      {"circle: both foci at the centre", 50, 1, 0, 1, 100, 50, 100, 50, 125, 93.301270189222, 100},
      {"ratio 0: foci at the ends of the axis", 50, 0, 0, 1, 150, 50, 50, 50, 125, 50, 100},
      {"negative ratio: P across the axis", 50, -0.6, 0, 1, 140, 50, 60, 50, 125, 24.019237886467,
       100},
      {"ratio 5/3: foci across the axis", 30, 5.0 / 3, 0, 1, 100, 90, 100, 10, 115, 93.301270189222,
       100},
      {"ratio -5/3 at 90 degrees", 30, -5.0 / 3, 90, 0.5, 60, 50, 140, 50, 143.301270189222, 65,
       50},
      // Radians just below and above 1.6e6, where the sine and cosine start
      // to reduce with the bits of 2/pi, and far beyond; worked out apart
      // with sines and cosines to 4000 bits.
      {"91673247 degrees", 50, 0.6, 91673247, 1, 133.546822717791, 28.214438599359, 66.453177282209,
       71.785561400641, 135.116901405115, 58.173324641994, 100},
      {"91673248 degrees", 50, 0.6, 91673248, 1, 133.921923843366, 28.803229426045, 66.078076156634,
       71.196770573955, 134.968908748530, 58.784954236475, 100},
      {"1e10 degrees", 50, 0.6, 1e10, 1, 106.945926381805, 10.607689751697, 93.054073618195,
       89.392310248303, 129.927260030219, 29.891317619405, 100},
      {"1e22 degrees", 50, 0.6, 1e22, 1, 60.017700689260, 48.810150502629, 139.982299310740,
       51.189849497371, 75.783892849340, 23.287078885533, 100},
      {"1e300 degrees, ratio 5/3", 30, 5.0 / 3, 1e300, 1, 60.070222266745, 47.630854547975,
       139.929777733255, 52.369145452025, 55.886318099909, 62.408991466578, 100},
      {"-1e300 degrees", 50, 0.6, -1e300, 1, 97.630854547975, 10.070222266745, 102.369145452025,
       89.929777733255, 124.454435505833, 23.505083806680, 100},
  };
  for (const Case& c : cases) {
    // The position of P is passed as the sine and cosine of 60 degrees, apart from the record's
    // own axis angle, so one pair serves every row.
    FocusFigure g = FigureOf(Ellipse(100, 50, c.cr, c.hp, c.jk),
                             DrawingScaleOf(Units::kPaper, c.scale), SineCosineOfDegrees(60));
    const double got[] = {g.f1x, g.f1y, g.f2x, g.f2y, g.px, g.py, g.sum};
    const double want[] = {c.f1x, c.f1y, c.f2x, c.f2y, c.px, c.py, c.sum};
    const char* names[] = {"F1 x", "F1 y", "F2 x", "F2 y", "P x", "P y", "sum"};
    // The table gives at most 12 decimals, so the tolerance has to be wider than its last digit.
    for (int i = 0; i < 7; i++) EXPECT_NEAR(got[i], want[i], 1e-9) << c.name << ": " << names[i];
  }
}

// What holds for every figure of the ellipse centred at (-12.5, 40) with CR
// 25, drawn in paper dimensions at scale 1.5.
void CheckFigure(const FocusFigure& g, double hp, double jk) {
  // The distances are in drawing units while the sum has been multiplied by the scale of 1.5, so
  // it is divided back first. With ratio 0.6 the sum is 2 * 25 * 1.5 = 75, and the two radii add
  // up to 50.
  double l1 = std::hypot(g.px - g.f1x, g.py - g.f1y);
  double l2 = std::hypot(g.px - g.f2x, g.py - g.f2y);
  EXPECT_NEAR(l1 + l2, g.sum / 1.5, 1e-9) << "hp " << hp << " jk " << jk;
  // P lies on the ellipse: in its own axes, (x/CR)^2 + (y/(|hp| CR))^2 = 1.
  double t = jk * PAI / 180;
  // Moves the centre (-12.5, 40) to the origin; the line after it turns by -t, which leaves u
  // along the axis angle and v across it.
  double dx = g.px + 12.5, dy = g.py - 40;
  double u = dx * cos(t) + dy * sin(t), v = -dx * sin(t) + dy * cos(t);
  // At ratio 0 the ellipse collapses to a segment and the second term would divide by zero. The
  // focal sum above still covers that case.
  if (hp != 0) {
    EXPECT_NEAR(u * u / (25.0 * 25) + v * v / (hp * hp * 625), 1.0, 1e-9)
        << "hp " << hp << " jk " << jk;
  }
  // The foci lie on the major axis, symmetric about the centre.
  EXPECT_NEAR(g.f1x + g.f2x, -25, 1e-9) << "hp " << hp << " jk " << jk;
  // Twice the centre's y, just as the x coordinates add up to 2 * -12.5 = -25.
  EXPECT_NEAR(g.f1y + g.f2y, 80, 1e-9) << "hp " << hp << " jk " << jk;
}

TEST(AnnotationTest, FocalRadiiAddUpToTheSum) {
  // Covers both signs, the flat case 0, the circle at 1 and -1, and values just either side of 1,
  // where the major axis changes from along the axis angle to across it.
  const double ratios[] = {0, 0.1, 0.5, 0.6, 0.99, 1, -0.3, -1, 1.01, 1.5, 2, 7.5, -1.2, -4};
  const double angles[] = {0, 17, 30, 45, 90, 135, 180, 233.3, -60, 359};
  // Includes a negative angle and ten full turns, for which P must still lie on the ellipse.
  const int p_angles[] = {60, 0, 1, 45, 100, 181, -30, 3600};
  for (double hp : ratios) {
    for (double jk : angles) {
      for (int p : p_angles) {
        FocusFigure g = FigureOf(Ellipse(-12.5, 40, 25, hp, jk), DrawingScaleOf(Units::kPaper, 1.5),
                                 SineCosineOfDegrees(p));
        CheckFigure(g, hp, jk);
      }
    }
  }
}

// P at other eccentric angles: the point (CR cos t, HP CR sin t) of the
// ellipse, exact where the sine and cosine are; the radii and labels follow
// it, and the sum stays the major axis.
TEST(AnnotationTest, EccentricAngleMovesP) {
  // At 30 degrees P is (100 + 50 * 0.8660, 50 + 30 * 0.5) = (143.30, 65), so L1 stands halfway to
  // F1 (140, 50), at (141.65, 57.5), and the sum at (146.30, 68). The row for 720 repeats the one
  // for 0, as full turns change nothing.
  struct Case {
    int degrees;
    const char* p;    // P
    const char* l1;   // the midpoint of F1-P, where "L1" stands
    const char* sum;  // 3 right of and above P
  } cases[] = {
      {0, "150.000000000000 50.000000000000", "145.000000 50.000000", "153.000000 53.000000"},
      {30, "143.301270189222 65.000000000000", "141.650635 57.500000", "146.301270 68.000000"},
      {90, "100.000000000000 80.000000000000", "120.000000 65.000000", "103.000000 83.000000"},
      {135, "64.644660940673 71.213203435596", "102.322330 60.606602", "67.644661 74.213203"},
      {180, "50.000000000000 50.000000000000", "95.000000 50.000000", "53.000000 53.000000"},
      {270, "100.000000000000 20.000000000000", "120.000000 35.000000", "103.000000 23.000000"},
      {-45, "135.355339059327 28.786796564404", "137.677670 39.393398", "138.355339 31.786797"},
      {720, "150.000000000000 50.000000000000", "145.000000 50.000000", "153.000000 53.000000"},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.eccentric_angle = c.degrees;
    CircleCount count;
    std::string out = Annotate(Ellipse(100, 50, 50, 0.6, 0), count, settings).records;
    const std::string p = c.p;
    // Anchored between the end of the second focus circle and the "lc1" record, so that only P's
    // own point record can match and not one of the line ends below.
    EXPECT_NE(out.find("4.000000000000 \npt " + p + " \nlc1 \n"), std::string::npos)
        << c.degrees << "\n"
        << out;
    // P appears twice, as the end of the line from F1 and the start of the line to F2, and both
    // must be the same text.
    EXPECT_NE(out.find(" 140.000000000000 50.000000000000 " + p + " \n " + p +
                       " 60.000000000000 50.000000000000 \n"),
              std::string::npos)
        << c.degrees << "\n"
        << out;
    EXPECT_NE(out.find("ch " + std::string(c.l1) + " 3 0 \"L1 \n"), std::string::npos)
        << c.degrees << "\n"
        << out;
    EXPECT_NE(out.find("ch " + std::string(c.sum) + " 3 0 \"  L1 + L2 = 100.00 \n"),
              std::string::npos)
        << c.degrees << "\n"
        << out;
  }
  // 60 is the default, so setting it explicitly must give the same bytes as settings left alone.
  Settings sixty;
  sixty.eccentric_angle = 60;
  CircleCount count;
  EXPECT_EQ(Annotate(Ellipse(100, 50, 50, 0.6, 0), count, sixty).records,
            Annotate(Ellipse(100, 50, 50, 0.6, 0), count).records);
}

TEST(AnnotationTest, LevelTwoReport) {
  Settings level2;
  level2.isTest = 2;
  CircleCount count;
  // Ellipse first, then plain circle, on one count: this gives the numbers <1> and <2> in the
  // headings.
  Annotated ellipse = Annotate(Ellipse(100, 50, 50, 0.6, 0), count, level2);
  Annotated circle = Annotate(Ellipse(100, 50, 50, kNoRatio, 0), count, level2);
  // The plain circle's report stops after the iNoEllipse line, which still reads 0 because it
  // shows the flag before this record sets it. HP=-2.0 there is kNoRatio. (hx,hy) is P in the
  // ellipse's own axes from the centre, (25, 25.98), rounded to one decimal.
  EXPECT_EQ(ellipse.report + circle.report,
            "# Ci QUENDALE()---<1>-------------------------------- \n"
            "# Ellipse  CX=100.0  CY=50.0  CR=50.0 SK=0.0 EK=0.0 HP=0.6 JK=0.0\n"
            "#  iNoEllipse= 0  --- if(1) not Ellipse \n"
            "# Ellipse  ChoHen(a=50.0)  TanPen(b=30.0)  ShoTen(f=40.0) \n"
            "# Ellipse  (hx,hy) = (25.0 , 26.0)\n"
            "# Ci QUENDALE()---<2>-------------------------------- \n"
            "# Ellipse  CX=100.0  CY=50.0  CR=50.0 SK=0.0 EK=0.0 HP=-2.0 JK=0.0\n"
            "#  iNoEllipse= 0  --- if(1) not Ellipse \n");
  EXPECT_EQ(ellipse.records, Annotate(Ellipse(100, 50, 50, 0.6, 0), count).records)
      << "the report changes nothing in the records";
}

TEST(AnnotationTest, LevelTwoReportOfTheAxesWhenTheRatioIsAboveOne) {
  // The major half-axis is |HP| * CR, across the axis angle; the minor is CR.
  struct Case {
    // For CR 20 and ratio 2 the half-axes are 40 and 20, so f is sqrt(1600 - 400) = 34.64. With
    // -2.5 the report shows a = 50 and a positive b = 20. The 0.6 row is the ordinary case, where
    // CR itself is the longer one.
    double cr, hp;
    const char* axes;
  } cases[] = {
      {20, 2, "ChoHen(a=40.0)  TanPen(b=20.0)  ShoTen(f=34.6)"},
      {20, -2.5, "ChoHen(a=50.0)  TanPen(b=20.0)  ShoTen(f=45.8)"},
      {30, 5.0 / 3, "ChoHen(a=50.0)  TanPen(b=30.0)  ShoTen(f=40.0)"},
      {50, 0.6, "ChoHen(a=50.0)  TanPen(b=30.0)  ShoTen(f=40.0)"},
  };
  Settings level2;
  level2.isTest = 2;
  for (const Case& c : cases) {
    // The half-axes do not depend on the axis angle, so both angles must report the same line.
    for (double jk : {0.0, 30.0}) {
      CircleCount count;
      std::string report = Annotate(Ellipse(100, 50, c.cr, c.hp, jk), count, level2).report;
      EXPECT_NE(report.find(std::string("\n# Ellipse  ") + c.axes + " \n"), std::string::npos)
          << "hp " << c.hp << " jk " << jk << "\n"
          << report;
    }
  }
}

TEST(AnnotationTest, LevelTwoReportSpellsNaNAlikeOnEveryBuild) {
  Settings level2;
  level2.isTest = 2;
  CircleCount count;
  // Negating the quiet NaN sets its sign bit, which the report has to show as "-nan". C leaves the
  // exact spelling of a NaN to the library, so the fixed text here pins it down.
  std::string report =
      Annotate(Ellipse(-std::numeric_limits<double>::quiet_NaN(), 50, 50, 0.6, 0), count, level2)
          .report;
  EXPECT_NE(report.find("# Ellipse  CX=-nan  CY=50.0  CR=50.0 SK=0.0"), std::string::npos)
      << report;
  // Only the centre's x is NaN. (hx,hy) is measured from the centre, so it stays readable.
  EXPECT_NE(report.find("(hx,hy) = (25.0 , 26.0)"), std::string::npos) << report;
}

}  // namespace

}  // namespace ellfoci
