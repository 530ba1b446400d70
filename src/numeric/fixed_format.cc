// Fixed-point decimal text from a double's bits: the mantissa times a power
// of five, shifted with round-half-even, in 64-bit pieces.
#include "numeric/fixed_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace ellfoci {

// Reals below this magnitude take the fast path: with twelve decimals their
// scaled value stays below 2^63.
constexpr double kFastLimit = 8388608.0;  // 2^23
constexpr uint64_t kPow5[13] = {1,     5,      25,      125,     625,      3125,     15625,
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

// Writes the decimal digits of n, at least min_digits of them with leading
// zeros, so that they end just before end; returns where they start.
static char* PutDigits(char* end, uint64_t n, int min_digits) {
  char* p = end;
  // 64-bit division is a library call on 32-bit builds: take nine digits at
  // a time, then go on in 32 bits.
  while (n >= 1000000000) {
    uint32_t part = (uint32_t)(n % 1000000000);
    n /= 1000000000;
    for (int i = 0; i < 9; i++) {
      *--p = (char)('0' + part % 10);
      part /= 10;
    }
  }
  uint32_t rest = (uint32_t)n;
  do {
    *--p = (char)('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  while (end - p < min_digits) *--p = '0';
  return p;
}

size_t FormatFixed(char* buf, double v, int decimals) {
  // A NaN fails the comparison too.
  if (!(fabs(v) < kFastLimit) || decimals < 0 || decimals > 12) return 0;
  int exp;
  double frac = frexp(fabs(v), &exp);
  uint64_t m = (uint64_t)ldexp(frac, 53);  // |v| = m * 2^(exp - 53) exactly
  // |v| * 10^d = m * 5^d * 2^(exp - 53 + d), and exp <= 23 keeps that power
  // of two negative: the digits are the rounded quotient.
  uint64_t n = ScaledRound(m, kPow5[decimals], 53 - exp - decimals);
  char digits[24];
  char* end = digits + sizeof digits;
  char* first = PutDigits(end, n, decimals + 1);
  size_t whole = (size_t)(end - first) - (size_t)decimals;
  size_t len = 0;
  // printf signs -0.0 and negatives that round to zero as well.
  if (std::signbit(v)) buf[len++] = '-';
  memcpy(buf + len, first, whole);
  len += whole;
  if (decimals > 0) {
    buf[len++] = '.';
    memcpy(buf + len, first + whole, (size_t)decimals);
    len += (size_t)decimals;
  }
  return len;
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
  std::string big((size_t)len + 1, '\0');
  snprintf(big.data(), big.size(), "%.*f", decimals, v);
  big.resize((size_t)len);
  return big;
}

}  // namespace ellfoci
