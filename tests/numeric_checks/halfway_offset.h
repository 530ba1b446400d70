// Where an exact value lies between two doubles, for the sine and cosine's
// test programs: the hard cases are the values nearest a half-way point.
#ifndef ELLFOCI_TESTS_NUMERIC_CHECKS_HALFWAY_OFFSET_H_
#define ELLFOCI_TESTS_NUMERIC_CHECKS_HALFWAY_OFFSET_H_

#include <mpfr.h>

namespace ellfoci {

// Signed distance of the nonzero v from the nearest half-way point between
// doubles, in units of the last place: positive when |v| lies above it. The
// steps are exact at v's own precision; only the answer is rounded.
inline double HalfwayOffset(mpfr_srcptr v) {
  mpfr_t scaled, fl;
  mpfr_inits2(mpfr_get_prec(v), scaled, fl, static_cast<mpfr_ptr>(0));
  long e = mpfr_get_exp(v);  // |v| = m * 2^e, 0.5 <= m < 1
  mpfr_mul_2si(scaled, v, 53 - e, MPFR_RNDN);
  mpfr_abs(scaled, scaled, MPFR_RNDN);
  mpfr_floor(fl, scaled);
  mpfr_sub(scaled, scaled, fl, MPFR_RNDN);
  mpfr_sub_d(scaled, scaled, 0.5, MPFR_RNDN);
  double offset = mpfr_get_d(scaled, MPFR_RNDN);
  mpfr_clears(scaled, fl, static_cast<mpfr_ptr>(0));
  return offset;
}

}  // namespace ellfoci

#endif  // ELLFOCI_TESTS_NUMERIC_CHECKS_HALFWAY_OFFSET_H_
