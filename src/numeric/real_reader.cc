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

size_t ReadRealText(const char* p, double* value) {
  // The common case in one pass: a decimal without exponent that
  // ExactDecimal converts, read as it reads it. Anything else (an exponent,
  // hexadecimal, a word, too many digits) takes the two steps.
  constexpr uint64_t kMost = uint64_t{1} << 53;
  const char* s = p;
  bool negative = *s == '-';
  if (*s == '+' || *s == '-') s++;
  bool exact = !(s[0] == '0' && (s[1] == 'x' || s[1] == 'X'));
  uint64_t m = 0;
  const char* q = s;
  for (; IsDigit(static_cast<unsigned char>(*q)); q++) {
    if (m > kMost / 10) exact = false;
    m = m * 10 + static_cast<uint64_t>(*q - '0');
  }
  bool digits = q > s;
  int scale = 0;
  if (*q == '.') {
    const char* f = q + 1;
    for (; IsDigit(static_cast<unsigned char>(*f)); f++) {
      if (m > kMost / 10) exact = false;
      m = m * 10 + static_cast<uint64_t>(*f - '0');
      scale--;
    }
    if (f > q + 1) digits = true;
    if (digits) q = f;
  }
  if (exact && digits && *q != 'e' && *q != 'E' && m <= kMost && scale >= -22) {
    double v = static_cast<double>(m) / kPow10[-scale];
    *value = negative ? -v : v;
    return static_cast<size_t>(q - p);
  }
  size_t n = RealExtent(p);
  if (n > 0) *value = RealValue(p, n);
  return n;
}

}  // namespace ellfoci
