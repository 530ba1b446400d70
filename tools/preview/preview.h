// The picture of an exchange file, and of the command's output over it.
//
// The view fits the drawing's extent, every shape of both drawings and the
// estimated room of their texts, with a margin on each side. Line widths,
// point and text sizes are fixed fractions of the extent's larger side, so
// that a drawing in any units reads alike. A picture of nothing is an empty
// square of 100 units from the origin.
#ifndef ELLFOCI_PREVIEW_PREVIEW_H_
#define ELLFOCI_PREVIEW_PREVIEW_H_

#include <string>

#include "preview/records.h"
#include "preview/svg_elements.h"

namespace ellfoci {

// The extent of the drawing's shapes: the curves' own extents, the ends of
// lines, points, and the base points of texts (not the texts' room).
Box ShapesBox(const Drawing& drawing);

// The estimated extent of a text at the given size: a full-width character
// is one size wide, any other 0.6 of it, and the text reaches 0.25 of the
// size below its base line and one size above.
Box TextBox(const Shape& text, double font);

// The layout of a picture of before and, when not null, after.
Layout LayoutFor(const Drawing& before, const Drawing* after);

// The SVG document (UTF-8, newlines) of before in kBeforeColor and, when not
// null, after over it in the palette's colours.
std::string PreviewSvg(const Drawing& before, const Drawing* after);

}  // namespace ellfoci

#endif  // ELLFOCI_PREVIEW_PREVIEW_H_
