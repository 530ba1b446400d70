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
constexpr uint64_t kPow10[13] = {1,           10,           100,          1000,      10000,
                                 100000,      1000000,      10000000,     100000000, 1000000000,
                                 10000000000, 100000000000, 1000000000000};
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

// The two digits of each number below 100, "00" to "99".
static const char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the `count` lowest decimal digits of n (count <= 9, n below 10^9),
// with leading zeros, so that they end just before end: two at a time, from
// the last.
static void PutDigits(char* end, uint32_t n, int count) {
  char* p = end;
  for (; count >= 2; count -= 2) {
    uint32_t pair = n % 100;
    n /= 100;
    p -= 2;
    memcpy(p, kDigitPairs + static_cast<size_t>(2) * pair, 2);
  }
  if (count == 1) *--p = static_cast<char>('0' + n % 10);
}

// Writes the eight decimal digits of n (below 10^8, with leading zeros) at
// to. The digits are worked out side by side in the lanes of one 64-bit
// word rather than one after the other: the halves of four digits in two
// 32-bit lanes, their hundreds in four 16-bit lanes, the tens in eight
// bytes. Each lane's division is a multiplication by a reciprocal that is
// exact for the lane's range (a / 100 = a * 10486 >> 20 for a < 10^4,
// a / 10 = a * 103 >> 10 for a < 100), and no lane's product reaches the
// next lane's bits that the mask keeps.
static void PutEightDigits(char* to, uint32_t n) {
  uint64_t v = (n / 10000) | static_cast<uint64_t>(n % 10000) << 32;
  uint64_t hundreds = ((v * 10486) >> 20) & 0x0000007F0000007Full;
  v = hundreds | (v - hundreds * 100) << 16;
  uint64_t tens = ((v * 103) >> 10) & 0x000F000F000F000Full;
  v = tens | (v - tens * 10) << 8;
  v |= 0x3030303030303030ull;
  // The first digit is in the lowest byte; the compiler makes these one
  // store.
  for (int i = 0; i < 8; i++) to[i] = static_cast<char>(v >> (8 * i));
}

// How many decimal digits n has: 1 for 0.
static int DigitCount(uint32_t n) {
  int count = 1;
  for (uint32_t bound = 10; count < 10 && n >= bound; bound *= 10) count++;
  return count;
}

size_t FormatFixed(char* buf, double v, int decimals) {
  // A NaN fails the comparison too.
  if (!(fabs(v) < kFastLimit) || decimals < 0 || decimals > 12) return 0;
  // |v| = m * 2^(exp - 53) exactly, from the double's fields: a normal
  // number's mantissa has its leading bit, a subnormal's has not.
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  int biased = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int exp = -1021;
  if (biased != 0) {
    m |= uint64_t{1} << 52;
    exp = biased - 1022;
  }
  // |v| = m / 2^s, and exp <= 23 makes s at least 30: the whole part is
  // m's bits above the s-th, below 2^23, and the rest a fraction f / 2^s.
  int shift = 53 - exp;
  uint32_t whole = shift < 64 ? static_cast<uint32_t>(m >> shift) : 0;
  uint64_t f = shift < 64 ? m & ((uint64_t{1} << shift) - 1) : m;
  uint64_t fraction = 0;
  if (decimals == 0) {
    // Rounded to a whole number: a half goes to the even one.
    whole = static_cast<uint32_t>(ScaledRound(m, 1, shift));
  } else {
    // The decimals are f * 10^d / 2^s = f * 5^d / 2^(s - d), rounded. A
    // tie goes to an even last decimal, and the decimals as one number have
    // the parity of the whole value's digits, as 10^d is even; decimals
    // that round up to 10^d carry into the whole part.
    fraction = ScaledRound(f, kPow5[decimals], shift - decimals);
    if (fraction == kPow10[decimals]) {
      fraction = 0;
      whole++;
    }
  }
  // Written in place, each digit where it belongs: sign, whole part, point,
  // decimals.
  size_t len = 0;
  // printf signs -0.0 and negatives that round to zero as well.
  if ((bits >> 63) != 0) buf[len++] = '-';
  int whole_digits = DigitCount(whole);
  PutDigits(buf + len + whole_digits, whole, whole_digits);
  len += static_cast<size_t>(whole_digits);
  if (decimals > 0) {
    buf[len++] = '.';
    char* end = buf + len + decimals;
    if (decimals >= 8) {
      PutEightDigits(end - 8, static_cast<uint32_t>(fraction % 100000000));
      PutDigits(end - 8, static_cast<uint32_t>(fraction / 100000000), decimals - 8);
    } else {
      PutDigits(end, static_cast<uint32_t>(fraction), decimals);
    }
    len += static_cast<size_t>(decimals);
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
  std::string big(static_cast<size_t>(len) + 1, '\0');
  snprintf(big.data(), big.size(), "%.*f", decimals, v);
  big.resize(static_cast<size_t>(len));
  return big;
}

}  // namespace ellfoci
