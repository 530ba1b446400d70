// The sines and cosines of the angles j/128 radians, j = 0 .. 101, for the
// sine and cosine's first estimate: a reduced angle up to pi/4 (and the
// little the reduction's rounding adds) lies within 1/256 of one of them.
//
// Layer: numeric, the exact arithmetic the other layers build on; includes
// nothing outside it. Used by the sine and cosine only.
#ifndef ELLFOCI_NUMERIC_SINE_COSINE_TABLE_H_
#define ELLFOCI_NUMERIC_SINE_COSINE_TABLE_H_

namespace ellfoci {

// A real as the unevaluated sum hi + lo of two doubles.
struct DoubleDouble {
  double hi, lo;
};

struct SineCosineNode {
  DoubleDouble sine, cosine;
};

// Entry j holds sin(j/128) and cos(j/128), j/128 an exact double: each hi
// is the double nearest to the value and its lo the double nearest to the
// rest, so hi + lo is within 2^-106 of the value, relatively.
constexpr int kSineCosineNodeCount = 102;
extern const SineCosineNode kSineCosineNodes[kSineCosineNodeCount];

}  // namespace ellfoci

#endif  // ELLFOCI_NUMERIC_SINE_COSINE_TABLE_H_
