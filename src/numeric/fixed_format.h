// Reals as fixed-point decimal text, exactly as "%.<decimals>f" prints them.
//
// The digits are worked out from the double's bits in integer arithmetic,
// so both builds print the same text whatever their C libraries do; NaN and
// the infinities get one spelling of their own for the same reason.
//
// Layer: numeric, the exact arithmetic the other layers build on; includes
// nothing outside it.
#ifndef ELLFOCI_NUMERIC_FIXED_FORMAT_H_
#define ELLFOCI_NUMERIC_FIXED_FORMAT_H_

#include <cstddef>
#include <string>

namespace ellfoci {

// The longest text FormatFixed writes: a sign, 19 digits, a point.
constexpr size_t kFixedMax = 21;

// Writes v into buf (room for kFixedMax characters, no NUL added) exactly as
// "%.<decimals>f" prints it, for 0 <= decimals <= 12, and returns the length.
// The characters of buf past the length may be written over too.
// Takes only finite reals below 2^23 in magnitude, where the scaled value
// fits 64 bits; returns 0 for any other, which the C library must format.
size_t FormatFixed(char* buf, double v, int decimals);

// Writes a NaN or an infinity into buf (room for kFixedMax characters) as
// "nan", "-nan", "inf" or "-inf" and returns the length; returns 0 for a
// finite v.
size_t FormatNonFinite(char* buf, double v);

// v as "%.<decimals>f" prints it (0 <= decimals <= 12), with NaN and the
// infinities spelled "nan", "-nan", "inf" and "-inf": the two builds' C
// libraries disagree on the sign of a NaN, so these are spelled here, and
// the text is the same on both builds.
std::string FixedText(double v, int decimals);

}  // namespace ellfoci

#endif  // ELLFOCI_NUMERIC_FIXED_FORMAT_H_
