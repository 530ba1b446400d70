/*
 * Checks the drawing records byte for byte: a lambda calls a writer on a stream held in memory,
 * and the text is compared with a literal, with what snprintf prints, or with a text built from
 * known parts. The cases are chosen to send records along the different routes in the writers: a
 * line sized for the record, the 4096-character record buffer, and the string that takes over when
 * that buffer is full. Two tests repeat their records on a file stream, where a newline becomes CR
 * LF. The writers share one process-wide store of recently formatted reals, so what one test
 * writes may be found again by the next.
 */
#include "exchange/writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "numeric/fixed_format.h"

namespace ellfoci {

namespace {

// One writer call and the exact text it must give. The text is a bare pointer, so it suits
// literals; a test that builds its texts at run time leaves it null and keeps them in an array of
// its own.
struct WriterCase {
  const char* name;
  std::function<void(TextWriter&)> write;
  const char* expected;
};

// What write puts on an output stream.
std::string Written(const std::function<void(TextWriter&)>& write) {
  // The string is returned without a Close, so the callers rely on a memory stream having put its
  // text there by the time the writer returns.
  std::string out;
  TextWriter o;
  o = MemoryWriter(&out);
  write(o);
  return out;
}

// On a file stream every record ends with CR LF, and so does every newline
// of a text put in it, however the record goes out: in one piece, searched
// for newlines, or grown past its buffer.
TEST(WritersTest, FileStreamsEndEveryLineWithCrLf) {
  // 5000 characters do not fit the 4096 of a record's buffer, so records with this text go on in
  // the spill string.
  const std::string long_text(5000, 'w');
  // The short records go out as lines of their own. A newline in the text makes WriteShortTextLine
  // decline, and the record buffer is then searched for newlines. SolidSQ sends its colour record
  // through Emit and its solid through WriteReals, so one call covers both.
  const std::function<void(TextWriter&)> writes[] = {
      [](TextWriter& o) { Ten(o, 1, 2); },
      [](TextWriter& o) { Lcout(o, -7); },
      [](TextWriter& o) { MojiOutS(o, 1, 2, "L1"); },
      [](TextWriter& o) { MojiOutS(o, 1, 2, "two\nlines\n"); },
      [](TextWriter& o) { MojiOutSD(o, 1, 2, 3, "\n"); },
      [&](TextWriter& o) { MojiOutS(o, 1, 2, long_text.c_str()); },
      [&](TextWriter& o) { MojiOutS(o, 1, 2, (long_text + "\n").c_str()); },
      [](TextWriter& o) { SolidSQ(o, 1, 2, 3, 4, 5, 6, 7, 8, 9); },
  };
  for (const auto& write : writes) {
    std::string plain = Written(write);
    std::string expected;
    // The expected bytes come from the same writer's memory output, so this test judges line ends
    // alone; a misspelled real would pass here and has to be caught by the tests below.
    for (char c : plain) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string bytes;
    TextWriter file = FileWriter(MemoryHandle(&bytes));
    write(file);
    // Closed before the comparison, so that bytes the stream may still hold are in the string, and
    // a failed write shows up as a failed Close.
    ASSERT_TRUE(Close(file));
    EXPECT_EQ(bytes, expected) << plain.substr(0, 60);
  }
}

// Whole numbers as "%d" prints them, both ends of the int range included.
TEST(WritersTest, WholeNumbersAsPrintfPrintsThem) {
  // 9, 10, 99 and 100 sit where the count of digits changes. INT_MIN takes eleven characters,
  // exactly the room IntTextBefore is given, and its magnitude does not fit an int.
  for (int n : {0, 1, -1, 9, 10, -10, 99, 100, 12345, -98765, INT_MAX, INT_MIN, INT_MIN + 1}) {
    // The longest text is that of INT_MIN: three attribute records of 15 characters, 26 up to the
    // quote, and 24 for "-2147483648,-306783378 \n", 95 in all and a NUL.
    char expected[160];
    snprintf(expected, sizeof expected, "lc%d \npn%d \ncn%d \nch 0.000000 0.000000 3 0 \"%d,%d \n",
             n, n, n, n, n / 7);
    EXPECT_EQ(Written([n](TextWriter& o) {
                Lcout(o, n);
                Pnout(o, n);
                Cnout(o, n);
                MojiOutD2(o, 0, 0, n, n / 7);
              }),
              expected)
        << n;
  }
}

// The expected texts are written out by hand, so they hold the layout fixed without leaning on
// printf. The tie case uses 0.125, which a double holds exactly: halfway between 0.12 and 0.13, it
// goes to the even digit.
TEST(WritersTest, EachFormatEndsWithABlank) {
  const WriterCase cases[] = {
      {"Lcout", [](TextWriter& o) { Lcout(o, 3); }, "lc3 \n"},
      {"Pnout", [](TextWriter& o) { Pnout(o, 3); }, "pn3 \n"},
      {"Cnout negative", [](TextWriter& o) { Cnout(o, -3); }, "cn-3 \n"},
      {"Ten", [](TextWriter& o) { Ten(o, 140, 50); }, "pt 140.000000000000 50.000000000000 \n"},
      {"Sen starts with a blank", [](TextWriter& o) { Sen(o, 1, 2, 3, 4); },
       " 1.000000000000 2.000000000000 3.000000000000 4.000000000000 \n"},
      {"Kci", [](TextWriter& o) { Kci(o, 60, 50, 4); },
       "ci 60.000000000000 50.000000000000 4.000000000000 \n"},
      {"MojiOutS", [](TextWriter& o) { MojiOutS(o, 132.5, 62.990381, "L1"); },
       "ch 132.500000 62.990381 3 0 \"L1 \n"},
      {"MojiOutSD", [](TextWriter& o) { MojiOutSD(o, 128, 78.980762, 100, "  L1 + L2 ="); },
       "ch 128.000000 78.980762 3 0 \"  L1 + L2 = 100.00 \n"},
      {"MojiOutSD rounds an exact tie to even",
       [](TextWriter& o) { MojiOutSD(o, 0, 0, 0.125, "x"); },
       "ch 0.000000 0.000000 3 0 \"x 0.12 \n"},
      {"MojiOutD1", [](TextWriter& o) { MojiOutD1(o, 1, 2, 7); },
       "ch 1.000000 2.000000 3 0 \"7 \n"},
      {"MojiOutD2", [](TextWriter& o) { MojiOutD2(o, 1, 2, 7, -8); },
       "ch 1.000000 2.000000 3 0 \"7,-8 \n"},
      {"SolidSQ writes two records", [](TextWriter& o) { SolidSQ(o, 1, 2, 3, 4, 5, 6, 7, 8, 255); },
       "lc10 #ff \nsl 1.000000000000 2.000000000000 3.000000000000 4.000000000000 "
       "5.000000000000 6.000000000000 7.000000000000 8.000000000000 \n"},
      {"text with a percent sign is not a format", [](TextWriter& o) { MojiOutS(o, 0, 0, "%s%n"); },
       "ch 0.000000 0.000000 3 0 \"%s%n \n"},
  };
  for (const WriterCase& c : cases) EXPECT_EQ(Written(c.write), c.expected) << c.name;
}

// The text itself holds no quote, so a count of one means that the writer opened the text and did
// not close it.
TEST(WritersTest, TextRecordHasOneOpeningQuote) {
  std::string out = Written([](TextWriter& o) { MojiOutS(o, 132.5, 62.990381, "L1"); });
  EXPECT_EQ(std::count(out.begin(), out.end(), '"'), 1);
}

TEST(WritersTest, HugeRealIsWrittenWhole) {
  std::string out;
  TextWriter o;
  o = MemoryWriter(&out);
  // Both reals are declined by the fast path and spelled by FixedText. The record comes to 635
  // characters, so it still fits the record buffer: declining a real and spilling a record are
  // separate matters.
  Ten(o, 1e300, -1e300);
  // "%.12f" of 1e300 is 301 digits, a point and twelve decimals.
  ASSERT_EQ(out.size(), 3 + (301 + 13) + 1 + (1 + 301 + 13) + 2);
  // Just the leading digits are compared, because the double nearest 1e300 is not exactly that
  // power of ten and its later digits are not zeros.
  EXPECT_EQ(out.substr(0, 5), "pt 10");
  // Fifteen characters are the point, twelve decimals, the blank and the newline. A double of this
  // size is a whole number, so its decimals are zeros.
  EXPECT_EQ(out.substr(out.size() - 15), ".000000000000 \n");
  EXPECT_TRUE(Close(o));
}

// Every real writer, with its format, for reals on and off the fast path.
TEST(WritersTest, RecordsAsTheirFormatsPrintThem) {
  // Both functions take the same row of eight reals and use as many from its start as their record
  // needs.
  struct Layout {
    const char* name;
    std::function<void(TextWriter&, const double*)> write;
    std::function<std::string(const double*)> printed;
  };
  // The first snprintf only measures; the second writes the text and its NUL, which lands on the
  // string's own terminator, hence size() + 1. Unlike a fixed buffer, this has room for reals of
  // 300 digits.
  auto print = [](const char* format, auto... args) {
    std::string s(static_cast<size_t>(snprintf(nullptr, 0, format, args...)), '\0');
    snprintf(s.data(), s.size() + 1, format, args...);
    return s;
  };
  const Layout layouts[] = {
      {"Ten", [](TextWriter& o, const double* v) { Ten(o, v[0], v[1]); },
       [&](const double* v) { return print("pt %.12f %.12f \n", v[0], v[1]); }},
      {"Sen", [](TextWriter& o, const double* v) { Sen(o, v[0], v[1], v[2], v[3]); },
       [&](const double* v) {
         return print(" %.12f %.12f %.12f %.12f \n", v[0], v[1], v[2], v[3]);
       }},
      {"Kci", [](TextWriter& o, const double* v) { Kci(o, v[0], v[1], v[2]); },
       [&](const double* v) { return print("ci %.12f %.12f %.12f \n", v[0], v[1], v[2]); }},
      {"MojiOutS", [](TextWriter& o, const double* v) { MojiOutS(o, v[0], v[1], "L1"); },
       [&](const double* v) { return print("ch %.6f %.6f 3 0 \"%s \n", v[0], v[1], "L1"); }},
      {"MojiOutSD",
       [](TextWriter& o, const double* v) { MojiOutSD(o, v[0], v[1], v[2], "  L1 + L2 ="); },
       [&](const double* v) {
         return print("ch %.6f %.6f 3 0 \"%s %.2f \n", v[0], v[1], "  L1 + L2 =", v[2]);
       }},
      {"SolidSQ",
       [](TextWriter& o, const double* v) {
         SolidSQ(o, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], 0xabc);
       },
       [&](const double* v) {
         return print("lc10 #abc \nsl %.12f %.12f %.12f %.12f %.12f %.12f %.12f %.12f \n", v[0],
                      v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
       }},
  };
  // Each row is the reals of one record; a row with one real the fast path
  // declines makes the whole record the C library's.
  const double inf = std::numeric_limits<double>::infinity();
  // A real's place decides which writers meet it: the -1e300 in third place does not reach Ten or
  // MojiOutS, and the infinity in eighth place reaches SolidSQ alone. 1.0 / 8192 is
  // 0.0001220703125, an exact tie at twelve decimals, which must round to the even 0.000122070312.
  std::vector<std::vector<double>> rows = {
      {1, 2, 3, 4, 5, 6, 7, 8},
      {-0.0, 1.0 / 8192, 0.125, 0.375, -2.5, 9.9999999999995, 1e-300, -7},
      {1e300, 2, 3, 4, 5, 6, 7, 8},
      {1, 2, -1e300, 4, 5, 6, 7, 8},
      {1, 2, 3, 4, 5, 6, 7, inf},
      {8388608.0, -8388608.0, 3, 4, 5, 6, 7, 8},
  };
  // The fixed seed gives the same rows on each run with the same library, so a row number in a
  // failure message can be looked up again.
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> coordinate(-5000.0, 5000.0);
  for (int i = 0; i < 200; i++) {
    rows.emplace_back();
    // Eight to a row, because SolidSQ reads v[0] to v[7] through a bare pointer that carries no
    // length.
    for (int j = 0; j < 8; j++) rows.back().push_back(coordinate(gen));
  }
  for (const Layout& layout : layouts) {
    for (size_t i = 0; i < rows.size(); i++) {
      std::string out = Written([&](TextWriter& o) { layout.write(o, rows[i].data()); });
      // Stops at the first mismatch; a common formatting error would otherwise be reported for up
      // to 206 rows of each layout.
      ASSERT_EQ(out, layout.printed(rows[i].data())) << layout.name << ", row " << i;
    }
  }
}

// Records longer than the writers' buffer, and diagnostics longer than
// Emit's, come out whole, with the reals spelled as in a short record.
TEST(WritersTest, LongRecordsComeOutWhole) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::string text(5000, 't');
  const std::string huge = FixedText(1e300, 6);
  // In the second case the NaN follows the long text, so PutReals meets a record already spilled
  // and has to format into its own small buffer instead of in place. The Emit case does not use
  // the record buffer at all.
  const WriterCase cases[] = {
      {"MojiOutS, long text", [&](TextWriter& o) { MojiOutS(o, -nan, inf, text.c_str()); },
       nullptr},
      {"MojiOutSD, long text", [&](TextWriter& o) { MojiOutSD(o, 1, 2, -nan, text.c_str()); },
       nullptr},
      {"MojiOutSD, huge reals and a long text",
       [&](TextWriter& o) { MojiOutSD(o, 1e300, -inf, 1e300, text.c_str()); }, nullptr},
      {"Emit, long argument", [&](TextWriter& o) { Emit(o, "# %s|%d\n", text.c_str(), 7); },
       nullptr},
  };
  // Paired with cases by index, so the two arrays must keep the same order and length. The
  // position has six decimals and the number two, which is why the last huge real is spelled
  // separately.
  const std::string expected[] = {
      "ch -nan inf 3 0 \"" + text + " \n",
      "ch 1.000000 2.000000 3 0 \"" + text + " -nan \n",
      "ch " + huge + " -inf 3 0 \"" + text + " " + FixedText(1e300, 2) + " \n",
      "# " + text + "|7\n",
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
    EXPECT_EQ(Written(cases[i].write), expected[i]) << cases[i].name;
  }
}

// MojiOutD1 and MojiOutD2 have no short-line route and build even a short record in the buffer, so
// this covers non-finite reals formatted in place there. SolidSQ's colour is hexadecimal: 16 gives
// "#10".
TEST(WritersTest, UnusedWritersSpellNonFiniteRealsAlike) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const WriterCase cases[] = {
      {"MojiOutD1", [&](TextWriter& o) { MojiOutD1(o, -nan, inf, -7); }, "ch -nan inf 3 0 \"-7 \n"},
      {"MojiOutD2", [&](TextWriter& o) { MojiOutD2(o, nan, -inf, 7, -8); },
       "ch nan -inf 3 0 \"7,-8 \n"},
      {"SolidSQ", [&](TextWriter& o) { SolidSQ(o, -nan, 0, 0, 0, 0, 0, 0, inf, 16); },
       "lc10 #10 \nsl -nan 0.000000000000 0.000000000000 0.000000000000 0.000000000000 "
       "0.000000000000 0.000000000000 inf \n"},
  };
  for (const WriterCase& c : cases) EXPECT_EQ(Written(c.write), c.expected) << c.name;
}

// A real written again, with the same or other decimals, after one, eight or
// nine others or none between: each time as printf spells it, and a zero
// keeps its sign.
TEST(WritersTest, RealsWrittenAgainAreSpelledAsTheFirstTime) {
  // The two zeros compare equal but differ in their bits, so a lookup by value would give one the
  // other's sign. With the nine added below there are fourteen values for eight places in the
  // store, so reals are both found again and pushed out.
  std::vector<double> values = {-0.0, 0.0, 3690.596365853165, -3018.552047870045, 4.0};
  // The multiples are exact in binary and differ at each count of decimals: 4.00390625 must read
  // 4.003906250000, 4.003906 or 4.00. A kept text handed out for the wrong count would therefore
  // show.
  for (int i = 1; i <= 9; i++) values.push_back(i * 1.0009765625);
  std::mt19937_64 gen(7);
  std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
  std::uniform_int_distribution<int> which(0, 2);
  std::string got, expected;
  TextWriter o;
  o = MemoryWriter(&got);
  char buf[200];
  for (int n = 0; n < 3000; n++) {
    double x = values[pick(gen)];
    double y = values[pick(gen)];
    switch (which(gen)) {
      case 0:
        Ten(o, x, y);
        snprintf(buf, sizeof buf, "pt %.12f %.12f \n", x, y);
        break;
      case 1:
        MojiOutS(o, x, y, "L1");
        snprintf(buf, sizeof buf, "ch %.6f %.6f 3 0 \"L1 \n", x, y);
        break;
      default:
        // y is both the first coordinate and the number, so one record spells the same real with
        // six decimals and with two.
        MojiOutSD(o, y, x, y, "s");
        snprintf(buf, sizeof buf, "ch %.6f %.6f 3 0 \"s %.2f \n", y, x, y);
        break;
    }
    expected += buf;
  }
  EXPECT_EQ(got, expected);
}

// Each record is spelled alike whether it goes out as a line of its own or
// is built in the record buffer: texts of 63, 64 and 65 characters, texts
// with a newline, and a huge real in each place of a record, on a memory
// stream and on a file stream.
TEST(WritersTest, ShortAndLongRecordsAreSpelledAlike) {
  // Declined by the fast path, yet only 35 characters long at twelve decimals, so the expected
  // records fit buf; 1e300 would take 314 for a single real.
  const double huge = -1e20;
  // A text of 64 characters is the longest that WriteShortTextLine takes; 65, or a newline
  // anywhere, sends the record to the buffer. The strings must stay unchanged until the cases have
  // run, since the lambdas keep pointers into them.
  std::string cases_text[] = {
      "",     std::string(63, 't'), std::string(64, 'u'), std::string(65, 'v'), "L1\n",
      "\nL2", "  L1 + L2 ="};
  char buf[400];
  // The expected text is a string of its own, because buf is overwritten for each case before any
  // of them runs.
  struct Case {
    std::string name;
    std::function<void(TextWriter&)> write;
    std::string expected;
  };
  std::vector<Case> cases;
  // The huge real moves through the places. In third place it is MojiOutSD's number, found unfit
  // only after the rest of the line is put together: nothing may have been written by then, or the
  // record would come out twice.
  const double places[][4] = {
      {1.5, -2.25, 3, 4}, {huge, 2, 3, 4}, {1, huge, 3, 4}, {1, 2, huge, 4}, {1, 2, 3, huge}};
  for (const auto& p : places) {
    snprintf(buf, sizeof buf, "pt %.12f %.12f \n", p[0], p[1]);
    cases.push_back({"Ten", [p](TextWriter& o) { Ten(o, p[0], p[1]); }, buf});
    snprintf(buf, sizeof buf, "ci %.12f %.12f %.12f \n", p[0], p[1], p[2]);
    cases.push_back({"Kci", [p](TextWriter& o) { Kci(o, p[0], p[1], p[2]); }, buf});
    snprintf(buf, sizeof buf, " %.12f %.12f %.12f %.12f \n", p[0], p[1], p[2], p[3]);
    cases.push_back({"Sen", [p](TextWriter& o) { Sen(o, p[0], p[1], p[2], p[3]); }, buf});
    for (const std::string& text : cases_text) {
      const char* t = text.c_str();
      snprintf(buf, sizeof buf, "ch %.6f %.6f 3 0 \"%s \n", p[0], p[1], t);
      cases.push_back(
          {"MojiOutS " + text, [p, t](TextWriter& o) { MojiOutS(o, p[0], p[1], t); }, buf});
      snprintf(buf, sizeof buf, "ch %.6f %.6f 3 0 \"%s %.2f \n", p[0], p[1], t, p[2]);
      cases.push_back(
          {"MojiOutSD " + text, [p, t](TextWriter& o) { MojiOutSD(o, p[0], p[1], p[2], t); }, buf});
    }
  }
  for (const Case& c : cases) {
    EXPECT_EQ(Written(c.write), c.expected) << c.name;
    std::string crlf;
    // Newlines inside the texts are turned into CR LF as well, not just the one that ends the
    // record.
    for (char ch : c.expected) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    std::string bytes;
    TextWriter file = FileWriter(MemoryHandle(&bytes));
    c.write(file);
    ASSERT_TRUE(Close(file));
    EXPECT_EQ(bytes, crlf) << c.name << " on a file stream";
  }
}

TEST(WritersTest, LengSen) {
  // The differences are 3 and 4, so the root of 25 is exactly 5 and needs no tolerance.
  EXPECT_EQ(LengSen(1, 2, 4, 6), 5.0);
  EXPECT_EQ(LengSen(3, 3, 3, 3), 0.0);
}

// The two builds' C libraries spell a negative NaN differently; the records
// must not.
TEST(WritersTest, NonFiniteRealsAreSpelledAlike) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // In the case of the huge real, WriteReals gives up its line and starts again in the record
  // buffer, where FixedText spells the first real and FormatReal the NaN beside it. Ten's two NaNs
  // differ only in sign, which the store of recent reals must keep apart.
  const WriterCase cases[] = {
      {"Ten nan", [&](TextWriter& o) { Ten(o, nan, -nan); }, "pt nan -nan \n"},
      {"Sen inf", [&](TextWriter& o) { Sen(o, inf, -inf, 0, 1); },
       " inf -inf 0.000000000000 1.000000000000 \n"},
      {"a huge real beside a NaN", [&](TextWriter& o) { Ten(o, -1e20, -nan); },
       "pt -100000000000000000000.000000000000 -nan \n"},
      {"MojiOutSD nan sum", [&](TextWriter& o) { MojiOutSD(o, 1, 2, -nan, "s"); },
       "ch 1.000000 2.000000 3 0 \"s -nan \n"},
  };
  for (const WriterCase& c : cases) EXPECT_EQ(Written(c.write), c.expected) << c.name;
}

}  // namespace

}  // namespace ellfoci
