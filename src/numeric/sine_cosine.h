// Sine and cosine of an angle in radians, correctly rounded.
//
// Both results are the doubles nearest to the exact sine and cosine, for
// every finite double: the same bits on every compiler and C library, so the
// Linux build and the Windows build print the same coordinates. The angle is
// reduced by pi/2 with as many bits of pi as it needs (a few parts of pi/2
// for moderate angles, the bits of 2/pi for huge ones). A moderate reduced
// angle's sine and cosine come first from those of the nearest angle of a
// table, carried over by short series, to within 2^-67 of their size: that
// rounds safely all but about one in five thousand. Where it does not, and
// for huge angles, the series of the whole reduced angle are summed in
// double-double arithmetic, to 2^-96; both are built from plain additions
// and multiplications that round to nearest. Where that sum too lies too
// near a point half-way between two doubles to round safely, the angle is
// worked again in fixed point with hundreds of bits, more until its
// rounding is certain.
//
// Layer: numeric, the exact arithmetic the other layers build on; includes
// nothing outside it.
#ifndef ELLFOCI_NUMERIC_SINE_COSINE_H_
#define ELLFOCI_NUMERIC_SINE_COSINE_H_

namespace ellfoci {

struct SineCosine {
  double sine;
  double cosine;
};

// The correctly rounded sine and cosine of x. NaN for a NaN or an infinite
// x (the NaN that inf - inf gives, as the C library's functions return).
SineCosine SineCosineOf(double x);

// The correctly rounded sine and cosine of the exact angle of `degrees`
// degrees (not of the double nearest to it in radians): exact where the
// value is a double (0, 1/2, 1 and their negatives, at multiples of 30
// degrees), and +0 rather than -0 where it is zero.
SineCosine SineCosineOfDegrees(int degrees);

// The three ways SineCosineOf works, tried in this order, for the tests that
// check each on its own.
// The first estimate, from the table and short series: fills *out and
// returns true when both results round safely, and false (out untouched)
// when the double-double estimate must decide, always for |x| >= 1.6e6.
// Finite x with |x| >= 2^-27 only.
bool TableSineCosine(double x, SineCosine* out);
// The double-double estimate: the same, with the fixed-point path to decide
// what it refuses. Finite x with |x| >= 2^-27 only.
bool QuickSineCosine(double x, SineCosine* out);
// The fixed-point path, correctly rounded on its own; slower. Finite x with
// |x| >= 2^-27 only.
SineCosine PreciseSineCosine(double x);

}  // namespace ellfoci

#endif  // ELLFOCI_NUMERIC_SINE_COSINE_H_
