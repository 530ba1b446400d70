// Correctly rounded sine and cosine: a first estimate from a table and short
// series, a double-double estimate for what its rounding test turns away,
// and a fixed-point path for what the second's turns away.
#include "numeric/sine_cosine.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/pi_bits.h"
#include "numeric/sine_cosine_table.h"

namespace ellfoci {

namespace {

// ---- Double-double arithmetic: an unevaluated sum hi + lo, |lo| <= ulp(hi)/2.

using DD = DoubleDouble;

// a + b == s + e exactly, whatever the magnitudes (Knuth's TwoSum).
inline DD TwoSum(double a, double b) {
  double s = a + b;
  double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// The same when |a| >= |b| or a == 0 (Dekker's Fast2Sum).
inline DD FastTwoSum(double a, double b) {
  double s = a + b;
  return {s, b - (s - a)};
}

// a == hi + lo, each half of a's significand (Veltkamp's splitting).
inline DD Split(double a) {
  const double kSplitter = 134217729.0;  // 2^27 + 1
  double c = kSplitter * a;
  double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b == p + e exactly (Dekker's product), with no fused multiply-add:
// the halves' products are exact, so only p rounds.
inline DD TwoProduct(double a, double b) {
  double p = a * b;
  DD as = Split(a);
  DD bs = Split(b);
  double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, e};
}

inline DD Add(DD x, DD y) {
  DD s = TwoSum(x.hi, y.hi);
  DD t = TwoSum(x.lo, y.lo);
  s = TwoSum(s.hi, s.lo + t.hi);
  return FastTwoSum(s.hi, s.lo + t.lo);
}

inline DD Mul(DD x, DD y) {
  DD p = TwoProduct(x.hi, y.hi);
  return FastTwoSum(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

inline DD Neg(DD x) { return {-x.hi, -x.lo}; }

// ---- The kernel: sine and cosine of |r| <= 0.8 by their Taylor series.

// (-1)^j / (2j+1)! and (-1)^j / (2j)!, each rounded to 106 bits, for the
// terms that need them; the later terms, below 2^-56 of the sum, in double.
// The series stop where the first term left out is below 2^-110 of the sum.
const DD kSineTerms[9] = {
    {1.0, 0.0},
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
};
const double kSineTail[5] = {-0x1.2f49b46814157p-57, 0x1.71b8ef6dcf572p-66, -0x1.761b41316381ap-75,
                             0x1.3f3ccdd165fa9p-84, -0x1.d1ab1c2dccea3p-94};
const DD kCosineTerms[9] = {
    {1.0, 0.0},
    {-0.5, 0.0},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
};
const double kCosineTail[6] = {-0x1.6827863b97d97p-53, 0x1.e542ba4020225p-62,
                               -0x1.0ce396db7f853p-70, 0x1.f2cf01972f578p-80,
                               -0x1.88e85fc6a4e5ap-89, 0x1.0a18a2635085dp-98};

// A bound on the kernel's relative error: the series' truncation (2^-110)
// and some twenty double-double operations of a few 2^-106 each, with room
// to spare.
const double kKernelError = 0x1p-96;

struct DDPair {
  DD sine, cosine;
};

DDPair Kernel(DD r) {
  DD z = Mul(r, r);
  double s_tail = kSineTail[4];
  for (int j = 3; j >= 0; --j) s_tail = s_tail * z.hi + kSineTail[j];
  double c_tail = kCosineTail[5];
  for (int j = 4; j >= 0; --j) c_tail = c_tail * z.hi + kCosineTail[j];
  DD s = {s_tail, 0.0};
  DD c = {c_tail, 0.0};
  for (int j = 8; j >= 0; --j) {
    s = Add(Mul(s, z), kSineTerms[j]);
    c = Add(Mul(c, z), kCosineTerms[j]);
  }
  return {Mul(s, r), c};
}

// ---- Fixed point: fractions in [0, 1) of n 32-bit words, the first the
// most significant: value = sum of w[i] * 2^(-32(i+1)).

constexpr int kMaxWords = 32;
struct Fixed {
  uint32_t w[kMaxWords];
};

// 32 bits of 2/pi from bit i (i >= 1) on, bit i in the top bit.
uint32_t TwoOverPiBits(int i) {
  int idx = (i - 1) >> 5;
  int sh = (i - 1) & 31;
  uint32_t hi = kTwoOverPiWords[idx];
  if (sh == 0) return hi;
  return (hi << sh) | (kTwoOverPiWords[idx + 1] >> (32 - sh));
}

// A little-endian integer of len 32-bit words.
struct Words {
  const uint32_t* w;
  int len;
};

// 32 bits of p from bit lsb up.
uint32_t BitsAt(Words p, int lsb) {
  int wi = lsb >> 5;
  uint64_t lo = wi < p.len ? p.w[wi] : 0;
  uint64_t hi = wi + 1 < p.len ? p.w[wi + 1] : 0;
  return static_cast<uint32_t>(((hi << 32) | lo) >> (lsb & 31));
}

// ax = (q + f) * pi/2 modulo 2 pi, for a positive normal ax, with q the
// result and f in [0, 1/2] (n words, truncated); when the fraction exceeds
// one half, f is 1 minus it, q counts one more and *below is set: ax is then
// (q - f) * pi/2. The error in f is below 2^(-32n+1).
int Reduce(double ax, int n, Fixed* f, bool* below) {
  uint64_t bits;
  memcpy(&bits, &ax, sizeof bits);
  int q = static_cast<int>((bits >> 52) & 0x7ff) - 1075;  // ax = m * 2^q
  uint64_t m = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
  // Bits of 2/pi before i0 make multiples of 4 in ax * 2/pi: they add whole
  // turns only. The window's later bits reach 96 bits past the n words, so
  // what the window leaves out of 2/pi moves ax * 2/pi by less than 2^-32n.
  int i0 = q - 1 > 1 ? q - 1 : 1;
  int wb = n + 3;
  uint32_t window[kMaxWords + 3];  // little-endian
  for (int j = 0; j < wb; ++j) window[wb - 1 - j] = TwoOverPiBits(i0 + 32 * j);
  uint32_t p[kMaxWords + 5] = {};
  const uint32_t mw[2] = {static_cast<uint32_t>(m), static_cast<uint32_t>(m >> 32)};
  for (int a = 0; a < 2; ++a) {
    uint64_t carry = 0;
    for (int j = 0; j < wb; ++j) {
      uint64_t t = static_cast<uint64_t>(mw[a]) * window[j] + p[a + j] + carry;
      p[a + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    p[a + wb] = static_cast<uint32_t>(carry);
  }
  // ax * 2/pi = p * 2^-s, modulo 4.
  const Words product = {p, wb + 2};
  int s = i0 + 32 * wb - 1 - q;
  int quadrant = static_cast<int>(BitsAt(product, s) & 3);
  for (int k = 0; k < n; ++k) f->w[k] = BitsAt(product, s - 32 * (k + 1));
  *below = (f->w[0] >> 31) != 0;
  if (*below) {
    quadrant++;
    uint64_t borrow = 0;
    for (int k = n - 1; k >= 0; --k) {
      uint64_t t = 0 - static_cast<uint64_t>(f->w[k]) - borrow;
      f->w[k] = static_cast<uint32_t>(t);
      borrow = (t >> 32) & 1;
    }
  }
  return quadrant & 3;
}

// out = a * b, truncated to n words.
void MulFixed(const Fixed& a, const Fixed& b, int n, Fixed* out) {
  uint32_t acc[2 * kMaxWords];
  for (int i = n - 1; i >= 0; --i) {
    uint64_t carry = 0;
    for (int j = n - 1; j >= 0; --j) {
      int k = i + j + 1;
      uint64_t prev = i == n - 1 ? 0 : acc[k];
      uint64_t t = static_cast<uint64_t>(a.w[i]) * b.w[j] + prev + carry;
      acc[k] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    acc[i] = static_cast<uint32_t>(carry);
  }
  memcpy(out->w, acc, static_cast<size_t>(n) * sizeof(uint32_t));
}

// a /= d, truncated.
void DivFixed(Fixed* a, uint32_t d, int n) {
  uint64_t rem = 0;
  for (int i = 0; i < n; ++i) {
    uint64_t cur = (rem << 32) | a->w[i];
    a->w[i] = static_cast<uint32_t>(cur / d);
    rem = cur % d;
  }
}

void AddFixed(Fixed* a, const Fixed& b, int n) {
  uint64_t carry = 0;
  for (int i = n - 1; i >= 0; --i) {
    uint64_t t = static_cast<uint64_t>(a->w[i]) + b.w[i] + carry;
    a->w[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
}

void SubFixed(Fixed* a, const Fixed& b, int n) {
  uint64_t borrow = 0;
  for (int i = n - 1; i >= 0; --i) {
    uint64_t t = static_cast<uint64_t>(a->w[i]) - b.w[i] - borrow;
    a->w[i] = static_cast<uint32_t>(t);
    borrow = (t >> 32) & 1;
  }
}

bool IsZero(const Fixed& a, int n) {
  for (int i = 0; i < n; ++i) {
    if (a.w[i]) return false;
  }
  return true;
}

// sin r and cos r for r = f * pi/2, f in [0, 1/2], each within
// kFixedError units of the last word.
void FixedSineCosine(const Fixed& f, int n, Fixed* sine, Fixed* cosine) {
  Fixed quarter_pi;
  memcpy(quarter_pi.w, kPiOverFourWords, static_cast<size_t>(n) * sizeof(uint32_t));
  Fixed r, z, t;
  MulFixed(f, quarter_pi, n, &r);  // f * pi/4 <= pi/8: doubling it stays below 1
  uint32_t carry = 0;
  for (int i = n - 1; i >= 0; --i) {
    uint32_t top = r.w[i] >> 31;
    r.w[i] = (r.w[i] << 1) | carry;
    carry = top;
  }
  MulFixed(r, r, n, &z);
  // The terms fall at every step and alternate in sign, so every partial sum
  // stays in [0, 1).
  *sine = r;
  t = r;
  for (uint32_t j = 1;; ++j) {
    MulFixed(t, z, n, &t);
    DivFixed(&t, (2 * j) * (2 * j + 1), n);
    if (IsZero(t, n)) break;
    if (j & 1) {
      SubFixed(sine, t, n);
    } else {
      AddFixed(sine, t, n);
    }
  }
  // 1 - cos r = z/2 - z^2/24 + ..., then its complement.
  Fixed d;
  t = z;
  DivFixed(&t, 2, n);
  d = t;
  for (uint32_t j = 2;; ++j) {
    MulFixed(t, z, n, &t);
    DivFixed(&t, (2 * j - 1) * (2 * j), n);
    if (IsZero(t, n)) break;
    if (j & 1) {
      AddFixed(&d, t, n);
    } else {
      SubFixed(&d, t, n);
    }
  }
  Fixed zero = {};
  *cosine = zero;
  SubFixed(cosine, d, n);  // 1 - d, modulo 1: d > 0, so below 1
}

// Errors of the fixed-point path in units of its last word: the reduction's
// (2 units), pi/4's (1) and r's products, about ten units at the first
// terms and a few at each later one. 2^13 bounds them for up to 32 words.
constexpr uint32_t kFixedError = 1u << 13;

// The double nearest to the fixed-point a (n words), ties to even.
double NearestDouble(const Fixed& a, int n) {
  int i = 0;
  while (i < n && a.w[i] == 0) ++i;
  if (i == n) return 0.0;
  int lz = 0;
  while (!((a.w[i] << lz) & 0x80000000u)) ++lz;
  uint32_t w1 = i + 1 < n ? a.w[i + 1] : 0;
  uint32_t w2 = i + 2 < n ? a.w[i + 2] : 0;
  uint64_t top = ((static_cast<uint64_t>(a.w[i]) << 32) | w1) << lz;
  bool sticky = false;
  if (lz) {
    top |= w2 >> (32 - lz);
    sticky = static_cast<uint32_t>(w2 << lz) != 0;
  } else {
    sticky = w2 != 0;
  }
  for (int k = i + 3; k < n; ++k) sticky = sticky || a.w[k] != 0;
  uint64_t mant = top >> 11;  // 53 bits, the leading one first
  bool half = (top >> 10) & 1;
  sticky = sticky || (top & 0x3ff) != 0;
  if (half && (sticky || (mant & 1))) ++mant;
  // Both halves convert exactly; mant * 2^-(32i + lz + 53) is a normal double.
  double m = static_cast<double>(static_cast<uint32_t>(mant >> 32)) * 4294967296.0 +
             static_cast<double>(static_cast<uint32_t>(mant));
  return std::ldexp(m, -(32 * i + lz + 53));
}

// Rounds a (n words) within kFixedError units: true, with *out, when every
// value in that interval rounds to the same double.
bool RoundFixed(const Fixed& a, int n, double* out) {
  Fixed err = {};
  err.w[n - 1] = kFixedError;
  Fixed low = a;
  Fixed high = a;
  SubFixed(&low, err, n);
  AddFixed(&high, err, n);
  *out = NearestDouble(a, n);
  // An interval that wraps past 0 or 1 cannot be decided here.
  bool wrapped = low.w[0] > a.w[0] || high.w[0] < a.w[0];
  return !wrapped && NearestDouble(low, n) == NearestDouble(high, n);
}

// Ziv's strategy: rounds sin and cos of f * pi/2 into *s and *c, with f
// from fraction(n, &f) to n words, from first_words on and more words until
// both round certainly. Values that are never half-way between two doubles
// are decided by some precision; the last round has 1024 bits.
template <typename Fraction>
void RoundWhenSure(int first_words, Fraction fraction, double* s, double* c) {
  for (int n = first_words; n <= kMaxWords; n *= 2) {
    Fixed f, fs, fc;
    fraction(n, &f);
    FixedSineCosine(f, n, &fs, &fc);
    bool sure_s = RoundFixed(fs, n, s);
    bool sure_c = RoundFixed(fc, n, c);
    if (sure_s && sure_c) return;
  }
}

// sin x and cos x from those of r, for x = quadrant * pi/2 + r; Pair is
// DDPair or SineCosine.
template <typename Pair, typename Negate>
Pair ByQuadrant(int quadrant, const Pair& r, Negate neg) {
  switch (quadrant & 3) {
    case 0:
      return r;
    case 1:
      return {r.cosine, neg(r.sine)};
    case 2:
      return {neg(r.sine), neg(r.cosine)};
    default:
      return {neg(r.cosine), r.sine};
  }
}

// Whether every value within err of v rounds to v.hi, for a finite v.hi.
bool RoundsSafely(DD v, double err) {
  // The gaps to v.hi's neighbours away from zero and towards it, from the
  // next and the previous bit patterns of |v.hi| (infinity after the
  // largest double, as std::nextafter gives): the same as std::nextafter's
  // neighbours, without two calls into the C library (SineCosineOf took
  // 46 ns a call with them, 33 without, in its microbenchmark). Both
  // subtractions are exact.
  double a = std::fabs(v.hi);
  uint64_t bits;
  memcpy(&bits, &a, sizeof bits);
  uint64_t next_bits = bits + 1;
  uint64_t previous_bits = bits == 0 ? 1 : bits - 1;  // zero's neighbours lie either side
  double next, previous;
  memcpy(&next, &next_bits, sizeof next);
  memcpy(&previous, &previous_bits, sizeof previous);
  double away = next - a;
  double towards = bits == 0 ? previous : a - previous;
  double up = v.hi < 0 ? towards : away;
  double down = v.hi < 0 ? away : towards;
  return 0.5 * up - v.lo > err && 0.5 * down + v.lo > err;
}

// Puts the nearest doubles of the estimates at_x in *out and returns true
// when both round safely: relative is a bound on their relative error, err
// one on the reduced angle's (the derivatives are at most 1, so r's error
// moves either result by no more). False, out untouched, otherwise.
bool RoundBoth(const DDPair& at_x, double relative, double err, SineCosine* out) {
  if (!RoundsSafely(at_x.sine, std::fabs(at_x.sine.hi) * relative + err) ||
      !RoundsSafely(at_x.cosine, std::fabs(at_x.cosine.hi) * relative + err)) {
    return false;
  }
  out->sine = at_x.sine.hi;
  out->cosine = at_x.cosine.hi;
  return true;
}

// pi/2 rounded to 106 bits, and in four parts whose products with an
// integer below 2^20 are exact but the last's: C1 + C2 + C3 + C4 is within
// 2^-160 of pi/2.
const DD kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
const double kC1 = 0x1.921fb544p+0;
const double kC2 = 0x1.0b4611a6p-34;
const double kC3 = 0x1.3198a2ep-69;
const double kC4 = 0x1.b839a252049c1p-104;
const double kTwoOverPi = 0x1.45f306dc9c883p-1;
// Below this the quadrant count stays under 2^20.
const double kModerate = 1.6e6;

// x = quadrant * pi/2 + r, r.hi + r.lo within err of r, |r| <= pi/4 but for
// the rounding of the quadrant's choice (under 2^-30).
struct Reduced {
  DD r;
  double err;
  int quadrant;
};

// Cody and Waite's reduction by the parts of pi/2, for |x| < kModerate.
Reduced ReduceModerate(double x) {
  double k = std::floor(x * kTwoOverPi + 0.5);
  // k * C1 is exact and within a factor 2 of x, so x - k * C1 is exact.
  double s = x - k * kC1;
  DD a = TwoSum(s, -(k * kC2));
  DD b = TwoSum(a.hi, -(k * kC3));
  double lo1 = a.lo + b.lo;
  double p4 = k * kC4;
  DD c = TwoSum(b.hi, -p4);
  double lo2 = lo1 + c.lo;
  Reduced out;
  out.r = TwoSum(c.hi, lo2);
  out.err = (std::fabs(lo1) + std::fabs(lo2) + std::fabs(p4)) * 0x1p-52 + std::fabs(k) * 0x1p-158;
  out.quadrant = static_cast<int>(static_cast<int64_t>(k) & 3);
  return out;
}

// ---- The first estimate: sin and cos at the table's nearest node a = j/128,
// carried to r = a + t, |t| <= 1/256, by short series:
//   sin r = sin a + cos a * t + sin a * (cos t - 1) + cos a * (sin t - t),
//   cos r = cos a - sin a * t + cos a * (cos t - 1) - sin a * (sin t - t).
// The terms in t and t^2/2 are exact products of doubles; the rest, below
// 2^-18 of the result, is summed in double.

// -1/3!, 1/5!, -1/7! and 1/4!, -1/6!, rounded: the series of sin t - t and
// of cos t - 1 past t^2/2. The first terms left out, t^9/9! and t^8/8!, are
// below 2^-90 and 2^-79 for |t| <= 2^-8.
const double kS3 = -0x1.5555555555555p-3;
const double kS5 = 0x1.1111111111111p-7;
const double kS7 = -0x1.a01a01a01a01ap-13;
const double kC4t = 0x1.5555555555555p-5;
const double kC6t = -0x1.6c16c16c16c17p-10;

// A bound on the first estimate's relative error, u = 2^-53 (the reduction's
// error comes on top). |sin r| is at least about |t| (1 - t^2/6): for
// j >= 1, |r| >= 1/256 >= |t| but for a unit of r.hi. What decides the
// bound is sin t - t, at most t^3/6, summed in double from t.hi + t.lo
// rounded: about 8.6 units of rounding of it, 8.6 u t^2/6 <= 2^-68.5 of the
// sine. The rest is below 2^-70.5 of it: the sum of the low parts (u times
// partial sums of at most 2^-18.5 of the sine), cos a's low part times
// sin t - t (2^-72.6), the cosine's series (2^-79.3 of sin a, at most twice
// the sine) and the table (2^-104). The cosine, at least 0.7, fares better.
// 2^-67 leaves a factor above 2.
const double kFirstError = 0x1p-67;

// sin and cos of r.hi + r.lo, 0 <= r.hi <= pi/4 + 2^-30, with the error
// above: sin as the first, cos as the second.
DDPair TableKernel(DD r) {
  // j is r.hi * 128 rounded half up, from the exact r.hi * 256, so that
  // r.hi lies in [(2j - 1)/256, (2j + 1)/256): j <= 101 indexes the table,
  // |th| <= 1/256, and for j >= 1 r.hi lies within a factor 2 of a = j/128,
  // so that r.hi - a is exact (Sterbenz's lemma). (Rounding r.hi * 128 + 0.5
  // could take j to 1 for r.hi just below 1/256, where r.hi - a is not.)
  int j = (static_cast<int>(r.hi * 256) + 1) >> 1;
  const DD sa = kSineCosineNodes[j].sine;
  const DD ca = kSineCosineNodes[j].cosine;
  double th = r.hi - j * 0x1p-7;
  double tl = r.lo;
  double tt = th + tl;
  double z = tt * tt;
  double sin_tail = tt * z * (kS3 + z * (kS5 + z * kS7));  // sin t - t
  // cos t - 1 = c_hi + c_lo: c_hi = -th^2/2 exactly, c_lo the rest.
  DD th2 = TwoProduct(th, th);
  double c_hi = -0.5 * th2.hi;
  double c_lo = (-0.5 * th2.lo - th * tl) + z * z * (kC4t + z * kC6t);

  // sin a at least sin(1/128) > 2^-8 > |ca t + sa c_hi| for j >= 1, and
  // zero for j == 0: each FastTwoSum's larger part comes first.
  DD p = TwoProduct(ca.hi, th);
  DD q = TwoProduct(sa.hi, c_hi);
  DD m = TwoSum(p.hi, q.hi);
  DD h = FastTwoSum(sa.hi, m.hi);
  // The low parts, the smallest first.
  double lo = sa.lo * c_hi + ca.lo * th + ca.hi * tl + q.lo + p.lo + sa.hi * c_lo + m.lo + sa.lo +
              h.lo + ca.hi * sin_tail;
  DD sine = FastTwoSum(h.hi, lo);

  // cos a is at least 0.7.
  DD p2 = TwoProduct(sa.hi, th);
  DD q2 = TwoProduct(ca.hi, c_hi);
  DD m2 = TwoSum(q2.hi, -p2.hi);
  DD h2 = FastTwoSum(ca.hi, m2.hi);
  double lo2 = ca.lo * c_hi - sa.lo * th - sa.hi * tl + q2.lo - p2.lo + ca.hi * c_lo + m2.lo +
               ca.lo + h2.lo - sa.hi * sin_tail;
  DD cosine = FastTwoSum(h2.hi, lo2);
  return {sine, cosine};
}

}  // namespace

bool TableSineCosine(double x, SineCosine* out) {
  if (!(std::fabs(x) < kModerate)) return false;
  Reduced red = ReduceModerate(x);
  bool negative = red.r.hi < 0;
  DDPair at_r = TableKernel(negative ? Neg(red.r) : red.r);
  if (negative) at_r.sine = Neg(at_r.sine);
  return RoundBoth(ByQuadrant(red.quadrant, at_r, Neg), kFirstError, red.err, out);
}

bool QuickSineCosine(double x, SineCosine* out) {
  DD r;
  double err;  // a bound on |r - the exact reduced angle|
  int quadrant;
  if (std::fabs(x) < kModerate) {
    Reduced red = ReduceModerate(x);
    r = red.r;
    err = red.err;
    quadrant = red.quadrant;
  } else {
    Fixed f;
    bool below;
    const int n = 6;
    quadrant = Reduce(std::fabs(x), n, &f, &below);
    int i = 0;
    while (i < n && f.w[i] == 0) ++i;
    // Five words from the first nonzero one hold f to 128 bits or more.
    if (i + 4 >= n) return false;  // no double comes this near a multiple of pi/2
    double part[5];
    for (int k = 0; k < 5; ++k)
      part[k] = std::ldexp(static_cast<double>(f.w[i + k]), -32 * (i + k + 1));
    DD v = FastTwoSum(part[0], part[1]);
    v = FastTwoSum(v.hi, ((v.lo + part[2]) + part[3]) + part[4]);
    r = Mul(v, kHalfPi);
    if (below) r = Neg(r);
    if (x < 0) {
      r = Neg(r);
      quadrant = (4 - quadrant) & 3;
    }
    err = std::fabs(r.hi) * 0x1p-100;
  }
  return RoundBoth(ByQuadrant(quadrant, Kernel(r), Neg), kKernelError, err, out);
}

SineCosine PreciseSineCosine(double x) {
  double s = 0.0, c = 0.0;
  int quadrant = 0;
  bool below = false;
  // The exact values are transcendental, never a double or a half-way
  // point; the published searches for the hardest cases put the precision
  // that decides them far below the 1024 bits of the last round.
  RoundWhenSure(
      8, [&](int n, Fixed* f) { quadrant = Reduce(std::fabs(x), n, f, &below); }, &s, &c);
  if (below) s = -s;
  SineCosine out = ByQuadrant(quadrant, SineCosine{s, c}, [](double v) { return -v; });
  if (x < 0) out.sine = -out.sine;
  return out;
}

SineCosine SineCosineOfDegrees(int degrees) {
  int turn = degrees % 360;
  if (turn < 0) turn += 360;
  int quadrant = turn / 90;
  int within = turn % 90;  // 0 to 89 degrees past the quadrant's start
  double s = 0.0, c = 1.0;
  if (within != 0) {
    // The smaller of the angle and its complement, as a fraction of a right
    // angle, f in (0, 1/2]: the fixed-point kernel's range. The fraction is
    // the long division of a whole number by 90, truncated.
    int e = within <= 45 ? within : 90 - within;
    double fs = 0.0, fc = 0.0;
    // The exact sines of whole degrees are never half-way between two
    // doubles (the rational ones are 0, 1/2 and 1); a few words decide them.
    RoundWhenSure(
        4,
        [e](int n, Fixed* f) {
          uint64_t rest = static_cast<uint64_t>(e);
          for (int i = 0; i < n; ++i) {
            uint64_t part = rest << 32;
            f->w[i] = static_cast<uint32_t>(part / 90);
            rest = part % 90;
          }
        },
        &fs, &fc);
    s = within <= 45 ? fs : fc;
    c = within <= 45 ? fc : fs;
  }
  SineCosine out = ByQuadrant(quadrant, SineCosine{s, c}, [](double v) { return -v; });
  // -0 + 0 is +0: a zero of the axes prints without a sign.
  out.sine += 0.0;
  out.cosine += 0.0;
  return out;
}

SineCosine SineCosineOf(double x) {
  if (!(std::fabs(x) < INFINITY)) {
    double nan = x - x;
    return {nan, nan};
  }
  // Below 2^-27, x^3/6 is under half a unit of x and x^2/2 under half a
  // unit of 1, on the side where the units are smaller.
  if (std::fabs(x) < 0x1p-27) return {x, 1.0};
  SineCosine out;
  if (TableSineCosine(x, &out)) return out;
  if (QuickSineCosine(x, &out)) return out;
  return PreciseSineCosine(x);
}

}  // namespace ellfoci
