/*
 * Checks the picture in parts and as a whole: the extent of shapes, the estimated room of a text,
 * the layout's sizes and the finished SVG string. Drawings are written as record text and read
 * through DrawingFromText, so a change in record reading can show up here too. The after drawing
 * comes from running the command in memory on the worked example, which ties these numbers to its
 * real output. The SVG is checked by searching for fragments, so attribute order and number
 * formatting matter.
 */
#include "preview/preview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "annotate/run_output.h"
#include "annotate/settings.h"
#include "preview/palette.h"

namespace ellfoci {

namespace {

// The worked example's ellipse.
const char kBefore[] = "ci 100 50 50 0 0 0.6 0\n";
// What the command writes for it, from the command itself.
std::string After() { return ProcessInMemory(Settings{}, kBefore, 1).output; }

// The ellipse has half-axes 50 and 50 * 0.6 = 30 round (100, 50), hence 50..150 by 20..80. Its
// foci lie sqrt(2500 - 900) = 40 from the centre, at x 60 and 140, so the rings span 56..144.
TEST(PreviewTest, ShapesBoxOfTheWorkedExample) {
  Drawing before = DrawingFromText(kBefore);
  Box b = ShapesBox(before);
  EXPECT_EQ(b.x0, 50);
  EXPECT_EQ(b.y0, 20);
  EXPECT_EQ(b.x1, 150);
  EXPECT_EQ(b.y1, 80);
  Drawing after = DrawingFromText(After());
  b = ShapesBox(after);
  // The focus rings reach 4 beyond the foci; the sum text starts at y 78.98.
  EXPECT_EQ(b.x0, 56);
  EXPECT_EQ(b.y0, 46);
  EXPECT_EQ(b.x1, 144);
  EXPECT_EQ(b.y1, 78.980762);
}

// At size 10, "ab" is 2 * 6 = 12 wide. Turned upwards from (5, 5), its top faces negative x, so x
// runs from 5 - 10 to 5 + 2.5 and y from 5 to 17. The kanji takes three UTF-8 bytes but counts as
// one character: 10 + 6 = 16.
TEST(PreviewTest, TextBoxes) {
  struct Case {
    const char* name;
    Shape text;
    double x0, y0, x1, y1;
  } cases[] = {
      {"along x", {ShapeKind::kText, 1, {0, 0}, {3, 0}, {}, "ab"}, 0, -2.5, 12, 10},
      {"upwards", {ShapeKind::kText, 1, {5, 5}, {0, 1}, {}, "ab"}, -5, 5, 7.5, 17},
      {"full width", {ShapeKind::kText, 1, {0, 0}, {1, 0}, {}, "\xe6\x97\xa5x"}, 0, -2.5, 16, 10},
  };
  for (const Case& c : cases) {
    Box b = TextBox(c.text, 10);
    EXPECT_NEAR(b.x0, c.x0, 1e-12) << c.name;
    EXPECT_NEAR(b.y0, c.y0, 1e-12) << c.name;
    EXPECT_NEAR(b.x1, c.x1, 1e-12) << c.name;
    EXPECT_NEAR(b.y1, c.y1, 1e-12) << c.name;
  }
}

TEST(PreviewTest, LayoutScalesWithTheDrawing) {
  // The same drawing in four units: every size is in proportion.
  Layout base = LayoutFor(DrawingFromText(" 0 0 600 400\nch 10 10 3 0 \"x\n"), nullptr);
  struct Case {
    const char* drawing;
    double scale;
    int decimals;
  } cases[] = {
      {" 0 0 0.6 0.4\nch 0.01 0.01 3 0 \"x\n", 0.001, 6},
      {" 0 0 600 400\nch 10 10 3 0 \"x\n", 1, 3},
      {" 0 0 6000 4000\nch 100 100 3 0 \"x\n", 10, 2},
      {" 0 0 600000 400000\nch 10000 10000 3 0 \"x\n", 1000, 0},
  };
  // The tolerance grows with the scale, which holds tiny and huge drawings to the same relative
  // precision.
  for (const Case& c : cases) {
    Layout l = LayoutFor(DrawingFromText(c.drawing), nullptr);
    EXPECT_NEAR(l.stroke, base.stroke * c.scale, 1e-9 * c.scale) << c.drawing;
    EXPECT_NEAR(l.dot, base.dot * c.scale, 1e-9 * c.scale) << c.drawing;
    EXPECT_NEAR(l.font, base.font * c.scale, 1e-9 * c.scale) << c.drawing;
    EXPECT_NEAR(l.view.x0, base.view.x0 * c.scale, 1e-9 * c.scale) << c.drawing;
    EXPECT_NEAR(l.view.y1, base.view.y1 * c.scale, 1e-9 * c.scale) << c.drawing;
    EXPECT_EQ(l.decimals, c.decimals) << c.drawing;
  }
  EXPECT_GT(base.font, base.stroke);
  // The margin leaves room round the drawing.
  EXPECT_LT(base.view.x0, 0);
  EXPECT_LT(base.view.y0, 0);
  EXPECT_GT(base.view.x1, 600);
  EXPECT_GT(base.view.y1, 400);
}

TEST(PreviewTest, ViewBoxIsTurnedOver) {
  // Extent 0..100 by 0..50, margin 4: in the SVG, y runs from -54 to 4.
  std::string svg = PreviewSvg(DrawingFromText(" 0 0 100 50\n"), nullptr);
  // The height follows from the width of 1000 and the view's shape: 1000 * 58 / 108 = 537.04,
  // rounded to 537.
  EXPECT_NE(svg.find("viewBox=\"-4 -54 108 58\" width=\"1000\" height=\"537\""), std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<line x1=\"0\" y1=\"0\" x2=\"100\" y2=\"-50\""), std::string::npos) << svg;
}

TEST(PreviewTest, TextsWidenTheView) {
  // A long text right of the drawing must stay inside the picture.
  Layout l =
      LayoutFor(DrawingFromText(" 0 0 100 100\nch 100 50 3 0 \"a long text here\n"), nullptr);
  // The text has 16 characters of 0.6 font each and starts at x 100; the strict comparison also
  // demands some margin after it.
  EXPECT_GT(l.view.x1, 100 + 16 * 0.6 * l.font);
}

TEST(PreviewTest, BeforeInGreyAfterInColour) {
  Drawing before = DrawingFromText("lc2\n" + std::string(kBefore));
  Drawing after = DrawingFromText(After());
  std::string svg = PreviewSvg(before, &after);
  size_t b = svg.find("<g id=\"before\">");
  size_t a = svg.find("<g id=\"after\">");
  // Both layers must exist before the string is cut, since substr throws when it starts at npos.
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(b, a);
  std::string before_part = svg.substr(b, a - b);
  std::string after_part = svg.substr(a);
  // The ellipse, whatever its colour record says, is grey.
  EXPECT_NE(before_part.find(std::string("rx=\"50\" ry=\"30\" stroke=\"") + kBeforeColor),
            std::string::npos)
      << before_part;
  // The marked point is (100 + 50 cos 60°, 50 + 30 sin 60°) = (125, 75.981), with y negated in the
  // SVG. It lies 30 from the focus at x 140 and 70 from the one at x 60, which gives the sum
  // 100.00 in the text.
  struct Case {
    const char* element;
    int color;
  } cases[] = {
      {"<circle cx=\"140\" cy=\"-50\" r=\"4\" stroke=\"", 3},
      {"<circle cx=\"125\" cy=\"-75.981\" r=\"0.3\" fill=\"", 3},
      {"<line x1=\"140\" y1=\"-50\" x2=\"125\" y2=\"-75.981\" stroke=\"", 1},
      {"<text x=\"128\" y=\"-78.981\" fill=\"", 1},
  };
  for (const Case& c : cases) {
    EXPECT_NE(after_part.find(std::string(c.element) + PaletteColor(c.color)), std::string::npos)
        << c.element << "\n"
        << after_part;
  }
  EXPECT_NE(after_part.find(">  L1 + L2 = 100.00</text>"), std::string::npos) << after_part;
}

TEST(PreviewTest, BeforeAloneHasNoAfterLayer) {
  std::string svg = PreviewSvg(DrawingFromText(kBefore), nullptr);
  EXPECT_NE(svg.find("<g id=\"before\">"), std::string::npos);
  EXPECT_EQ(svg.find("<g id=\"after\">"), std::string::npos);
}

// The empty square gets a margin of 4 on each side, hence 108. A single point has no size to take
// a fraction of; its margin is 0.04, what a side of 1 would give.
TEST(PreviewTest, EmptyAndSinglePointPictures) {
  struct Case {
    const char* drawing;
    const char* view_box;
  } cases[] = {
      {"", "viewBox=\"-4 -104 108 108\""},
      {"# nothing to draw\nhq\n", "viewBox=\"-4 -104 108 108\""},
      {"pt 5 7\n", "viewBox=\"4.96 -7.04 0.08 0.08\""},
  };
  for (const Case& c : cases) {
    std::string svg = PreviewSvg(DrawingFromText(c.drawing), nullptr);
    EXPECT_NE(svg.find(c.view_box), std::string::npos) << c.drawing << "\n" << svg;
  }
}

// Numbers outside 1 to 9 fall back to colour 1. They do reach the palette, because ReadRecord
// accepts colour records such as "lc10" and "lc-3".
TEST(PreviewTest, PaletteColours) {
  struct Case {
    int n;
    const char* color;
  } cases[] = {
      {1, "#1a1a1a"},  {2, "#d62728"},  {3, "#1e9e3c"},  {4, "#1f5fd6"}, {5, "#e08a00"},
      {6, "#c21fc2"},  {7, "#0aa3b5"},  {8, "#7f7f7f"},  {9, "#8c4a1c"}, {0, "#1a1a1a"},
      {10, "#1a1a1a"}, {20, "#1a1a1a"}, {-3, "#1a1a1a"},
  };
  for (const Case& c : cases) EXPECT_STREQ(PaletteColor(c.n), c.color) << c.n;
}

}  // namespace

}  // namespace ellfoci
