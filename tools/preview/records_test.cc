/*
 * Checks how exchange records become shapes, at two levels. The first tests pass single records to
 * ReadRecord through ReadOne and look at the outcome, the shape and the colour in effect. The
 * later ones run whole inputs through ReadDrawing, from memory or from a file, where lines are
 * joined, line ends removed, and malformed records counted by line number. The colour is the state
 * that carries over from one record to the next.
 */
#include "preview/records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "files/stdio_handle.h"
#include "support/scratch_folder.h"

namespace ellfoci {

namespace {

// The outcome of one ReadRecord call. The shape is meaningful only when use is kShape; color is
// the value after the call, so it shows whether the record changed it.
struct Read {
  RecordUse use;
  Shape shape;
  int color;
};

// The default colour 4 differs from kFirstColor, so a shape left with its initial colour would
// fail the checks. The length comes from strlen, so records holding a NUL byte need
// DrawingFromText instead.
Read ReadOne(const char* line, int color = 4) {
  Read r;
  r.color = color;
  r.use = ReadRecord(line, strlen(line), &r.color, &r.shape);
  return r;
}

// A line record takes four values and ignores a fifth. A text needs both direction values: with
// "7" alone three values are read, and the direction goes back to (1, 0) instead of becoming (7,
// 0). Points leave b at its default (0, 0).
TEST(RecordsTest, DrawingRecords) {
  struct Case {
    const char* line;
    ShapeKind kind;
    Point a, b;
  } cases[] = {
      {" 0 0 600 400", ShapeKind::kLine, {0, 0}, {600, 400}},
      {" -1.5 2e1 3 4 ", ShapeKind::kLine, {-1.5, 20}, {3, 4}},
      {" 1 2 3 4 5", ShapeKind::kLine, {1, 2}, {3, 4}},
      {"pt 300 200", ShapeKind::kPoint, {300, 200}, {0, 0}},
      {"pt 140.000000000000 50.000000000000 ", ShapeKind::kPoint, {140, 50}, {0, 0}},
      {"ch 20 -30 3 0 \"text", ShapeKind::kText, {20, -30}, {3, 0}},
      {"ch 1 2 0 5 \"up", ShapeKind::kText, {1, 2}, {0, 5}},
      {"ch 1 2 \"no direction", ShapeKind::kText, {1, 2}, {1, 0}},
      {"ch 1 2 0 0 \"zero direction", ShapeKind::kText, {1, 2}, {1, 0}},
      {"ch 1 2 7 \"half a direction", ShapeKind::kText, {1, 2}, {1, 0}},
  };
  for (const Case& c : cases) {
    Read r = ReadOne(c.line);
    ASSERT_EQ(r.use, RecordUse::kShape) << c.line;
    EXPECT_EQ(r.shape.kind, c.kind) << c.line;
    EXPECT_EQ(r.shape.a.x, c.a.x) << c.line;
    EXPECT_EQ(r.shape.a.y, c.a.y) << c.line;
    EXPECT_EQ(r.shape.b.x, c.b.x) << c.line;
    EXPECT_EQ(r.shape.b.y, c.b.y) << c.line;
    EXPECT_EQ(r.shape.color, 4) << c.line;
    EXPECT_EQ(r.color, 4) << c.line;
  }
}

// The record gives sk ek before hp jk, while Curve holds hp jk before sk ek, so the expected
// values are in another order than the text. With four values the lone start angle 90 is reset to
// 0; with five, both angles stay. Negative radii and ratios are kept as read, and an eighth value
// is ignored.
TEST(RecordsTest, CircleRecords) {
  struct Case {
    const char* line;
    Curve curve;
  } cases[] = {
      {"ci 500 100 12", {500, 100, 12, 1, 0, 0, 0}},
      {"ci 500 100 12 ", {500, 100, 12, 1, 0, 0, 0}},
      {"ci 100 50 50 0 0 0.6 0", {100, 50, 50, 0.6, 0, 0, 0}},
      {"ci 300 100 40 0 0 0.75 30", {300, 100, 40, 0.75, 30, 0, 0}},
      {"ci 300 300 45 30 210 0.4 135", {300, 300, 45, 0.4, 135, 30, 210}},
      {"ci 1 2 3 90", {1, 2, 3, 1, 0, 0, 0}},  // a start angle alone
      {"ci 1 2 3 90 180", {1, 2, 3, 1, 0, 90, 180}},
      {"ci 1 2 3 0 0 -0.5", {1, 2, 3, -0.5, 0, 0, 0}},
      {"ci 1 2 -3 0 0 2 45 99", {1, 2, -3, 2, 45, 0, 0}},
  };
  for (const Case& c : cases) {
    Read r = ReadOne(c.line);
    ASSERT_EQ(r.use, RecordUse::kShape) << c.line;
    ASSERT_EQ(r.shape.kind, ShapeKind::kCurve) << c.line;
    const Curve& got = r.shape.curve;
    EXPECT_EQ(got.cx, c.curve.cx) << c.line;
    EXPECT_EQ(got.cy, c.curve.cy) << c.line;
    EXPECT_EQ(got.r, c.curve.r) << c.line;
    EXPECT_EQ(got.hp, c.curve.hp) << c.line;
    EXPECT_EQ(got.jk, c.curve.jk) << c.line;
    EXPECT_EQ(got.sk, c.curve.sk) << c.line;
    EXPECT_EQ(got.ek, c.curve.ek) << c.line;
  }
}

// The text starts after the first double quote, so later quotes belong to it. Markup and percent
// signs come through unchanged at this stage, and Shift_JIS bytes come out as UTF-8.
TEST(RecordsTest, TextsKeepLeadingBlanksAndLoseTrailingOnes) {
  struct Case {
    const char* line;
    const char* text;
  } cases[] = {
      {"ch 128 78.98 3 0 \"  L1 + L2 = 100.00 ", "  L1 + L2 = 100.00"},
      {"ch 1 2 3 0 \"L1 ", "L1"},
      {"ch 1 2 3 0 \"a \"quoted\" b", "a \"quoted\" b"},
      {"ch 1 2 3 0 \"%s%n<&>", "%s%n<&>"},
      {"ch 1 2 3 0 \"\x95\x94\x95\x69\x90\x7d \x83\x75\x83\x89\x83\x50\x83\x62\x83\x67",
       "\xe9\x83\xa8\xe5\x93\x81\xe5\x9b\xb3 "
       "\xe3\x83\x96\xe3\x83\xa9\xe3\x82\xb1\xe3\x83\x83\xe3\x83\x88"},  // 部品図 ブラケット
  };
  for (const Case& c : cases) {
    Read r = ReadOne(c.line);
    ASSERT_EQ(r.use, RecordUse::kShape) << c.line;
    EXPECT_EQ(r.shape.text, c.text) << c.line;
  }
}

// A colour record yields kNone because it draws nothing; its effect is the changed colour. One
// without a number is malformed and leaves the colour at 4. In "lc10 #ff00ff" the number ends at
// the blank.
TEST(RecordsTest, ColourRecordsSetTheColourOfWhatFollows) {
  struct Case {
    const char* line;
    RecordUse use;
    int color;
  } cases[] = {
      {"lc2", RecordUse::kNone, 2},           {"lc5 ", RecordUse::kNone, 5},
      {"lc10 #ff00ff", RecordUse::kNone, 10}, {"lc-3", RecordUse::kNone, -3},
      {"lc", RecordUse::kMalformed, 4},       {"lcx", RecordUse::kMalformed, 4},
  };
  for (const Case& c : cases) {
    Read r = ReadOne(c.line);
    EXPECT_EQ(r.use, c.use) << c.line;
    EXPECT_EQ(r.color, c.color) << c.line;
  }
  Read r = ReadOne("pt 1 1", 7);
  EXPECT_EQ(r.shape.color, 7);
}

// Malformed means that a known record lacks usable values; kNone means that there is nothing to
// draw. 1e400 overflows a double, and 2e15 is finite but beyond kCoordinateMax. Optional values
// are checked too, so a bad hp or jk rejects the circle. Records such as "lg3" or "pn1" share a
// first letter with known ones, so both letters must decide.
TEST(RecordsTest, MalformedAndOtherRecords) {
  struct Case {
    const char* line;
    RecordUse use;
  } cases[] = {
      {" 1 2 3", RecordUse::kMalformed},
      {" ", RecordUse::kMalformed},
      {" 1 2 3 x4", RecordUse::kMalformed},
      {" nan 2 3 4", RecordUse::kMalformed},
      {" inf 2 3 4", RecordUse::kMalformed},
      {" 1e400 2 3 4", RecordUse::kMalformed},
      {" 2e15 2 3 4", RecordUse::kMalformed},
      {"pt 1", RecordUse::kMalformed},
      {"pt", RecordUse::kMalformed},
      {"ci 1 2", RecordUse::kMalformed},
      {"ci 1 2 3 0 0 nan 0", RecordUse::kMalformed},
      {"ci 1 2 3 0 0 0.5 -inf", RecordUse::kMalformed},
      {"ch 1 2 3 0 no quote", RecordUse::kMalformed},
      {"ch 1 \"one value", RecordUse::kMalformed},
      {"ch \"no values", RecordUse::kMalformed},
      {"ci 1 2 0", RecordUse::kNone},          // no radius
      {"ci 1 2 5 0 0 0 0", RecordUse::kNone},  // no other half-axis
      {"ch 1 2 3 0 \"", RecordUse::kNone},     // no text
      {"ch 1 2 3 0 \"   ", RecordUse::kNone},  // blanks only
      {"", RecordUse::kNone},
      {"# comment 1 2 3 4", RecordUse::kNone},
      {"hq", RecordUse::kNone},
      {"hs 1 1 1 2", RecordUse::kNone},
      {"lg3", RecordUse::kNone},
      {"ly2", RecordUse::kNone},
      {"lt1", RecordUse::kNone},
      {"pn1", RecordUse::kNone},
      {"cn3", RecordUse::kNone},
      {"h# notice", RecordUse::kNone},
      {"bz 1 0 0 10 10 20 0", RecordUse::kNone},
      {"sl 0 0 1 0 1 1 0 1", RecordUse::kNone},
      {"  1 2 3 4", RecordUse::kShape},  // values may follow more blanks
  };
  for (const Case& c : cases) {
    Read r = ReadOne(c.line);
    EXPECT_EQ(r.use, c.use) << "\"" << c.line << "\"";
    EXPECT_EQ(r.color, 4) << c.line;
  }
}

TEST(RecordsTest, ADrawingFromText) {
  Drawing d = DrawingFromText(
      "# outline\n"
      " 0 0 600 0\n"
      "lc2\n"
      "ci 1 2\n"  // malformed, line 4
      "ci 100 100 60 0 0 0.5 0\r\n"
      "\n"
      "pt nan 1\n"             // malformed, line 7
      "ch 20 -30 3 0 \"end");  // no newline at the end
  ASSERT_EQ(d.shapes.size(), 3u);
  EXPECT_EQ(d.shapes[0].kind, ShapeKind::kLine);
  EXPECT_EQ(d.shapes[0].color, kFirstColor);
  EXPECT_EQ(d.shapes[1].kind, ShapeKind::kCurve);
  EXPECT_EQ(d.shapes[1].curve.jk, 0);
  EXPECT_EQ(d.shapes[1].color, 2);
  EXPECT_EQ(d.shapes[2].kind, ShapeKind::kText);
  EXPECT_EQ(d.shapes[2].text, "end");
  EXPECT_EQ(d.shapes[2].color, 2);
  EXPECT_EQ(d.malformed, 2);
  EXPECT_EQ(d.first_malformed, 4u);
}

TEST(RecordsTest, LongLinesAreOneRecord) {
  // The command reads 254 characters at a time; the preview joins them.
  std::string text(300, 'x');
  // The record is 12 + 300 = 312 characters, more than one chunk. Unjoined, its second chunk would
  // be taken for a record of its own and the text would be cut short.
  Drawing d = DrawingFromText("ch 1 2 3 0 \"" + text + "\npt 5 6\n");
  ASSERT_EQ(d.shapes.size(), 2u);
  EXPECT_EQ(d.shapes[0].text, text);
  EXPECT_EQ(d.shapes[1].kind, ShapeKind::kPoint);
  EXPECT_EQ(d.malformed, 0);

  // Beyond kRecordMax the rest of the line is dropped, and the next line is
  // still a record of its own.
  std::string huge(kRecordMax * 3, 'y');
  d = DrawingFromText("ch 1 2 3 0 \"" + huge + "\npt 5 6\n");
  ASSERT_EQ(d.shapes.size(), 2u);
  // The 12 characters before the text count towards the limit, which leaves 4096 - 12 = 4084 of
  // it.
  EXPECT_EQ(d.shapes[0].text.size(), kRecordMax - strlen("ch 1 2 3 0 \""));
  EXPECT_EQ(d.shapes[1].kind, ShapeKind::kPoint);
}

TEST(RecordsTest, NulBytesDoNotEndTheInput) {
  // The lengths 16 and 8 are given because a string built from a plain literal would stop at the
  // first NUL. Within the text the NUL becomes U+FFFD; in the point record it ends the number
  // reading after one value, so that record is malformed.
  std::string input =
      std::string("ch 1 2 3 0 \"a\0b\n", 16) + std::string("pt 0\0 1\n", 8) + "pt 3 4\n";
  Drawing d = DrawingFromText(input);
  ASSERT_EQ(d.shapes.size(), 2u);
  // The literal is split because a hex escape takes every hex digit that follows, and the b would
  // join \xbd.
  EXPECT_EQ(d.shapes[0].text,
            "a\xef\xbf\xbd"
            "b");
  EXPECT_EQ(d.shapes[1].a.x, 3);
  EXPECT_EQ(d.malformed, 1);
  EXPECT_EQ(d.first_malformed, 2u);
}

TEST(RecordsTest, AFileWithCrLfLines) {
  ScratchFolder scratch;
  WriteFile("in.txt", "lc3\r\n ci\r\nci 100 50 50 0 0 0.6 0\r\nch 1 2 3 0 \"L1 \r\n");
  // Binary mode keeps the C library from translating line ends, so the carriage returns reach the
  // reading code on every platform. One left after "L1 " would also keep the trailing blank from
  // being trimmed.
  TextReader in = FileReader(StdioReader(fopen("in.txt", "rb"), Owning::kCloses));
  Drawing d;
  ReadDrawing(in, d);
  EXPECT_TRUE(Close(in));
  ASSERT_EQ(d.shapes.size(), 2u);
  EXPECT_EQ(d.shapes[0].curve.hp, 0.6);
  EXPECT_EQ(d.shapes[0].color, 3);
  EXPECT_EQ(d.shapes[1].text, "L1");
  EXPECT_EQ(d.malformed, 1);
  EXPECT_EQ(d.first_malformed, 2u);
}

}  // namespace

}  // namespace ellfoci
