// Layout of the picture and the SVG document.
#include "preview/preview.h"

#include <cmath>

#include "preview/geometry.h"
#include "preview/palette.h"

namespace ellfoci {

// Sizes as fractions of the extent's larger side.
constexpr double kStrokeShare = 0.002;
constexpr double kDotShare = 0.003;
constexpr double kFontShare = 0.016;
constexpr double kMarginShare = 0.04;
// The larger side of the picture in pixels, for viewers that want a size.
constexpr double kPixels = 1000;

// Texts count by their base point alone, because the text size is itself derived from this extent;
// LayoutFor adds their room afterwards.
Box ShapesBox(const Drawing& drawing) {
  Box box;
  for (const Shape& s : drawing.shapes) {
    switch (s.kind) {
      case ShapeKind::kLine:
        AddPoint(box, s.a.x, s.a.y);
        AddPoint(box, s.b.x, s.b.y);
        break;
      case ShapeKind::kCurve:
        AddBox(box, CurveBox(s.curve));
        break;
      case ShapeKind::kPoint:
      case ShapeKind::kText:
        AddPoint(box, s.a.x, s.a.y);
        break;
    }
  }
  return box;
}

// The width of UTF-8 text in text sizes.
static double TextWidth(const std::string& text) {
  double width = 0;
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length, its low bits the start of the code: e3
    // 81 82 begins as 3 and ends as 0x3042, a wide character.
    unsigned long code = b;
    size_t n = 1;
    if (b >= 0xf0) {
      code = b & 0x07;
      n = 4;
    } else if (b >= 0xe0) {
      code = b & 0x0f;
      n = 3;
    } else if (b >= 0xc0) {
      code = b & 0x1f;
      n = 2;
    }
    // The second bound keeps a sequence cut off by the end of the text from reading past it.
    for (size_t k = 1; k < n && i + k < text.size(); k++) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    }
    i += n;
    // Wide scripts from Hangul Jamo on, but the one-byte katakana.
    bool wide = code >= 0x1100 && !(code >= 0xff61 && code <= 0xff9f);
    width += wide ? 1.0 : 0.6;
  }
  return width;
}

Box TextBox(const Shape& text, double font) {
  double length = hypot(text.b.x, text.b.y);
  // The direction is reduced to a unit vector, so its length has no effect on the box; a zero
  // vector falls back to running along x.
  double ux = length > 0 ? text.b.x / length : 1;
  double uy = length > 0 ? text.b.y / length : 0;
  double along = TextWidth(text.text) * font;
  double across[] = {-0.25 * font, font};
  Box box;
  // Adds the four corners, with v measured along (-uy, ux), the direction turned by 90 degrees.
  // Three narrow letters at size 10 are 18 long: level text at the origin spans (0, -2.5) to (18,
  // 10), and text running straight up spans (-10, 0) to (2.5, 18).
  for (double v : across) {
    AddPoint(box, text.a.x - v * uy, text.a.y + v * ux);
    AddPoint(box, text.a.x + along * ux - v * uy, text.a.y + along * uy + v * ux);
  }
  return box;
}

Layout LayoutFor(const Drawing& before, const Drawing* after) {
  Layout layout;
  Box shapes = ShapesBox(before);
  if (after != nullptr) AddBox(shapes, ShapesBox(*after));
  if (shapes.empty) {
    AddPoint(shapes, 0, 0);
    AddPoint(shapes, 100, 100);
  }
  // Taken from the shapes before any text room is added, since the text size depends on it. It
  // must be above zero before log10 sees it below.
  double side = fmax(shapes.x1 - shapes.x0, shapes.y1 - shapes.y0);
  // A single point, or shapes all at one place, still get a size.
  if (!(side > 0)) side = 1;
  layout.stroke = side * kStrokeShare;
  layout.dot = side * kDotShare;
  layout.font = side * kFontShare;
  // Five significant digits of the larger side; never fewer than whole units.
  int decimals = 5 - static_cast<int>(floor(log10(side)));
  // A side of 100 gives 3 decimals and a side of 0.5 gives 6; 20000000 would give -2 and is held
  // at 0.
  layout.decimals = decimals < 0 ? 0 : decimals > 15 ? 15 : decimals;

  // Grows in a copy, so that long texts widen the view without changing the sizes already set.
  Box view = shapes;
  const Drawing* drawings[] = {&before, after};
  for (const Drawing* d : drawings) {
    if (d == nullptr) continue;
    for (const Shape& s : d->shapes) {
      if (s.kind == ShapeKind::kText) AddBox(view, TextBox(s, layout.font));
    }
  }
  double margin = side * kMarginShare;
  view.x0 -= margin;
  view.y0 -= margin;
  view.x1 += margin;
  view.y1 += margin;
  layout.view = view;
  return layout;
}

static void AppendLayer(std::string& svg, const char* id, const Drawing& drawing,
                        const Layout& layout, bool coloured) {
  svg += "<g id=\"";
  svg += id;
  svg += "\">\n";
  for (const Shape& s : drawing.shapes) {
    svg += ShapeElement(s, coloured ? PaletteColor(s.color) : kBeforeColor, layout);
  }
  svg += "</g>\n";
}

std::string PreviewSvg(const Drawing& before, const Drawing* after) {
  Layout layout = LayoutFor(before, after);
  const Box& v = layout.view;
  double width = v.x1 - v.x0;
  double height = v.y1 - v.y0;
  int d = layout.decimals;
  // The view box in SVG coordinates: its top is the drawing's highest y.
  std::string box = SvgNumber(v.x0, d) + " " + SvgNumber(-v.y1, d) + " " + SvgNumber(width, d) +
                    " " + SvgNumber(height, d);
  // One scale serves both sides, so the proportions hold: a view of 200 by 100 gets 5 pixels a
  // unit and becomes 1000 by 500.
  double pixels = kPixels / fmax(width, height);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + box + "\" width=\"" +
         SvgNumber(width * pixels, 0) + "\" height=\"" + SvgNumber(height * pixels, 0) + "\">\n";
  svg += "<rect x=\"" + SvgNumber(v.x0, d) + "\" y=\"" + SvgNumber(-v.y1, d) + "\" width=\"" +
         SvgNumber(width, d) + "\" height=\"" + SvgNumber(height, d) + "\" fill=\"" + kGroundColor +
         "\"/>\n";
  // Shapes inherit these settings from the group; without fill "none", SVG would fill closed
  // curves with black.
  svg += "<g fill=\"none\" stroke-width=\"" + SvgNumber(layout.stroke, d) +
         "\" stroke-linecap=\"round\" font-family=\"sans-serif\" font-size=\"" +
         SvgNumber(layout.font, d) + "\">\n";
  // SVG paints in document order, so the ground comes first and the after layer must follow the
  // before layer to lie over it.
  AppendLayer(svg, "before", before, layout, false);
  if (after != nullptr) AppendLayer(svg, "after", *after, layout, true);
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace ellfoci
