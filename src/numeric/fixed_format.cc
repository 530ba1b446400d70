// Fixed-point decimal text from a double's bits: the fraction times a power
// of five, shifted with round-half-even, in 64-bit pieces, and the digits
// worked out several at a time in the lanes of a word.
#include "numeric/fixed_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace ellfoci {

// Reals below this magnitude take the fast path: the whole part has at most
// seven digits, and the decimals with twelve places stay below 2^40.
constexpr double kFastLimit = 8388608.0;  // 2^23
constexpr uint64_t kPow10[13] = {1,           10,           100,          1000,      10000,
                                 100000,      1000000,      10000000,     100000000, 1000000000,
                                 10000000000, 100000000000, 1000000000000};
constexpr uint32_t kPow5[13] = {1,     5,      25,      125,     625,      3125,     15625,
                                78125, 390625, 1953125, 9765625, 48828125, 244140625};

// round(m * c / 2^s), halves to even, for m < 2^53, c < 2^28 and s >= 1,
// where the result is below 2^63. The product takes up to 81 bits: it is
// kept as hi * 2^32 + lo, lo below 2^32, so that no build needs 128-bit
// integers.
static uint64_t ScaledRound(uint64_t m, uint64_t c, int s) {
  uint64_t a = (m & 0xffffffffu) * c;
  uint64_t hi = (m >> 32) * c + (a >> 32);
  uint64_t lo = a & 0xffffffffu;
  // t is the product shifted by one bit less than asked, so its last bit is
  // the half; below tells whether any bit under that one is set.
  int k = s - 1;
  uint64_t t, below;
  if (k <= 32) {
    t = (hi << (32 - k)) | (lo >> k);
    below = lo & ((uint64_t{1} << k) - 1);
  } else if (k < 96) {
    t = hi >> (k - 32);
    below = lo | (hi & ((uint64_t{1} << (k - 32)) - 1));
  } else {
    return 0;  // the product is below 2^81: less than a half
  }
  uint64_t q = t >> 1;
  if ((t & 1) != 0 && (below != 0 || (q & 1) != 0)) q++;
  return q;
}

// The four decimal digits of n (below 10^4, with leading zeros) as the bytes
// of one word, the first digit in the lowest byte, each digit's value (not
// yet its character). The digits are worked out side by side in the lanes of
// the word rather than one after the other: the hundreds and the rest in two
// 16-bit lanes, then the tens in four bytes. A lane a whose quotient by 10^k
// is q splits into q | (a - q * 10^k) << w, which is a << w less
// q * (10^k << w - 1): no lane goes below zero or reaches the next, so one
// subtraction splits both lanes. The divisions are multiplications by
// reciprocals exact for the range (a / 100 = a * 10486 >> 20 for a < 10^4,
// a / 10 = a * 103 >> 10 for a < 100), and no lane's product reaches the
// next lane's bits that the mask keeps. All of it is 32-bit arithmetic,
// which the 32-bit build does in single instructions as well.
static uint32_t FourDigits(uint32_t n) {
  uint32_t hundreds = (n * 10486) >> 20;
  uint32_t v = (n << 16) - hundreds * ((100 << 16) - 1);
  uint32_t tens = ((v * 103) >> 10) & 0x000F000Fu;
  return (v << 8) - tens * ((10 << 8) - 1);
}

// The eight decimal digits of n (below 10^8), as FourDigits gives four.
static uint64_t EightDigits(uint32_t n) {
  return FourDigits(n / 10000) | static_cast<uint64_t>(FourDigits(n % 10000)) << 32;
}

// The words' lowest byte goes first: both builds run on little-endian
// processors, where a word's bytes are stored lowest first.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "digits are stored lowest byte first");

static void Put8(char* to, uint64_t v) { memcpy(to, &v, sizeof v); }

static void Put4(char* to, uint32_t v) { memcpy(to, &v, sizeof v); }

constexpr uint64_t kZeros8 = 0x3030303030303030ull;  // '0' in every byte
constexpr uint32_t kZeros4 = 0x30303030u;

// How many decimal digits n (below 2^23) has: 1 for 0. A number of b bits
// has floor(b * log10 2) digits or one more, and 1233 / 4096 is log10 2
// closely enough for every b up to 23: one comparison tells which, with no
// branch on the value.
static unsigned DigitCount(uint32_t n) {
  n |= 1;  // 0 has as many digits as 1
  unsigned bits = 32 - static_cast<unsigned>(__builtin_clz(n));
  unsigned fewer = bits * 1233 >> 12;
  return fewer + (n >= static_cast<uint32_t>(kPow10[fewer]));
}

// The work of FormatFixed once its argument is known to fit: written so
// that FormatFixed can have it with the common decimal counts fixed, where
// the shifts and the layout of the digits become constants.
static inline size_t FormatFitting(char* buf, uint64_t bits, int decimals) {
  // |v| = m / 2^s exactly, from the double's fields: a normal number's
  // mantissa has its leading bit and s = 1075 - its biased exponent, a
  // subnormal's has not and s = 1074. Below 2^23, s is at least 30.
  int biased = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  uint32_t whole = 0;
  uint64_t fraction;
  if (biased > 1075 - 64) {
    // s < 64, which is |v| >= 2^-11: the whole part is m's bits above the
    // s-th, below 2^23, and the rest a fraction that fits 64 bits exactly,
    // as f / 2^64.
    m |= uint64_t{1} << 52;
    int shift = 1075 - biased;
    whole = static_cast<uint32_t>(m >> shift);
    uint64_t f = m << (64 - shift);  // the whole part's bits fall off the top
    // The decimals are P / 2^(64 - d) for P = f * 5^d, rounded. P takes up
    // to 92 bits: it is kept as b * 2^32 + a_low, a_low below 2^32, so that
    // no build needs 128-bit integers.
    uint64_t c = kPow5[decimals];
    uint64_t a = (f & 0xffffffffu) * c;
    uint64_t b = (f >> 32) * c + (a >> 32);
    // Halves to even: (P + 2^(63 - d) - 1 + odd) >> (64 - d), where odd is
    // the parity of the last digit, rounds up just when the rest is above
    // a half, or a half and the digit odd. As d <= 12, a_low lies below the
    // half, and the sum's bits above the 32nd are b + 2^(31 - d) - 1, plus
    // one unless a_low and odd are both 0. The last digit is that of the
    // decimals as one number, as 10^d is even; with none, the whole part's.
    int k = 32 - decimals;
    uint64_t odd = (decimals == 0 ? whole : b >> k) & 1;
    uint64_t rest = (a & 0xffffffffu) != 0 ? 1 : 0;
    fraction = (b + ((uint64_t{1} << (k - 1)) - 1) + (rest | odd)) >> k;
  } else {
    // Below 2^-11 the whole part is 0 and the fraction has bits beyond
    // 2^-64, which times 5^d can carry up into the half: the general
    // rounding, which keeps them all (with no decimals, that of the value
    // itself).
    int shift = 1074;
    if (biased != 0) {
      m |= uint64_t{1} << 52;
      shift = 1075 - biased;
    }
    fraction = ScaledRound(m, kPow5[decimals], shift - decimals);
  }
  // Decimals that round up to 10^d carry into the whole part.
  if (fraction == kPow10[decimals]) {
    fraction = 0;
    whole++;
  }
  // Written in place, each piece as one store of whole words: sign, whole
  // part, point, decimals. A store may write digits past its piece's end;
  // the next piece writes over them, and the last one's stay within
  // kFixedMax. printf signs -0.0 and negatives that round to zero as well;
  // without a sign the whole part writes over the '-'.
  buf[0] = '-';
  size_t len = static_cast<size_t>(bits >> 63);
  unsigned whole_digits = DigitCount(whole);
  Put8(buf + len, (EightDigits(whole) | kZeros8) >> (8 * (8 - whole_digits)));
  len += whole_digits;
  if (decimals == 0) return len;
  buf[len++] = '.';
  if (decimals > 8) {
    // Below 2^40, so the high part is one 32-bit division: 10^8 = 2^8 * 390625.
    uint32_t high = static_cast<uint32_t>(fraction >> 8) / 390625;
    uint32_t low = static_cast<uint32_t>(fraction) - high * 100000000u;
    int high_digits = decimals - 8;
    Put4(buf + len, (FourDigits(high) | kZeros4) >> (8 * (4 - high_digits)));
    Put8(buf + len + high_digits, EightDigits(low) | kZeros8);
  } else {
    uint32_t digits = static_cast<uint32_t>(fraction);
    Put8(buf + len, (EightDigits(digits) | kZeros8) >> (8 * (8 - decimals)));
  }
  return len + static_cast<size_t>(decimals);
}

size_t FormatFixed(char* buf, double v, int decimals) {
  // A NaN fails the comparison too.
  if (!(fabs(v) < kFastLimit) || decimals < 0 || decimals > 12) return 0;
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  // The counts the records use most, each with its own copy of the work.
  switch (decimals) {
    case 12:
      return FormatFitting(buf, bits, 12);
    case 6:
      return FormatFitting(buf, bits, 6);
    case 2:
      return FormatFitting(buf, bits, 2);
    default:
      return FormatFitting(buf, bits, decimals);
  }
}

size_t FormatNonFinite(char* buf, double v) {
  if (std::isfinite(v)) return 0;
  const char* text = std::isnan(v) ? (std::signbit(v) ? "-nan" : "nan") : (v < 0 ? "-inf" : "inf");
  size_t n = strlen(text);
  memcpy(buf, text, n);  // NOLINT(bugprone-not-null-terminated-result): counted text
  return n;
}

std::string FixedText(double v, int decimals) {
  char buf[kFixedMax];
  size_t n = FormatNonFinite(buf, v);
  if (n == 0) n = FormatFixed(buf, v, decimals);
  if (n > 0) return std::string(buf, n);
  // A huge real: the C libraries of both builds print its digits exactly.
  int len = snprintf(nullptr, 0, "%.*f", decimals, v);
  std::string big(static_cast<size_t>(len) + 1, '\0');
  snprintf(big.data(), big.size(), "%.*f", decimals, v);
  big.resize(static_cast<size_t>(len));
  return big;
}

}  // namespace ellfoci
