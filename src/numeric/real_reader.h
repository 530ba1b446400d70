// Reals from text, as the C library's "%lf" reads them.
//
// The extent of a real is settled here, by a fixed grammar, so that both
// builds read every text alike; a short decimal converts exactly with one
// rounding, and anything else goes to the library's conversion of just that
// text, which both builds round alike.
//
// Layer: numeric, the exact arithmetic the other layers build on; includes
// nothing outside it.
#ifndef ELLFOCI_NUMERIC_REAL_READER_H_
#define ELLFOCI_NUMERIC_REAL_READER_H_

#include <cstddef>

namespace ellfoci {

// The length of the longest prefix of p that is a complete real, or 0: a
// decimal with optional exponent, a hexadecimal ("0x1.8p3"), "inf",
// "infinity" or "nan" (with an optional "(chars)" payload), each in either
// case and with an optional sign. No white space is skipped.
size_t RealExtent(const char* p);

// The value of the n characters at p, a real as RealExtent measured it
// (n > 0), correctly rounded as strtod rounds it.
double RealValue(const char* p, size_t n);

// RealExtent and RealValue in one: the length of the real at p (0 where
// none starts there, *value untouched) and, where there is one, its value
// in *value. A plain decimal is read in one pass.
size_t ReadRealText(const char* p, double* value);

// The same, for a text whose end the caller knows: end is the NUL that ends
// it (a NUL inside it ends it earlier), and every byte from p to end is
// readable. Runs of digits are then read eight at a time where the eight lie
// before end; nothing at or past end is read but end itself.
size_t ReadRealText(const char* p, const char* end, double* value);

}  // namespace ellfoci

#endif  // ELLFOCI_NUMERIC_REAL_READER_H_
