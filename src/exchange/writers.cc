// Record formats, byte for byte as the host reads them.
#include "exchange/writers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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

// A record put together in place and written in one piece. The buffer holds
// eight reals of the largest size with room to spare; a record that does not
// fit (a long text, or huge reals) moves to `spill` and goes on there, so
// every record comes out whole and spelled as the fast path spells it.
struct Record {
  char text[4096];
  size_t len = 0;
  bool spilled = false;
  std::string spill;
};

static void Put(Record& r, const char* text, size_t n) {
  if (!r.spilled && n > sizeof r.text - r.len) {
    r.spill.assign(r.text, r.len);
    r.spilled = true;
  }
  if (r.spilled) {
    r.spill.append(text, n);
  } else {
    memcpy(r.text + r.len, text, n);
    r.len += n;
  }
}

static void Put(Record& r, const char* text) { Put(r, text, strlen(text)); }

// Writes a NaN or an infinity into buf (room for kFixedMax characters) and
// returns the length; returns 0 for a finite v.
static size_t FormatNonFinite(char* buf, double v) {
  if (std::isfinite(v)) return 0;
  const char* text = std::isnan(v) ? (std::signbit(v) ? "-nan" : "nan") : (v < 0 ? "-inf" : "inf");
  size_t n = strlen(text);
  memcpy(buf, text, n);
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
  snprintf(&big[0], big.size(), "%.*f", decimals, v);
  big.resize((size_t)len);
  return big;
}

// Each value with `decimals` decimals, and a blank after it.
static void PutReals(Record& r, const double* v, int count, int decimals) {
  for (int i = 0; i < count; i++) {
    // Formatted straight into the record while it has room for the longest
    // fast-path real and its blank.
    char buf[kFixedMax + 1];
    bool in_place = !r.spilled && sizeof r.text - r.len >= sizeof buf;
    char* at = in_place ? r.text + r.len : buf;
    size_t n = FormatNonFinite(at, v[i]);
    if (n == 0) n = FormatFixed(at, v[i], decimals);
    if (n == 0) {
      Put(r, (FixedText(v[i], decimals) + ' ').c_str());  // a huge real
      continue;
    }
    at[n++] = ' ';
    if (in_place) {
      r.len += n;
    } else {
      Put(r, buf, n);
    }
  }
}

// n in decimal.
static void PutInt(Record& r, int n) {
  char buf[16];
  snprintf(buf, sizeof buf, "%d", n);
  Put(r, buf);
}

static void WriteRecord(TextWriter& out, const Record& r) {
  if (r.spilled) {
    WriteText(out, r.spill.data(), r.spill.size());
  } else {
    WriteText(out, r.text, r.len);
  }
}

void Lcout(TextWriter& out, int color) { Emit(out, "lc%d \n", color); }
void Pnout(TextWriter& out, int pen) { Emit(out, "pn%d \n", pen); }
void Cnout(TextWriter& out, int kind) { Emit(out, "cn%d \n", kind); }

// The writers below build each record in place; beside each stands the
// printf format it matches for finite reals.

void Ten(TextWriter& out, double x, double y) {  // "pt %.12f %.12f \n"
  const double v[] = {x, y};
  Record r;
  Put(r, "pt ");
  PutReals(r, v, 2, 12);
  Put(r, "\n");
  WriteRecord(out, r);
}

void Sen(TextWriter& out, double x1, double y1, double x2, double y2) {
  // " %.12f %.12f %.12f %.12f \n": a line record starts with a blank.
  const double v[] = {x1, y1, x2, y2};
  Record r;
  Put(r, " ");
  PutReals(r, v, 4, 12);
  Put(r, "\n");
  WriteRecord(out, r);
}

void Kci(TextWriter& out, double x, double y, double r) {  // "ci %.12f %.12f %.12f \n"
  const double v[] = {x, y, r};
  Record rec;
  Put(rec, "ci ");
  PutReals(rec, v, 3, 12);
  Put(rec, "\n");
  WriteRecord(out, rec);
}

// "ch %.6f %.6f 3 0 \"", as every text record starts: the position, the two
// fixed fields and the one double quote that opens the text.
static void PutTextStart(Record& r, double x, double y) {
  const double v[] = {x, y};
  Put(r, "ch ");
  PutReals(r, v, 2, 6);
  Put(r, "3 0 \"");
}

void MojiOutS(TextWriter& out, double x, double y, const char* text) {  // ...\"%s \n"
  Record r;
  PutTextStart(r, x, y);
  Put(r, text);
  Put(r, " \n");
  WriteRecord(out, r);
}

void MojiOutSD(TextWriter& out, double x, double y, double number, const char* text) {
  // ...\"%s %.2f \n"
  Record r;
  PutTextStart(r, x, y);
  Put(r, text);
  Put(r, " ");
  PutReals(r, &number, 1, 2);
  Put(r, "\n");
  WriteRecord(out, r);
}

void MojiOutD1(TextWriter& out, double x, double y, int n) {  // ...\"%d \n"
  Record r;
  PutTextStart(r, x, y);
  PutInt(r, n);
  Put(r, " \n");
  WriteRecord(out, r);
}

void MojiOutD2(TextWriter& out, double x, double y, int n, int m) {  // ...\"%d,%d \n"
  Record r;
  PutTextStart(r, x, y);
  PutInt(r, n);
  Put(r, ",");
  PutInt(r, m);
  Put(r, " \n");
  WriteRecord(out, r);
}

void SolidSQ(TextWriter& out, double x1, double y1, double x2, double y2, double x3, double y3,
             double x4, double y4, int color) {
  // "lc10 #%x \n", then "sl" and eight times "%.12f ".
  Emit(out, "lc10 #%x \n", (unsigned)color);
  const double v[] = {x1, y1, x2, y2, x3, y3, x4, y4};
  Record r;
  Put(r, "sl ");
  PutReals(r, v, 8, 12);
  Put(r, "\n");
  WriteRecord(out, r);
}

double LengSen(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1;
  double dy = y2 - y1;
  return sqrt(dx * dx + dy * dy);
}
