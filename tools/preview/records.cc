// Record reading on the command's own value readers.
#include "preview/records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "exchange/values.h"
#include "preview/shift_jis.h"

namespace ellfoci {

static bool Usable(const double* values, int n) {
  for (int i = 0; i < n; i++) {
    if (!std::isfinite(values[i]) || fabs(values[i]) > kCoordinateMax) return false;
  }
  return true;
}

// Reads up to N reals, as many as values holds, from 1-based position pos
// into values. Returns how many, or -1 when fewer than `need` read or one is
// not usable.
template <size_t N>
static int ReadValues(const char* line, size_t len, size_t pos, double (&values)[N], int need) {
  double* fields[N];
  for (size_t i = 0; i < N; i++) fields[i] = &values[i];
  int got = ReadReals(FieldsFrom(line, len, pos), fields, static_cast<int>(N));
  if (got < need || !Usable(values, got)) return -1;
  return got;
}

static RecordUse ReadLine(const char* line, size_t len, Shape* shape) {
  double v[4];
  if (ReadValues(line, len, 2, v, 4) < 0) return RecordUse::kMalformed;
  shape->kind = ShapeKind::kLine;
  shape->a = Point{v[0], v[1]};
  shape->b = Point{v[2], v[3]};
  return RecordUse::kShape;
}

static RecordUse ReadPoint(const char* line, size_t len, Shape* shape) {
  double v[2];
  if (ReadValues(line, len, 3, v, 2) < 0) return RecordUse::kMalformed;
  shape->kind = ShapeKind::kPoint;
  shape->a = Point{v[0], v[1]};
  return RecordUse::kShape;
}

static RecordUse ReadCircle(const char* line, size_t len, Shape* shape) {
  double v[7] = {0, 0, 0, 0, 0, 1, 0};
  int n = ReadValues(line, len, 3, v, 3);
  if (n < 0) return RecordUse::kMalformed;
  // A start angle alone makes no arc.
  if (n == 4) v[3] = 0;
  Curve c{v[0], v[1], v[2], v[5], v[6], v[3], v[4]};
  if (!CurveIsDrawable(c)) return RecordUse::kNone;
  shape->kind = ShapeKind::kCurve;
  shape->curve = c;
  return RecordUse::kShape;
}

static RecordUse ReadText(const char* line, size_t len, Shape* shape) {
  double v[4] = {0, 0, 1, 0};
  int n = ReadValues(line, len, 3, v, 2);
  const char* quote = static_cast<const char*>(memchr(line, '"', len));
  if (n < 0 || quote == nullptr) return RecordUse::kMalformed;
  if (n < 4 || (v[2] == 0 && v[3] == 0)) {
    v[2] = 1;
    v[3] = 0;
  }
  const char* text = quote + 1;
  size_t text_len = len - static_cast<size_t>(text - line);
  // The command ends every record with a blank; the text does not hold it.
  while (text_len > 0 && text[text_len - 1] == ' ') text_len--;
  if (text_len == 0) return RecordUse::kNone;
  shape->kind = ShapeKind::kText;
  shape->a = Point{v[0], v[1]};
  shape->b = Point{v[2], v[3]};
  shape->text = ShiftJisToUtf8(text, text_len);
  return RecordUse::kShape;
}

static RecordUse ReadColor(const char* line, size_t len, int* color) {
  const char* p = FieldsFrom(line, len, 3);
  int n = 0;
  if (!ReadDec(p, &n)) return RecordUse::kMalformed;
  *color = n;
  return RecordUse::kNone;
}

RecordUse ReadRecord(const char* line, size_t len, int* color, Shape* shape) {
  if (len == 0) return RecordUse::kNone;
  char second = len >= 2 ? line[1] : '\0';
  RecordUse use = RecordUse::kNone;
  if (line[0] == ' ') {
    use = ReadLine(line, len, shape);
  } else if (line[0] == 'p' && second == 't') {
    use = ReadPoint(line, len, shape);
  } else if (line[0] == 'c' && second == 'i') {
    use = ReadCircle(line, len, shape);
  } else if (line[0] == 'c' && second == 'h') {
    use = ReadText(line, len, shape);
  } else if (line[0] == 'l' && second == 'c') {
    return ReadColor(line, len, color);
  }
  if (use == RecordUse::kShape) shape->color = *color;
  return use;
}

void ReadDrawing(TextReader& in, Drawing& drawing) {
  char chunk[kChunkMax + 1];
  std::string record;
  int color = kFirstColor;
  unsigned line_no = 0;
  for (;;) {
    record.clear();
    bool any = false;
    bool ended = false;
    size_t n;
    while (!ended && (n = ReadChunk(in, chunk)) > 0) {
      any = true;
      ended = chunk[n - 1] == '\n';
      if (ended) n--;
      if (record.size() < kRecordMax) record.append(chunk, std::min(n, kRecordMax - record.size()));
    }
    if (!any) return;
    line_no++;
    // A CR before the newline is part of a line end (memory holding CR LF,
    // or a file with CR CR LF), not of the record.
    if (!record.empty() && record.back() == '\r') record.pop_back();
    Shape shape;
    RecordUse use = ReadRecord(record.c_str(), record.size(), &color, &shape);
    if (use == RecordUse::kShape) drawing.shapes.push_back(std::move(shape));
    if (use == RecordUse::kMalformed && drawing.malformed++ == 0) drawing.first_malformed = line_no;
  }
}

Drawing DrawingFromText(const std::string& text) {
  TextReader in;
  in = MemoryReader(text.data(), text.size());
  Drawing drawing;
  ReadDrawing(in, drawing);
  return drawing;
}

}  // namespace ellfoci
