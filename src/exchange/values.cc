// Value readers with a fixed grammar and clamping integers.
#include "exchange/values.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

const char* FieldsFrom(const char* line, size_t len, size_t pos) {
  return pos - 1 <= len ? line + (pos - 1) : "";
}

static const char* SkipSpace(const char* p) {
  while (isspace((unsigned char)*p)) p++;
  return p;
}

static bool HasWord(const char* p, const char* word) {
  size_t n = strlen(word);
  for (size_t i = 0; i < n; i++) {
    if (tolower((unsigned char)p[i]) != word[i]) return false;
  }
  return true;
}

// Length of the longest prefix of p that is a complete real, or 0.
static size_t RealExtent(const char* p) {
  const char* s = p;
  if (*s == '+' || *s == '-') s++;
  if (HasWord(s, "infinity")) return (size_t)(s + 8 - p);
  if (HasWord(s, "inf")) return (size_t)(s + 3 - p);
  if (HasWord(s, "nan")) {
    s += 3;
    if (*s == '(') {
      const char* q = s + 1;
      while (isalnum((unsigned char)*q) || *q == '_') q++;
      if (*q == ')') s = q + 1;
    }
    return (size_t)(s - p);
  }
  bool hex = s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
             (isxdigit((unsigned char)s[2]) || (s[2] == '.' && isxdigit((unsigned char)s[3])));
  int (*is_digit)(int) = isdigit;
  if (hex) {
    s += 2;
    is_digit = isxdigit;
  }
  const char* digits = s;
  while (is_digit((unsigned char)*s)) s++;
  size_t whole = (size_t)(s - digits);
  size_t frac = 0;
  if (*s == '.') {
    const char* f = s + 1;
    while (is_digit((unsigned char)*f)) f++;
    frac = (size_t)(f - s - 1);
    if (whole + frac > 0) s = f;
  }
  if (whole + frac == 0) return 0;
  char e = (char)tolower((unsigned char)*s);
  if (e == (hex ? 'p' : 'e')) {
    const char* x = s + 1;
    if (*x == '+' || *x == '-') x++;
    if (isdigit((unsigned char)*x)) {
      while (isdigit((unsigned char)*x)) x++;
      s = x;
    }
  }
  return (size_t)(s - p);
}

// Converts the n characters at p, a decimal real as RealExtent found it,
// when that is exact with one rounding: at most 2^53 as an integer of its
// digits, scaled by a power of ten of at most 22, which doubles hold exactly.
// Then one multiplication or division gives the correctly rounded value, as
// the library would. Returns false for anything else.
static bool ExactDecimal(const char* p, size_t n, double* value) {
  static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* end = p + n;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') p++;
  uint64_t m = 0;
  int scale = 0;
  bool point = false;
  for (; p < end && (isdigit((unsigned char)*p) || *p == '.'); p++) {
    if (*p == '.') {
      point = true;
      continue;
    }
    if (m > (uint64_t{1} << 53) / 10) return false;
    m = m * 10 + (uint64_t)(*p - '0');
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
  double v = (double)m;
  v = scale < 0 ? v / kPow10[-scale] : v * kPow10[scale];
  *value = negative ? -v : v;
  return true;
}

bool ReadReal(const char*& cursor, double* value) {
  const char* p = SkipSpace(cursor);
  size_t n = RealExtent(p);
  if (n == 0) return false;
  // The extent is settled here; the library converts the text, which both
  // builds round alike. Where its own idea of the extent differs, it gets
  // just the settled text.
  if (!ExactDecimal(p, n, value)) {
    char* end;
    double v = strtod(p, &end);
    if (end != p + n) v = strtod(std::string(p, n).c_str(), nullptr);
    *value = v;
  }
  cursor = p + n;
  return true;
}

// Reads an optional sign and a run of digits in base 10 or 16, saturating the
// magnitude at limit. Returns false when no digit follows.
static bool ReadMagnitude(const char*& cursor, int base, unsigned long long limit, bool* negative,
                          unsigned long long* magnitude) {
  const char* p = SkipSpace(cursor);
  *negative = false;
  if (*p == '+' || *p == '-') *negative = *p++ == '-';
  if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && isxdigit((unsigned char)p[2])) {
    p += 2;
  }
  unsigned long long m = 0;
  const char* start = p;
  for (;; p++) {
    int d;
    if (isdigit((unsigned char)*p)) {
      d = *p - '0';
    } else if (base == 16 && isxdigit((unsigned char)*p)) {
      d = tolower((unsigned char)*p) - 'a' + 10;
    } else {
      break;
    }
    m = m * (unsigned)base + (unsigned)d;
    if (m > limit) m = limit + 1;
  }
  if (p == start) return false;
  *magnitude = m;
  cursor = p;
  return true;
}

// Clamps a signed magnitude (saturated just past INT_MAX + 1) to int.
static int ClampDecimal(bool negative, unsigned long long m) {
  if (negative) return m > (unsigned long long)INT_MAX ? INT_MIN : -(int)m;
  return m > (unsigned long long)INT_MAX ? INT_MAX : (int)m;
}

bool ReadDec(const char*& cursor, int* value) {
  bool negative;
  unsigned long long m;
  if (!ReadMagnitude(cursor, 10, (unsigned long long)INT_MAX + 1, &negative, &m)) return false;
  *value = ClampDecimal(negative, m);
  return true;
}

bool ReadHex(const char*& cursor, int* value) {
  bool negative;
  unsigned long long m;
  if (!ReadMagnitude(cursor, 16, 0xffffffffULL, &negative, &m)) return false;
  // Like strtoul: an overflowing magnitude gives all ones whatever the sign;
  // otherwise a minus sign negates modulo 2^32.
  unsigned int bits = m > 0xffffffffULL ? 0xffffffffu : (unsigned int)m;
  if (negative && m <= 0xffffffffULL) bits = 0u - bits;
  *value = (int)bits;
  return true;
}

int ReadReals(const char* text, double* const* fields, int n) {
  int i = 0;
  while (i < n && ReadReal(text, fields[i])) i++;
  return i;
}

int DecimalPrefix(const char* text) {
  int value = 0;
  return ReadDec(text, &value) ? value : 0;
}
