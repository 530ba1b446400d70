// Fuzz target: arbitrary bytes as the exchange file's content, run through the
// scanner, the focus annotation and the restore block in memory.
//
// The first kOptionBytes bytes of an input of at least that size choose the
// options; the rest is the content as read (plain newlines). Every run is
// checked against the output's layout: the comment and "bz" chunks copied in
// order, fourteen records for each ellipse record and none for any other,
// the focus circles' radius and the sum as the drawing's units and its layer
// group's scale make them, the not-an-ellipse notice and the level-1
// comments where due, and the restore block at the very end. A property that
// does not hold aborts.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "annotate/annotation.h"
#include "annotate/run_output.h"
#include "annotate/settings.h"
#include "driver/options.h"
#include "exchange/text_stream.h"
#include "exchange/values.h"
#include "numeric/fixed_format.h"
#include "support/expected_lines.h"
#include "support/reference_chunks.h"

namespace ellfoci {

namespace {

constexpr size_t kOptionBytes = 4;

[[noreturn]] void Fail(const char* property, const std::string& detail) {
  fprintf(stderr, "property does not hold: %s\n  at: %s\n", property, detail.c_str());
  abort();
}

void Check(bool holds, const char* property, const std::string& detail) {
  if (!holds) Fail(property, detail);
}

// What the chunks so far say of the ellipse to come: its record, which keeps
// the earlier records' values where it stops early, the units, and the scale
// of its layer group.
struct Model {
  CircleRecord circle;
  bool paper = false;  // from the first "bz" chunk on
  int group = 0;
  double scales[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

  double GroupScale() const { return group >= 0 && group < 16 ? scales[group] : 1.0; }
};

void Follow(Model& model, const std::string& chunk) {
  const char* line = chunk.c_str();
  char second = chunk.size() >= 2 ? chunk[1] : '\0';
  if (line[0] == 'b' && second == 'z') model.paper = true;
  if (line[0] == 'l' && second == 'g') {
    const char* cursor = FieldsFrom(line, chunk.size(), kAfterTag);
    ReadHex(cursor, &model.group);
  }
  if (line[0] == 'h' && second == 's') {
    double* fields[16];
    for (int i = 0; i < 16; i++) fields[i] = &model.scales[i];
    ReadReals(FieldsFrom(line, chunk.size(), kAfterTagAndOne), fields, 16);
  }
  if (line[0] == 'c' && second == 'i') {
    ReadCircleRecord(model.circle, FieldsFrom(line, chunk.size(), kAfterTag));
  }
}

// The focus circles' radius and the sum an ellipse gets: the sum is its real
// length, 2a times the scale in paper dimensions and 2a in real size; the
// circles are 4 on paper, 4 times a scale that is finite and above 0 in real
// size.
struct Sized {
  std::string radius;  // twelve decimals
  std::string sum;     // two decimals
};
Sized SizedFor(const Model& model) {
  double scale = model.GroupScale();
  double a = AxesOf(model.circle.CR, model.circle.HP).a;
  bool marks_scaled = !model.paper && std::isfinite(scale) && scale > 0;
  return {FixedText(4.0 * (marks_scaled ? scale : 1.0), 12),
          FixedText(2 * a * (model.paper ? scale : 1.0), 2)};
}

// A reader of the output line by line.
struct Lines {
  const std::string& text;
  size_t pos;
};

bool AtEnd(const Lines& in) { return in.pos == in.text.size(); }

// The next line, newline included; "" at the end.
std::string PeekLine(const Lines& in) {
  size_t nl = in.text.find('\n', in.pos);
  if (nl == std::string::npos) return in.text.substr(in.pos);
  return in.text.substr(in.pos, nl + 1 - in.pos);
}

std::string TakeLine(Lines& in) {
  std::string line = PeekLine(in);
  in.pos += line.size();
  return line;
}

void Expect(Lines& in, const std::string& want, const char* property) {
  if (in.text.compare(in.pos, want.size(), want) != 0) {
    Fail(property, "want " + want + " got " + PeekLine(in));
  }
  in.pos += want.size();
}

// Whether text is a real as "%.<decimals>f" prints it.
bool IsFixed(const std::string& text, size_t decimals) {
  size_t i = text[0] == '-' ? 1 : 0;
  std::string rest = text.substr(i);
  if (rest == "nan" || rest == "inf") return true;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') i++, digits++;
  if (digits == 0 || i == text.size() || text[i] != '.') return false;
  i++;
  size_t frac = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') i++, frac++;
  return i == text.size() && frac == decimals;
}

// Checks that line starts with head and then n reals of the given decimals,
// each followed by a blank; returns the position after them.
size_t CheckReals(const std::string& line, const char* head, int n, size_t decimals) {
  const char* property = "an annotation record has its layout";
  size_t head_len = strlen(head);
  Check(line.compare(0, head_len, head) == 0, property, line);
  size_t pos = head_len;
  for (int i = 0; i < n; i++) {
    size_t blank = line.find(' ', pos);
    Check(blank != std::string::npos && IsFixed(line.substr(pos, blank - pos), decimals), property,
          line);
    pos = blank + 1;
  }
  return pos;
}

// A drawing record: head, n reals, tail and the newline.
void ExpectReals(Lines& in, const char* head, int n, size_t decimals, const std::string& tail) {
  std::string line = TakeLine(in);
  size_t pos = CheckReals(line, head, n, decimals);
  Check(line.compare(pos, std::string::npos, tail + "\n") == 0,
        "an annotation record has its layout", line);
}

// The fourteen records of one annotated ellipse.
void ExpectAnnotation(Lines& in, const Settings& settings, const Sized& sized) {
  const char* property = "an ellipse record adds its fourteen records";
  Expect(in, "lc" + std::to_string(settings.wLC1) + " \n", property);
  Expect(in, "pn" + std::to_string(settings.wLC1) + " \n", property);
  ExpectReals(in, "pt ", 2, 12, "");
  ExpectReals(in, "pt ", 2, 12, "");
  ExpectReals(in, "ci ", 2, 12, sized.radius + " ");
  ExpectReals(in, "ci ", 2, 12, sized.radius + " ");
  ExpectReals(in, "pt ", 2, 12, "");
  Expect(in, "lc" + std::to_string(settings.wLC2) + " \n", property);
  ExpectReals(in, " ", 4, 12, "");
  ExpectReals(in, " ", 4, 12, "");
  Expect(in, "cn" + std::to_string(settings.wCN) + " \n", property);
  ExpectReals(in, "ch ", 2, 6, "3 0 \"L1 ");
  ExpectReals(in, "ch ", 2, 6, "3 0 \"L2 ");
  // The sum: its label, the major axis length with two decimals, a blank.
  std::string sum = TakeLine(in);
  size_t pos = CheckReals(sum, "ch ", 2, 6);
  const std::string label = "3 0 \"  L1 + L2 = ";
  Check(sum.compare(pos, label.size(), label) == 0, property, sum);
  pos += label.size();
  Check(sum.compare(pos, std::string::npos, sized.sum + " \n") == 0,
        "the sum is the major axis's real length", "want " + sized.sum + " got " + sum);
}

// The restore block, which must end the output.
void ExpectRestoreBlock(Lines& in, const DrawingAttributes& attrs) {
  const char* property = "the restore block ends the output";
  // At most one text record: the custom size or the text kind.
  if (PeekLine(in).compare(0, 2, "cn") == 0) {
    std::string cn = TakeLine(in);
    Check(cn.size() >= 4 && cn[cn.size() - 2] != ' ', property, cn);
  }
  char expected[200];
  snprintf(expected, sizeof expected, "lg%x\nly%x\nlt%d\nlc%d\n",
           static_cast<unsigned>(attrs.GROUPi), static_cast<unsigned>(attrs.LAYER.first),
           attrs.TYPE.first, attrs.COLOR.first);
  Expect(in, expected, property);
  if (attrs.TENS.first <= 9) Expect(in, "pn" + std::to_string(attrs.TENS.first) + "\n", property);
  Check(AtEnd(in), property, PeekLine(in));
}

// The options an input chooses: colours and text kind from signed bytes,
// spelt with either lead character and either case, a diagnostic level, and
// an eccentric angle of P from the colours' bytes, over many turns.
Settings ApplyOptions(const uint8_t* bytes) {
  Settings settings;
  std::string echo, errors;
  TextWriter report = MemoryWriter(&echo);
  TextWriter err = MemoryWriter(&errors);
  const Console console{report, err};
  uint8_t flags = bytes[0];
  std::string lead = (flags & 0x20) != 0 ? "/" : "-";
  bool upper = (flags & 0x40) != 0;
  const char letters[] = {'a', 'b', 'c'};
  for (int i = 0; i < 3; i++) {
    if ((flags & (1 << i)) == 0) continue;
    char letter = upper ? static_cast<char>(letters[i] - 'a' + 'A') : letters[i];
    opt(settings, (lead + letter + std::to_string((int8_t)bytes[1 + i])).c_str(), console);
  }
  if ((flags & 0x80) != 0) {
    int degrees = (int8_t)bytes[1] * 256 + bytes[2];
    opt(settings, (lead + (upper ? "P" : "p") + std::to_string(degrees)).c_str(), console);
  }
  int level = (flags >> 3) & 3;
  if (level != 0) opt(settings, (lead + "t" + std::to_string(level)).c_str(), console);
  return settings;
}

}  // namespace

static int FuzzOne(const uint8_t* data, size_t size) {
  Settings settings;
  if (size >= kOptionBytes) {
    settings = ApplyOptions(data);
    data += kOptionBytes;
    size -= kOptionBytes;
  }
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> chunks = ReferenceChunks(input, Held::kInMemory, kLineLimit);
  const MemoryRun run = ProcessInMemory(settings, input, static_cast<unsigned>(chunks.size()));
  const std::string& output = run.output;
  const CircleCount& count = run.scan.circle_count;

  Check(!output.empty() && output.back() == '\n', "every output line ends with a newline",
        output.substr(output.size() > 80 ? output.size() - 80 : 0));
  Lines out{output, 0};
  int circles = 0, plain = 0;
  Model model;
  for (const std::string& chunk : chunks) {
    Follow(model, chunk);
    char second = chunk.size() >= 2 ? chunk[1] : '\0';
    if (chunk[0] == '#' || (chunk[0] == 'b' && second == 'z')) {
      std::string copy = chunk.back() == '\n' ? chunk : chunk + "\n";
      Expect(out, copy, "each comment and bz chunk is copied, in order");
    } else if (chunk[0] == 'c' && second == 'i') {
      circles++;
      if (model.circle.HP != kNoRatio) {
        ExpectAnnotation(out, settings, SizedFor(model));
      } else {
        plain++;
      }
    }
  }
  Check(count.iCi_cnt == circles, "every ci record is counted", std::to_string(count.iCi_cnt));
  Check(count.iNoEllipse == (plain > 0 ? 1 : 0), "a plain circle is flagged",
        std::to_string(count.iNoEllipse));
  if (plain > 0) Expect(out, kNotEllipseNotice, "the not-an-ellipse notice follows the scan");
  if (settings.isTest == 1) {
    Expect(out, kEndBanner, "level 1 ends with its report");
    char report[200];
    snprintf(report, sizeof report, "#    jd_xmax= %d stepcnt= %d KYlengTotal= %.8f\n",
             static_cast<int>(chunks.size()), run.scan.stepcnt, run.scan.KYlengTotal);
    Expect(out, report, "level 1 ends with its report");
  }
  Check(settings.isTest >= 2 || run.report.empty(), "only levels 2 and 3 report", run.report);
  ExpectRestoreBlock(out, run.scan.attributes);
  return 0;
}

}  // namespace ellfoci

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ellfoci::FuzzOne(data, size);
}
