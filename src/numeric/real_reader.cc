// The grammar of a real, and its conversion: exact for short decimals, the
// C library's for the rest.
#include "numeric/real_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numeric/ascii_classes.h"

namespace ellfoci {

// The powers of ten that doubles hold exactly.
static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

static bool HasWord(const char* p, const char* word) {
  size_t n = strlen(word);
  for (size_t i = 0; i < n; i++) {
    if (ToLower(static_cast<unsigned char>(p[i])) != static_cast<unsigned char>(word[i]))
      return false;
  }
  return true;
}

size_t RealExtent(const char* p) {
  const char* s = p;
  if (*s == '+' || *s == '-') s++;
  if (HasWord(s, "infinity")) return static_cast<size_t>(s + 8 - p);
  if (HasWord(s, "inf")) return static_cast<size_t>(s + 3 - p);
  if (HasWord(s, "nan")) {
    s += 3;
    if (*s == '(') {
      const char* q = s + 1;
      while (IsAlnum(static_cast<unsigned char>(*q)) || *q == '_') q++;
      if (*q == ')') s = q + 1;
    }
    return static_cast<size_t>(s - p);
  }
  bool hex = s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
             (IsXDigit(static_cast<unsigned char>(s[2])) ||
              (s[2] == '.' && IsXDigit(static_cast<unsigned char>(s[3]))));
  if (hex) s += 2;
  auto is_digit = [hex](unsigned char c) { return hex ? IsXDigit(c) : IsDigit(c); };
  const char* digits = s;
  while (is_digit(static_cast<unsigned char>(*s))) s++;
  size_t whole = static_cast<size_t>(s - digits);
  size_t frac = 0;
  if (*s == '.') {
    const char* f = s + 1;
    while (is_digit(static_cast<unsigned char>(*f))) f++;
    frac = static_cast<size_t>(f - s - 1);
    if (whole + frac > 0) s = f;
  }
  if (whole + frac == 0) return 0;
  char e = static_cast<char>(ToLower(static_cast<unsigned char>(*s)));
  if (e == (hex ? 'p' : 'e')) {
    const char* x = s + 1;
    if (*x == '+' || *x == '-') x++;
    if (IsDigit(static_cast<unsigned char>(*x))) {
      while (IsDigit(static_cast<unsigned char>(*x))) x++;
      s = x;
    }
  }
  return static_cast<size_t>(s - p);
}

// Converts the n characters at p, a decimal real as RealExtent found it,
// when that is exact with one rounding: at most 2^53 as an integer of its
// digits, scaled by a power of ten of at most 22, which doubles hold exactly.
// Then one multiplication or division gives the correctly rounded value, as
// the library would. Returns false for anything else.
static bool ExactDecimal(const char* p, size_t n, double* value) {
  const char* end = p + n;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') p++;
  uint64_t m = 0;
  int scale = 0;
  bool point = false;
  for (; p < end && (IsDigit(static_cast<unsigned char>(*p)) || *p == '.'); p++) {
    if (*p == '.') {
      point = true;
      continue;
    }
    if (m > (uint64_t{1} << 53) / 10) return false;
    m = m * 10 + static_cast<uint64_t>(*p - '0');
    if (point) scale--;
  }
  if (m > (uint64_t{1} << 53)) return false;
  if (p < end) {
    // An exponent, which RealExtent took only with its digits; any other
    // rest (hexadecimal, inf, nan) is the library's.
    if (*p != 'e' && *p != 'E') return false;
    p++;
    bool minus = *p == '-';
    if (*p == '+' || *p == '-') p++;
    int e = 0;
    for (; p < end; p++) {
      if (e > 100) return false;
      e = e * 10 + (*p - '0');
    }
    scale += minus ? -e : e;
  }
  if (scale < -22 || scale > 22) return false;
  double v = static_cast<double>(m);
  v = scale < 0 ? v / kPow10[-scale] : v * kPow10[scale];
  *value = negative ? -v : v;
  return true;
}

double RealValue(const char* p, size_t n) {
  double v;
  if (ExactDecimal(p, n, &v)) return v;
  // The library converts the text, which both builds round alike. Where its
  // own idea of the extent differs, it gets just the settled text.
  char* end;
  v = strtod(p, &end);
  if (end != p + n) v = strtod(std::string(p, n).c_str(), nullptr);
  return v;
}

// The 8 characters at p as one word, the first in the lowest byte, whatever
// the machine's byte order.
static uint64_t LoadEight(const char* p) {
  unsigned char bytes[8];
  memcpy(bytes, p, sizeof bytes);
  uint64_t word = 0;
  for (int i = 7; i >= 0; i--) word = word << 8 | bytes[i];
  return word;
}

// The number of leading characters of word (as LoadEight loads them) that
// are decimal digits, 0 to 8. Less '0', a digit is a byte below 10: one at
// 0x80 or above has its top bit set already, one from 10 to 0x7f gets it by
// adding 0x76. A borrow or carry between bytes reaches only the bytes after
// the one that caused it, which is no digit, so the first byte flagged is
// the first that is no digit.
static int LeadingDigits(uint64_t word) {
  uint64_t less = word - 0x3030303030303030;
  uint64_t others = (less | (less + 0x7676767676767676)) & 0x8080808080808080;
  if (others == 0) return 8;
  return __builtin_ctzll(others) / 8;
}

// The value of the first k (1 to 8) of the digits LoadEight loaded as word.
// The digits are moved to the top, zeros before them, and combined: pairs,
// then fours, then all eight, each step one multiplication.
static uint64_t DigitsValue(uint64_t word, int k) {
  word -= 0x3030303030303030;
  word <<= 8 * (8 - k);
  word = word * 10 + (word >> 8);  // bytes 0, 2, 4, 6: two digits each
  constexpr uint64_t kPairs = 0x000000ff000000ff;
  // The high half gathers the first pair times 10^6 and the third times
  // 10^2, the second times 10^4 and the fourth; the low half never
  // carries into it.
  return ((word & kPairs) * (100 + (uint64_t{1000000} << 32)) +
          ((word >> 16) & kPairs) * (1 + (uint64_t{10000} << 32))) >>
         32;
}

// The mantissa the one-pass reading takes at most.
constexpr uint64_t kMost = uint64_t{1} << 53;

// For k digits more, the largest mantissa that may take them without
// passing kMost: kMost / 10^k.
static const uint64_t kRoomFor[] = {kMost,           kMost / 10,       kMost / 100,
                                    kMost / 1000,    kMost / 10000,    kMost / 100000,
                                    kMost / 1000000, kMost / 10000000, kMost / 100000000};
static const uint64_t kTenTo[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Reads the run of decimal digits at q into *m (m = m * 10 + d for each),
// up to eight at a time where eight characters lie before end. Returns the
// run's end, or null once m would pass kMost: the decimal is then not for
// the one-pass reading.
static inline const char* ReadDigits(const char* q, const char* end, uint64_t* m) {
  uint64_t v = *m;
  while (end - q >= 8) {
    uint64_t word = LoadEight(q);
    int k = LeadingDigits(word);
    if (k == 0) break;
    if (v > kRoomFor[k]) return nullptr;
    v = v * kTenTo[k] + DigitsValue(word, k);
    q += k;
    if (k < 8) {
      *m = v;
      return q;
    }
  }
  for (; IsDigit(static_cast<unsigned char>(*q)); q++) {
    if (v > kMost / 10) return nullptr;
    v = v * 10 + static_cast<uint64_t>(*q - '0');
  }
  *m = v;
  return q;
}

// The common case in one pass: a decimal without exponent that
// ExactDecimal converts, read as it reads it. Returns its length, its value
// in *value, or 0 for anything else (an exponent, hexadecimal, a word, too
// many digits), which takes the two steps.
static size_t PlainDecimal(const char* p, const char* end, double* value) {
  // A drawing's signs go either way at random: they are taken without a
  // branch, and the minus goes onto the value as its sign bit, as -v does.
  const char* s = p;
  bool negative = *s == '-';
  s += negative || *s == '+' ? 1 : 0;
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return 0;
  uint64_t m = 0;
  const char* q = ReadDigits(s, end, &m);
  if (q == nullptr) return 0;
  bool digits = q > s;
  int scale = 0;
  if (*q == '.') {
    const char* f = ReadDigits(q + 1, end, &m);
    if (f == nullptr) return 0;
    scale = -static_cast<int>(f - q - 1);
    if (f > q + 1) digits = true;
    if (digits) q = f;
  }
  if (!digits || *q == 'e' || *q == 'E' || m > kMost || scale < -22) return 0;
  double v = static_cast<double>(m) / kPow10[-scale];
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  bits |= static_cast<uint64_t>(negative) << 63;
  memcpy(value, &bits, sizeof bits);
  return static_cast<size_t>(q - p);
}

size_t ReadRealText(const char* p, const char* end, double* value) {
  size_t n = PlainDecimal(p, end, value);
  if (n > 0) return n;
  n = RealExtent(p);
  if (n > 0) *value = RealValue(p, n);
  return n;
}

size_t ReadRealText(const char* p, double* value) { return ReadRealText(p, p + strlen(p), value); }

}  // namespace ellfoci
