// Writing shapes as SVG elements, y turned over.
#include "preview/svg_elements.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "preview/geometry.h"

namespace ellfoci {

// Angles are written to a millionth of a degree whatever the drawing's size.
constexpr int kAngleDecimals = 6;

std::string SvgNumber(double v, int decimals) {
  char buf[96];
  snprintf(buf, sizeof buf, "%.*f", decimals, v);
  size_t n = strlen(buf);
  // Zeros are cut only behind a decimal point: 2.500 becomes "2.5" and 3.000 becomes "3", but with
  // no decimals 100 prints as "100" and must keep its zeros.
  if (strchr(buf, '.') != nullptr) {
    while (buf[n - 1] == '0') n--;
    if (buf[n - 1] == '.') n--;
  }
  std::string s(buf, n);
  // With three decimals -0.0001 prints as "-0.000" and is cut to "-0". Turned() also relies on
  // this, since it compares its angle with "0".
  if (s == "-0") s = "0";
  return s;
}

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    // Plain char may be signed, which would make the bytes of a multibyte UTF-8 character negative
    // and so less than 0x20; as unsigned values they pass through unchanged.
    unsigned char b = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        if (b < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') {
          out += "\xef\xbf\xbd";
        } else {
          out += ch;
        }
    }
  }
  return out;
}

// "x y" of a drawing point in the picture.
static std::string At(Point p, const Layout& layout) {
  return SvgNumber(p.x, layout.decimals) + " " + SvgNumber(-p.y, layout.decimals);
}

// The rotate() of an element turned by `degrees` from x towards y about p,
// as a transform attribute, or "" when it is not turned.
static std::string Turned(double degrees, Point p, const Layout& layout) {
  // The sign changes because y is turned over. The test below sees the rounded text, so an angle
  // that rounds to zero writes no attribute either.
  std::string angle = SvgNumber(NormalDegrees(-degrees), kAngleDecimals);
  if (angle == "0") return "";
  return " transform=\"rotate(" + angle + " " + At(p, layout) + ")\"";
}

static std::string FullCurve(const Curve& c, const std::string& paint, const Layout& layout) {
  std::string cx = SvgNumber(c.cx, layout.decimals);
  std::string cy = SvgNumber(-c.cy, layout.decimals);
  double rx = fabs(c.r);
  double ry = fabs(c.hp * c.r);
  // A ratio of 1 or -1 gives equal radii; turning a circle about its own centre changes nothing,
  // so the axis angle is left out.
  if (rx == ry) {
    return "<circle cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"" + SvgNumber(rx, layout.decimals) +
           "\"" + paint + "/>\n";
  }
  return "<ellipse cx=\"" + cx + "\" cy=\"" + cy + "\" rx=\"" + SvgNumber(rx, layout.decimals) +
         "\" ry=\"" + SvgNumber(ry, layout.decimals) + "\"" +
         Turned(c.jk, Point{c.cx, c.cy}, layout) + paint + "/>\n";
}

static std::string Arc(const Curve& c, double sweep, const std::string& paint,
                       const Layout& layout) {
  // Growing angles turn anticlockwise on the host's screen; with y turned
  // over that is SVG's negative direction, unless a negative ratio mirrors
  // the curve.
  const char* direction = c.hp > 0 ? "0" : "1";
  // The 0 after the axis angle is SVG's large-arc flag. It can stay 0 because Arc() splits a sweep
  // above 180, so no segment exceeds a half turn.
  std::string radii = SvgNumber(fabs(c.r), layout.decimals) + " " +
                      SvgNumber(fabs(c.hp * c.r), layout.decimals) + " " +
                      SvgNumber(NormalDegrees(-c.jk), kAngleDecimals) + " 0 " + direction + " ";
  std::string d = "M " + At(CurvePoint(c, c.sk), layout);
  int segments = sweep > 180 ? 2 : 1;
  for (int i = 1; i <= segments; i++) {
    // Each segment ends at an equal share of the sweep: from 30 with a sweep of 270, the ends are
    // at 165 and 300.
    d += " A " + radii + At(CurvePoint(c, c.sk + sweep * i / segments), layout);
  }
  return "<path d=\"" + d + "\"" + paint + "/>\n";
}

std::string ShapeElement(const Shape& shape, const char* color, const Layout& layout) {
  std::string stroke = std::string(" stroke=\"") + color + "\"";
  std::string fill = std::string(" fill=\"") + color + "\"";
  switch (shape.kind) {
    case ShapeKind::kLine:
      return "<line x1=\"" + SvgNumber(shape.a.x, layout.decimals) + "\" y1=\"" +
             SvgNumber(-shape.a.y, layout.decimals) + "\" x2=\"" +
             SvgNumber(shape.b.x, layout.decimals) + "\" y2=\"" +
             SvgNumber(-shape.b.y, layout.decimals) + "\"" + stroke + "/>\n";
    case ShapeKind::kPoint:
      return "<circle cx=\"" + SvgNumber(shape.a.x, layout.decimals) + "\" cy=\"" +
             SvgNumber(-shape.a.y, layout.decimals) + "\" r=\"" +
             SvgNumber(layout.dot, layout.decimals) + "\"" + fill + "/>\n";
    case ShapeKind::kCurve: {
      double sweep = CurveSweep(shape.curve);
      // A full turn must not reach Arc(), whose path would end where it began.
      if (sweep == 360) return FullCurve(shape.curve, stroke, layout);
      return Arc(shape.curve, sweep, stroke, layout);
    }
    case ShapeKind::kText: {
      // For text, b is a direction and not a second point: only its angle counts, so (0, 1) and
      // (0, 5) both give 90 degrees, and (0, 0) gives 0.
      double angle = atan2(shape.b.y, shape.b.x) * 180 / kPi;
      return "<text x=\"" + SvgNumber(shape.a.x, layout.decimals) + "\" y=\"" +
             SvgNumber(-shape.a.y, layout.decimals) + "\"" + Turned(angle, shape.a, layout) + fill +
             " xml:space=\"preserve\">" + XmlEscaped(shape.text) + "</text>\n";
    }
  }
  return "";
}

}  // namespace ellfoci
