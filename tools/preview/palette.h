// The colours of the picture.
//
// The command's output is painted in the host's numbered colours, as these
// fixed RGB values on a white ground:
//   1 near black   2 red       3 green     4 blue      5 orange (for the
//   host's yellow, which would not show on white)      6 magenta
//   7 cyan, darkened to show on white      8 grey      9 brown
// Any other number (0, the restore block's 20, the custom colour 10, ...)
// is painted as colour 1. The input drawing is painted all in kBeforeColor,
// whatever its colour records say, so that the output stands out.
#ifndef ELLFOCI_PREVIEW_PALETTE_H_
#define ELLFOCI_PREVIEW_PALETTE_H_

namespace ellfoci {

constexpr const char* kBeforeColor = "#b0b0b0";
constexpr const char* kGroundColor = "#ffffff";

// The "#rrggbb" colour of the host's colour number n.
const char* PaletteColor(int n);

}  // namespace ellfoci

#endif  // ELLFOCI_PREVIEW_PALETTE_H_
