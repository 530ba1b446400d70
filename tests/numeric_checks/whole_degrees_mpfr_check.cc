// Checks the sine and cosine of whole degrees against MPFR's.
//
// For every whole number of degrees over two turns either way, and for the
// ends of the int range, SineCosineOfDegrees must give the doubles nearest
// to the exact sine and cosine of that many degrees, which MPFR gives from
// pi to 256 bits; where the exact value is 0 the result must be +0.
//
//   whole_degrees_mpfr_check
//
// Exits 0 when MPFR agrees everywhere; otherwise lists each angle where it
// does not.
#include <mpfr.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "numeric/sine_cosine.h"

namespace {

struct Exact {
  double sine, cosine;
};

Exact ExactOf(int degrees) {
  mpfr_t angle, s, c;
  mpfr_inits2(256, angle, s, c, static_cast<mpfr_ptr>(nullptr));
  // The turn's multiples are exact in any precision: reduce first, so that
  // the angle in radians carries no rounding of a huge product.
  long turn = static_cast<long>(degrees) % 360;
  mpfr_const_pi(angle, MPFR_RNDN);
  mpfr_mul_si(angle, angle, turn, MPFR_RNDN);
  mpfr_div_ui(angle, angle, 180, MPFR_RNDN);
  mpfr_sin_cos(s, c, angle, MPFR_RNDN);
  Exact e{mpfr_get_d(s, MPFR_RNDN), mpfr_get_d(c, MPFR_RNDN)};
  // The zeros of whole degrees come out as tiny remainders of the rounded
  // pi; they are exactly zero.
  if (turn % 180 == 0) e.sine = 0.0;
  if ((turn + 90) % 180 == 0) e.cosine = 0.0;
  mpfr_clears(angle, s, c, static_cast<mpfr_ptr>(nullptr));
  return e;
}

bool IsMinusZero(double v) { return v == 0 && std::signbit(v); }

}  // namespace

int main() {
  std::vector<int> angles;
  for (int d = -720; d <= 720; d++) angles.push_back(d);
  for (int d : {INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX}) angles.push_back(d);
  int wrong = 0;
  for (int d : angles) {
    ellfoci::SineCosine got = ellfoci::SineCosineOfDegrees(d);
    Exact want = ExactOf(d);
    if (got.sine != want.sine || got.cosine != want.cosine || IsMinusZero(got.sine) ||
        IsMinusZero(got.cosine)) {
      std::printf("%d degrees: got %a %a, MPFR %a %a\n", d, got.sine, got.cosine, want.sine,
                  want.cosine);
      wrong++;
    }
  }
  std::printf("%zu whole angles, %d wrong\n", angles.size(), wrong);
  return wrong == 0 ? 0 : 1;
}
