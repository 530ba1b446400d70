/*
 * Pins the exact text written for numbers, escaped strings and whole shape elements. Each test but
 * the last runs a table of inputs through one function and compares complete strings, so attribute
 * order, spacing and the closing newline count as well as the values. Small builders fill in a
 * Shape of one kind, leaving its other fields at their defaults, and ShapeElement turns it into
 * SVG. Expected y values have the opposite sign to the inputs.
 */
#include "preview/svg_elements.h"

#include <gtest/gtest.h>

#include <string>

namespace ellfoci {

namespace {

// The rows cover both sides of the trimming: 2 at 3 decimals loses its zeros and point, while 100
// and 1e15 at 0 decimals keep every zero.
TEST(SvgElementsTest, Numbers) {
  struct Case {
    double v;
    int decimals;
    const char* text;
  } cases[] = {
      {1.5, 3, "1.5"},
      {2, 3, "2"},
      {-0.0001, 3, "0"},
      {-0.0, 2, "0"},
      {123.4567, 2, "123.46"},
      {100, 0, "100"},
      {-2.5, 1, "-2.5"},
      {0.1, 0, "0"},
      {75.980762113533, 4, "75.9808"},
      {1e15, 0, "1000000000000000"},
      {-40, 3, "-40"},
  };
  for (const Case& c : cases) EXPECT_EQ(SvgNumber(c.v, c.decimals), c.text) << c.v;
}

// The row with the control bytes passes an explicit length of 3, because a NUL inside a plain
// literal would end the string early. The percent signs must come through unchanged, and so must
// the three UTF-8 bytes, all above 0x7f.
TEST(SvgElementsTest, XmlEscaping) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"<a & 'b'>\"", "&lt;a &amp; &apos;b&apos;&gt;&quot;"},   {"%s%n%d", "%s%n%d"},
      {"</text><script>", "&lt;/text&gt;&lt;script&gt;"},       {"tab\tkept", "tab\tkept"},
      {std::string("\x01\0x", 3), "\xef\xbf\xbd\xef\xbf\xbdx"}, {"\xe6\x97\xa5", "\xe6\x97\xa5"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlEscaped(c.in), c.out) << c.in;
}

// Callers brace-initialise the Curve, so the rows below depend on the order of its fields.
Shape CurveShape(Curve c) {
  Shape s;
  s.kind = ShapeKind::kCurve;
  s.curve = c;
  return s;
}

Shape LineShape(double x1, double y1, double x2, double y2) {
  Shape s;
  s.kind = ShapeKind::kLine;
  s.a = Point{x1, y1};
  s.b = Point{x2, y2};
  return s;
}

// dx and dy give the direction of the writing, not an end point, so (0, 5) and (0, 1) stand for
// the same upward text.
Shape TextShape(double x, double y, double dx, double dy, const char* text) {
  Shape s;
  s.kind = ShapeKind::kText;
  s.a = Point{x, y};
  s.b = Point{dx, dy};
  s.text = text;
  return s;
}

Shape PointShape(double x, double y) {
  Shape s;
  s.kind = ShapeKind::kPoint;
  s.a = Point{x, y};
  return s;
}

// Start and end angles that are equal, such as 0 and 0, stand for a full curve. From 270 to 90 the
// sweep passes through 0 and is 180, so one segment is expected, while 0 to 270 needs two. With a
// ratio of -0.5 the arc from 0 to 90 ends at (0, -10) in the drawing, written "0 10", and its
// direction flag becomes 1.
TEST(SvgElementsTest, ShapesWithYTurnedOver) {
  Layout layout;
  layout.decimals = 3;
  // Differs from the default of 1, so the point row shows that the radius is taken from the
  // layout.
  layout.dot = 0.25;
  struct Case {
    const char* name;
    Shape shape;
    const char* element;
  } cases[] = {
      {"line", LineShape(0, 10, 20, -30),
       "<line x1=\"0\" y1=\"-10\" x2=\"20\" y2=\"30\" stroke=\"#123456\"/>\n"},
      {"point", PointShape(300, 200),
       "<circle cx=\"300\" cy=\"-200\" r=\"0.25\" fill=\"#123456\"/>\n"},
      {"circle", CurveShape({500, 100, 12, 1, 0, 0, 0}),
       "<circle cx=\"500\" cy=\"-100\" r=\"12\" stroke=\"#123456\"/>\n"},
      {"circle of negative radius and ratio", CurveShape({5, 6, -2, -1, 70, 0, 0}),
       "<circle cx=\"5\" cy=\"-6\" r=\"2\" stroke=\"#123456\"/>\n"},
      {"level ellipse", CurveShape({100, 50, 50, 0.6, 0, 0, 0}),
       "<ellipse cx=\"100\" cy=\"-50\" rx=\"50\" ry=\"30\" stroke=\"#123456\"/>\n"},
      {"ellipse at 30 degrees", CurveShape({300, 100, 40, 0.75, 30, 0, 0}),
       "<ellipse cx=\"300\" cy=\"-100\" rx=\"40\" ry=\"30\" transform=\"rotate(-30 300 -100)\" "
       "stroke=\"#123456\"/>\n"},
      {"ellipse at 200 degrees", CurveShape({0, 0, 4, 0.5, 200, 0, 0}),
       "<ellipse cx=\"0\" cy=\"0\" rx=\"4\" ry=\"2\" transform=\"rotate(160 0 0)\" "
       "stroke=\"#123456\"/>\n"},
      {"wider across its axis", CurveShape({0, 0, 10, 2, 90, 0, 0}),
       "<ellipse cx=\"0\" cy=\"0\" rx=\"10\" ry=\"20\" transform=\"rotate(-90 0 0)\" "
       "stroke=\"#123456\"/>\n"},
      {"quarter arc", CurveShape({0, 0, 10, 1, 0, 0, 90}),
       "<path d=\"M 10 0 A 10 10 0 0 0 0 -10\" stroke=\"#123456\"/>\n"},
      {"arc wrapping through 0", CurveShape({0, 0, 10, 1, 0, 270, 90}),
       "<path d=\"M 0 10 A 10 10 0 0 0 0 -10\" stroke=\"#123456\"/>\n"},
      {"three quarters in two halves", CurveShape({0, 0, 10, 1, 0, 0, 270}),
       "<path d=\"M 10 0 A 10 10 0 0 0 -7.071 -7.071 A 10 10 0 0 0 0 10\" "
       "stroke=\"#123456\"/>\n"},
      {"arc of an upright ellipse", CurveShape({0, 0, 20, 0.5, 90, 0, 90}),
       "<path d=\"M 0 -20 A 20 10 -90 0 0 -10 0\" stroke=\"#123456\"/>\n"},
      {"mirrored arc runs the other way", CurveShape({0, 0, 20, -0.5, 0, 0, 90}),
       "<path d=\"M 20 0 A 20 10 0 0 1 0 10\" stroke=\"#123456\"/>\n"},
      {"text", TextShape(1, 2, 3, 0, "L1 & <x>"),
       "<text x=\"1\" y=\"-2\" fill=\"#123456\" xml:space=\"preserve\">L1 &amp; "
       "&lt;x&gt;</text>\n"},
      {"text upwards", TextShape(1, 2, 0, 5, "up"),
       "<text x=\"1\" y=\"-2\" transform=\"rotate(-90 1 -2)\" fill=\"#123456\" "
       "xml:space=\"preserve\">up</text>\n"},
      {"text at 45 degrees down", TextShape(0, 0, 1, -1, "  a"),
       "<text x=\"0\" y=\"0\" transform=\"rotate(45 0 0)\" fill=\"#123456\" "
       "xml:space=\"preserve\">  a</text>\n"},
  };
  for (const Case& c : cases) {
    // The row's name is printed on failure, as the elements alone do not tell which case broke.
    EXPECT_EQ(ShapeElement(c.shape, "#123456", layout), c.element) << c.name;
  }
}

// At 1 decimal 0.123 becomes 0.1 and 1.06 rounds up to 1.1, so the setting must reach the
// coordinates; the default of 3 would keep both in full.
TEST(SvgElementsTest, DecimalsFollowTheLayout) {
  Layout layout;
  layout.decimals = 1;
  EXPECT_EQ(ShapeElement(LineShape(0.123, 1.06, 2, 3), "#000000", layout),
            "<line x1=\"0.1\" y1=\"-1.1\" x2=\"2\" y2=\"-3\" stroke=\"#000000\"/>\n");
}

}  // namespace

}  // namespace ellfoci
