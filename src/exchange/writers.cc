// Record formats, byte for byte as the host reads them.
#include "exchange/writers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "numeric/fixed_format.h"

namespace ellfoci {

// A record put together in place and written in one piece. The buffer holds
// eight reals of the largest size with room to spare; a record that does not
// fit (a long text, or huge reals) moves to `spill` and goes on there, so
// every record comes out whole and spelled as the fast path spells it.
struct Record {
  char text[4096];
  size_t len = 0;
  bool spilled = false;
  std::string spill;
  bool newline_inside = false;  // a text put in holds a newline of its own
};

// The way on for a record that has outgrown its buffer.
static void Spill(Record& r, const char* text, size_t n) {
  if (!r.spilled) {
    r.spill.assign(r.text, r.len);
    r.spilled = true;
  }
  r.spill.append(text, n);
}

// Inline, so that a record's fixed pieces, of sizes known where they are
// put, are a few moves each.
static inline void Put(Record& r, const char* text, size_t n) {
  if (r.spilled || n > sizeof r.text - r.len) {
    Spill(r, text, n);
    return;
  }
  memcpy(r.text + r.len, text, n);
  r.len += n;
}

static inline void Put(Record& r, const char* text) { Put(r, text, strlen(text)); }

// A caller's text, which may hold newlines: the record then goes out as
// any text does.
static void PutText(Record& r, const char* text) {
  if (strchr(text, '\n') != nullptr) r.newline_inside = true;
  Put(r, text);
}

// The texts of the reals formatted last, by their bits and decimals. An
// ellipse's foci and its point P each go out three times (as a point, as a
// circle's centre or a line's end, and again as a line's end): the later
// times copy the text rather than work it out again. The texts are those
// FormatFixed gave, so every byte is as it would be without this.
class RecentReals {
 public:
  // Copies the text of v with `decimals` decimals to `to` (room for
  // kFixedMax characters) and returns its length, or 0 if it is not here.
  size_t Find(double v, int decimals, char* to) const {
    uint64_t bits = BitsOf(v);
    for (const Entry& e : entries_) {
      if (e.bits == bits && e.decimals == decimals && e.len != 0) {
        memcpy(to, e.text, kFixedMax);
        return e.len;
      }
    }
    return 0;
  }

  // Keeps the text of v, the first len of the kFixedMax characters at
  // `text`, in place of the oldest. (All kFixedMax are copied: a copy of a
  // size known here is a few moves, one of len a call.)
  void Keep(double v, int decimals, const char* text, size_t len) {
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % kEntries;
    e.bits = BitsOf(v);
    e.decimals = decimals;
    e.len = len;
    memcpy(e.text, text, kFixedMax);
  }

 private:
  // Three points of two coordinates and the circles' radius.
  static constexpr size_t kEntries = 8;
  struct Entry {
    uint64_t bits = 0;
    int decimals = 0;
    size_t len = 0;  // 0: empty
    char text[kFixedMax] = {};
  };

  static uint64_t BitsOf(double v) {
    uint64_t bits;
    memcpy(&bits, &v, sizeof bits);
    return bits;
  }

  Entry entries_[kEntries];
  size_t next_ = 0;
};

// One for the process: what it holds is a pure function of the keys, so it
// changes no output whichever stream or test writes next.
static RecentReals recent_reals;

// v with `decimals` decimals into `to` (room for kFixedMax characters), by
// the fast path; 0 where that does not take it (a huge real). Only the
// reals of points and radii, with twelve decimals, are looked up: a text's
// place is written once.
static size_t FormatReal(char* to, double v, int decimals) {
  bool point = decimals == 12;
  size_t n = point ? recent_reals.Find(v, decimals, to) : 0;
  if (n != 0) return n;
  n = std::isfinite(v) ? FormatFixed(to, v, decimals) : FormatNonFinite(to, v);
  if (point && n != 0) recent_reals.Keep(v, decimals, to, n);
  return n;
}

// Each value of v with `decimals` decimals, and a blank after it. The count
// is the array's own, so that no call can give another.
template <size_t N>
static void PutReals(Record& r, const double (&v)[N], int decimals) {
  for (size_t i = 0; i < N; i++) {
    // Formatted straight into the record while it has room for the longest
    // fast-path real and its blank.
    char buf[kFixedMax + 1];
    bool in_place = !r.spilled && sizeof r.text - r.len >= sizeof buf;
    char* at = in_place ? r.text + r.len : buf;
    size_t n = FormatReal(at, v[i], decimals);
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

// n in decimal, as "%d" prints it, ending just before `end` (room for
// eleven characters before it); returns where it starts.
static char* IntTextBefore(char* end, int n) {
  char* p = end;
  // The magnitude in unsigned arithmetic, where that of INT_MIN fits too.
  unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) *--p = '-';
  return p;
}

static void PutInt(Record& r, int n) {
  char buf[11];
  char* end = buf + sizeof buf;
  const char* p = IntTextBefore(end, n);
  Put(r, p, static_cast<size_t>(end - p));
}

// Writes the record, which ends with its newline. Most records are one
// line in the buffer, with a byte to spare for the line end: they go out in
// one piece, without a search for newlines.
static void WriteRecord(TextWriter& out, Record& r) {
  if (r.spilled) {
    WriteText(out, r.spill.data(), r.spill.size());
  } else if (r.newline_inside || r.len == sizeof r.text) {
    WriteText(out, r.text, r.len);
  } else {
    WriteLine(out, r.text, r.len);
  }
}

// An attribute record: its tag, n and a blank, as "<tag>%d \n" prints it.
// The tag's two letters, n, the blank and the newline fit a line of their
// own, with room for the CR a file stream puts in: no record buffer.
static void WriteAttribute(TextWriter& out, const char (&tag)[3], int n) {
  char line[2 + 11 + 3];
  char* end = line + 2 + 11;
  const char* digits = IntTextBefore(end, n);
  size_t count = static_cast<size_t>(end - digits);
  memmove(line + 2, digits, count);
  line[0] = tag[0];
  line[1] = tag[1];
  size_t len = 2 + count;
  line[len++] = ' ';
  line[len++] = '\n';
  WriteLine(out, line, len);
}

void Lcout(TextWriter& out, int color) { WriteAttribute(out, "lc", color); }
void Pnout(TextWriter& out, int pen) { WriteAttribute(out, "pn", pen); }
void Cnout(TextWriter& out, int kind) { WriteAttribute(out, "cn", kind); }

// The writers below build each record in place; beside each stands the
// printf format it matches for finite reals.

// Appends v with `decimals` decimals and a blank at line + *len, which has
// room for kFixedMax + 1 characters. False, *len as it was, where the fast
// path does not take v (a huge real).
static bool AppendReal(char* line, size_t* len, double v, int decimals) {
  size_t n = FormatReal(line + *len, v, decimals);
  if (n == 0) return false;
  line[*len + n] = ' ';
  *len += n + 1;
  return true;
}

// A record of a tag and reals alone, each with a blank after it. Where
// every real takes the fast path it is put together in a line sized for
// them; otherwise (a huge real) in the record buffer, as any record.
template <size_t T, size_t N>
static void WriteReals(TextWriter& out, const char (&tag)[T], const double (&v)[N], int decimals) {
  // The tag, each real and its blank, the newline and the room for a CR.
  char line[T - 1 + N * (kFixedMax + 1) + 2];
  size_t len = T - 1;
  memcpy(line, tag, len);
  size_t i = 0;
  while (i < N && AppendReal(line, &len, v[i], decimals)) i++;
  if (i == N) {
    line[len++] = '\n';
    WriteLine(out, line, len);
    return;
  }
  Record r;
  Put(r, tag);
  PutReals(r, v, decimals);
  Put(r, "\n");
  WriteRecord(out, r);
}

void Ten(TextWriter& out, double x, double y) {  // "pt %.12f %.12f \n"
  const double v[] = {x, y};
  WriteReals(out, "pt ", v, 12);
}

void Sen(TextWriter& out, double x1, double y1, double x2, double y2) {
  // " %.12f %.12f %.12f %.12f \n": a line record starts with a blank.
  const double v[] = {x1, y1, x2, y2};
  WriteReals(out, " ", v, 12);
}

void Kci(TextWriter& out, double x, double y, double r) {  // "ci %.12f %.12f %.12f \n"
  const double v[] = {x, y, r};
  WriteReals(out, "ci ", v, 12);
}

// "ch %.6f %.6f 3 0 \"", as every text record starts: the position, the two
// fixed fields and the one double quote that opens the text.
static void PutTextStart(Record& r, double x, double y) {
  const double v[] = {x, y};
  Put(r, "ch ");
  PutReals(r, v, 6);
  Put(r, "3 0 \"");
}

// The longest text a text record is put together for in a line of its own.
constexpr size_t kShortText = 64;

// A text record of a short text of one line, its position's reals and the
// number's (where there is one) on the fast path, put together in a line
// sized for them: "ch x y 3 0 \"text " and, for a number, "number ", then
// the newline. False, nothing written, for any other: the caller then
// builds the record as any other.
static bool WriteShortTextLine(TextWriter& out, double x, double y, const char* text,
                               const double* number) {
  char line[3 + 2 * (kFixedMax + 1) + 5 + kShortText + 1 + kFixedMax + 1 + 2];
  size_t len = 3;
  memcpy(line, "ch ", 3);  // NOLINT(bugprone-not-null-terminated-result): a counted line
  if (!AppendReal(line, &len, x, 6) || !AppendReal(line, &len, y, 6)) return false;
  memcpy(line + len, "3 0 \"", 5);  // NOLINT(bugprone-not-null-terminated-result): as above
  len += 5;
  for (size_t i = 0; text[i] != '\0'; i++) {
    if (i == kShortText || text[i] == '\n') return false;
    line[len++] = text[i];
  }
  line[len++] = ' ';
  if (number != nullptr && !AppendReal(line, &len, *number, 2)) return false;
  line[len++] = '\n';
  WriteLine(out, line, len);
  return true;
}

void MojiOutS(TextWriter& out, double x, double y, const char* text) {  // ...\"%s \n"
  if (WriteShortTextLine(out, x, y, text, nullptr)) return;
  Record r;
  PutTextStart(r, x, y);
  PutText(r, text);
  Put(r, " \n");
  WriteRecord(out, r);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the position first, as in every writer
void MojiOutSD(TextWriter& out, double x, double y, double number, const char* text) {
  // ...\"%s %.2f \n"
  if (WriteShortTextLine(out, x, y, text, &number)) return;
  Record r;
  PutTextStart(r, x, y);
  PutText(r, text);
  Put(r, " ");
  const double v[] = {number};
  PutReals(r, v, 2);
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
  Emit(out, "lc10 #%x \n", static_cast<unsigned>(color));
  const double v[] = {x1, y1, x2, y2, x3, y3, x4, y4};
  WriteReals(out, "sl ", v, 12);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): two points, as Sen takes them
double LengSen(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1;
  double dy = y2 - y1;
  return sqrt(dx * dx + dy * dy);
}

}  // namespace ellfoci
