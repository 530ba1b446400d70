// The palette table.
#include "preview/palette.h"

namespace ellfoci {

const char* PaletteColor(int n) {
  static const char* const kColors[] = {
      "#1a1a1a",  // 1
      "#d62728",  // 2
      "#1e9e3c",  // 3
      "#1f5fd6",  // 4
      "#e08a00",  // 5
      "#c21fc2",  // 6
      "#0aa3b5",  // 7
      "#7f7f7f",  // 8
      "#8c4a1c",  // 9
  };
  // Colour n stands at index n - 1, so 9 takes the last entry; numbers outside 1 to 9 take the
  // first.
  return n >= 1 && n <= 9 ? kColors[n - 1] : kColors[0];
}

}  // namespace ellfoci
