// The bits of 2/pi and of pi/4, for reducing angles of any size by pi/2.
//
// Layer: numeric, the exact arithmetic the other layers build on; includes
// nothing outside it. Used by the sine and cosine only.
#ifndef ELLFOCI_NUMERIC_PI_BITS_H_
#define ELLFOCI_NUMERIC_PI_BITS_H_

#include <cstdint>

namespace ellfoci {

// Word j holds the bits 32j+1 .. 32j+32 after the binary point of 2/pi, the
// first in its top bit: 2/pi = sum of kTwoOverPiWords[j] * 2^(-32(j+1)),
// truncated. 72 words reach bit 2304, past what the largest double needs.
extern const uint32_t kTwoOverPiWords[72];

// The same for pi/4 (< 1), to 34 words.
extern const uint32_t kPiOverFourWords[34];

}  // namespace ellfoci

#endif  // ELLFOCI_NUMERIC_PI_BITS_H_
