#include "exchange/writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct WriterCase {
  const char* name;
  std::function<void(TextWriter&)> write;
  const char* expected;
};

// What write puts on an output stream.
std::string Written(const std::function<void(TextWriter&)>& write) {
  std::string out;
  TextWriter o;
  o = MemoryWriter(&out);
  write(o);
  return out;
}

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

TEST(WritersTest, TextRecordHasOneOpeningQuote) {
  std::string out = Written([](TextWriter& o) { MojiOutS(o, 132.5, 62.990381, "L1"); });
  EXPECT_EQ(std::count(out.begin(), out.end(), '"'), 1);
}

TEST(WritersTest, HugeRealIsWrittenWhole) {
  std::string out;
  TextWriter o;
  o = MemoryWriter(&out);
  Ten(o, 1e300, -1e300);
  // "%.12f" of 1e300 is 301 digits, a point and twelve decimals.
  ASSERT_EQ(out.size(), 3 + (301 + 13) + 1 + (1 + 301 + 13) + 2);
  EXPECT_EQ(out.substr(0, 5), "pt 10");
  EXPECT_EQ(out.substr(out.size() - 15), ".000000000000 \n");
  EXPECT_TRUE(Close(o));
}

// What the C library prints for v with the given decimals.
std::string Printed(double v, int decimals) {
  char buf[512];
  snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string Fast(double v, int decimals) {
  char buf[kFixedMax];
  return std::string(buf, FormatFixed(buf, v, decimals));
}

// Names a value by its exact bits, so that a failure can be reproduced.
std::string Named(double v, int decimals) {
  char buf[80];
  snprintf(buf, sizeof buf, "%a (%.17g) with %d decimals", v, v, decimals);
  return buf;
}

double Bits(uint64_t bits) {
  double v;
  memcpy(&v, &bits, sizeof v);
  return v;
}

// Reals on the fast path whose last printed decimal is hard to get right.
std::vector<double> EdgeValues() {
  const double limit = 8388608.0;  // 2^23, the fast path's bound
  std::vector<double> v = {
      0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.125,
      // Ties at the twelfth decimal: odd multiples of 2^-13.
      1.0 / 8192, 3.0 / 8192, -5.0 / 8192, 1000 + 1.0 / 8192,
      // Carries through every digit into the integer part.
      0.9999999999995, 9.9999999999995, 999999.9999999995, 0.995, 0.9999995, 0.49999999999999994,
      // The smallest reals: subnormals and the least normal.
      Bits(1), -Bits(1), Bits(0x000fffffffffffff), 2.2250738585072014e-308, 1e-13, 5e-13, 4.9e-13,
      // Against the bound.
      limit, -limit, std::nextafter(limit, 0.0), -std::nextafter(limit, 0.0), limit / 2,
      std::nextafter(limit / 2, 0.0), 4194303.5, 8388607.5, 8388607.9999999995,
      // Values an annotation writes.
      140.0, 62.990381056766576, 3.141592653589793, -1234.5678901234567, 1e-7, 123456.789};
  for (int e = -30; e < 23; e++) {
    double p = std::ldexp(1.0, e);
    v.push_back(p);
    v.push_back(std::nextafter(p, 0.0));
    v.push_back(std::nextafter(p, 2 * p));
  }
  return v;
}

TEST(FormatFixedTest, EdgeValuesAsPrintfPrintsThem) {
  for (double v : EdgeValues()) {
    if (!(std::fabs(v) < 8388608.0)) continue;  // the bound itself is declined
    for (int d = 0; d <= 12; d++) ASSERT_EQ(Fast(v, d), Printed(v, d)) << Named(v, d);
  }
}

TEST(FormatFixedTest, RandomValuesAsPrintfPrintsThem) {
  std::mt19937_64 gen(20240601);
  std::uniform_real_distribution<double> coordinate(-10000.0, 10000.0);
  std::uniform_int_distribution<int> exponent(-80, 22);
  std::uniform_int_distribution<uint64_t> mantissa(0, (uint64_t{1} << 53) - 1);
  std::uniform_int_distribution<int> tie_bits(1, 40);
  for (int i = 0; i < 20000; i++) {
    double values[] = {
        // Coordinates as drawings hold them.
        coordinate(gen),
        // Any binary digits at any scale of the fast range.
        std::ldexp((double)mantissa(gen), exponent(gen) - 52) * (i % 2 ? -1 : 1),
        // Exact binary fractions, many of them ties at some decimal.
        std::ldexp((double)(mantissa(gen) >> 30), -tie_bits(gen)),
    };
    for (double v : values) {
      if (!(std::fabs(v) < 8388608.0)) continue;
      for (int d : {0, 2, 6, 12}) ASSERT_EQ(Fast(v, d), Printed(v, d)) << Named(v, d);
    }
  }
}

TEST(FormatFixedTest, DeclinesWhatItCannotTake) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    double v;
    int decimals;
  } cases[] = {
      {"2^23", 8388608.0, 12}, {"-2^23", -8388608.0, 12}, {"1e300", 1e300, 12},
      {"infinity", inf, 12},   {"-infinity", -inf, 6},    {"NaN", nan, 12},
      {"-NaN", -nan, 2},       {"13 decimals", 1.0, 13},  {"negative decimals", 1.0, -1},
  };
  for (const auto& c : cases) {
    char buf[kFixedMax];
    EXPECT_EQ(FormatFixed(buf, c.v, c.decimals), 0u) << c.name;
  }
}

// Every real writer, with its format, for reals on and off the fast path.
TEST(WritersTest, RecordsAsTheirFormatsPrintThem) {
  struct Layout {
    const char* name;
    std::function<void(TextWriter&, const double*)> write;
    std::function<std::string(const double*)> printed;
  };
  auto print = [](const char* format, auto... args) {
    std::string s(snprintf(nullptr, 0, format, args...), '\0');
    snprintf(&s[0], s.size() + 1, format, args...);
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
  std::vector<std::vector<double>> rows = {
      {1, 2, 3, 4, 5, 6, 7, 8},
      {-0.0, 1.0 / 8192, 0.125, 0.375, -2.5, 9.9999999999995, 1e-300, -7},
      {1e300, 2, 3, 4, 5, 6, 7, 8},
      {1, 2, -1e300, 4, 5, 6, 7, 8},
      {1, 2, 3, 4, 5, 6, 7, inf},
      {8388608.0, -8388608.0, 3, 4, 5, 6, 7, 8},
  };
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> coordinate(-5000.0, 5000.0);
  for (int i = 0; i < 200; i++) {
    rows.emplace_back();
    for (int j = 0; j < 8; j++) rows.back().push_back(coordinate(gen));
  }
  for (const Layout& layout : layouts) {
    for (size_t i = 0; i < rows.size(); i++) {
      std::string out = Written([&](TextWriter& o) { layout.write(o, rows[i].data()); });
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

TEST(WritersTest, LengSen) {
  EXPECT_EQ(LengSen(1, 2, 4, 6), 5.0);
  EXPECT_EQ(LengSen(3, 3, 3, 3), 0.0);
}

// The two builds' C libraries spell a negative NaN differently; the records
// must not.
TEST(WritersTest, NonFiniteRealsAreSpelledAlike) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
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
  EXPECT_EQ(FixedText(-nan, 2), "-nan");
  EXPECT_EQ(FixedText(inf, 0), "inf");
  EXPECT_EQ(FixedText(1e20, 2), "100000000000000000000.00");
  EXPECT_EQ(FixedText(-0.125, 2), "-0.12");
}

}  // namespace
