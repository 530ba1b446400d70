// Value readers with a fixed grammar and clamping integers.
#include "exchange/values.h"

#include <climits>
#include <cstring>

#include "numeric/ascii_classes.h"
#include "numeric/real_reader.h"

namespace ellfoci {

const char* FieldsFrom(const char* line, size_t len, size_t pos) {
  return pos - 1 <= len ? line + (pos - 1) : line + len;
}

static const char* SkipSpace(const char* p) {
  while (IsSpace(static_cast<unsigned char>(*p))) p++;
  return p;
}

// ReadReal, in a text that ends at end (its NUL).
static bool ReadRealBefore(const char*& cursor, const char* end, double* value) {
  const char* p = SkipSpace(cursor);
  size_t n = ReadRealText(p, end, value);
  if (n == 0) return false;
  cursor = p + n;
  return true;
}

bool ReadReal(const char*& cursor, double* value) {
  return ReadRealBefore(cursor, cursor + strlen(cursor), value);
}

// Reads an optional sign and a run of digits in base 10 or 16, saturating the
// magnitude at limit. Returns false when no digit follows.
static bool ReadMagnitude(const char*& cursor, int base, unsigned long long limit, bool* negative,
                          unsigned long long* magnitude) {
  const char* p = SkipSpace(cursor);
  *negative = false;
  if (*p == '+' || *p == '-') *negative = *p++ == '-';
  if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
      IsXDigit(static_cast<unsigned char>(p[2]))) {
    p += 2;
  }
  unsigned long long m = 0;
  const char* start = p;
  for (;; p++) {
    int d;
    if (IsDigit(static_cast<unsigned char>(*p))) {
      d = *p - '0';
    } else if (base == 16 && IsXDigit(static_cast<unsigned char>(*p))) {
      d = ToLower(static_cast<unsigned char>(*p)) - 'a' + 10;
    } else {
      break;
    }
    m = m * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    if (m > limit) m = limit + 1;
  }
  if (p == start) return false;
  *magnitude = m;
  cursor = p;
  return true;
}

// Clamps a signed magnitude (saturated just past INT_MAX + 1) to int.
static int ClampDecimal(bool negative, unsigned long long m) {
  if (negative)
    return m > static_cast<unsigned long long>(INT_MAX) ? INT_MIN : -static_cast<int>(m);
  return m > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(m);
}

bool ReadDec(const char*& cursor, int* value) {
  bool negative;
  unsigned long long m;
  if (!ReadMagnitude(cursor, 10, static_cast<unsigned long long>(INT_MAX) + 1, &negative, &m))
    return false;
  *value = ClampDecimal(negative, m);
  return true;
}

bool ReadHex(const char*& cursor, int* value) {
  bool negative;
  unsigned long long m;
  if (!ReadMagnitude(cursor, 16, 0xffffffffULL, &negative, &m)) return false;
  // Like strtoul: an overflowing magnitude gives all ones whatever the sign;
  // otherwise a minus sign negates modulo 2^32.
  unsigned int bits = m > 0xffffffffULL ? 0xffffffffu : static_cast<unsigned int>(m);
  if (negative && m <= 0xffffffffULL) bits = 0u - bits;
  *value = static_cast<int>(bits);
  return true;
}

int ReadReals(const char* text, double* const* fields, int n) {
  // The end is found once for the record, not once for each value.
  return ReadReals(text, text + strlen(text), fields, n);
}

int ReadReals(const char* text, const char* end, double* const* fields, int n) {
  int i = 0;
  while (i < n && ReadRealBefore(text, end, fields[i])) i++;
  return i;
}

int DecimalPrefix(const char* text) {
  int value = 0;
  return ReadDec(text, &value) ? value : 0;
}

}  // namespace ellfoci
