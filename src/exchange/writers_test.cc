#include "exchange/writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

struct WriterCase {
  const char* name;
  std::function<void(TextOut&)> write;
  const char* expected;
};

TEST(WritersTest, EachFormatEndsWithABlank) {
  const WriterCase cases[] = {
      {"Lcout", [](TextOut& o) { Lcout(o, 3); }, "lc3 \n"},
      {"Pnout", [](TextOut& o) { Pnout(o, 3); }, "pn3 \n"},
      {"Cnout negative", [](TextOut& o) { Cnout(o, -3); }, "cn-3 \n"},
      {"Ten", [](TextOut& o) { Ten(o, 140, 50); }, "pt 140.000000000000 50.000000000000 \n"},
      {"Sen starts with a blank", [](TextOut& o) { Sen(o, 1, 2, 3, 4); },
       " 1.000000000000 2.000000000000 3.000000000000 4.000000000000 \n"},
      {"Kci", [](TextOut& o) { Kci(o, 60, 50, 4); },
       "ci 60.000000000000 50.000000000000 4.000000000000 \n"},
      {"MojiOutS", [](TextOut& o) { MojiOutS(o, 132.5, 62.990381, "L1"); },
       "ch 132.500000 62.990381 3 0 \"L1 \n"},
      {"MojiOutSD", [](TextOut& o) { MojiOutSD(o, 128, 78.980762, 100, "  L1 + L2 ="); },
       "ch 128.000000 78.980762 3 0 \"  L1 + L2 = 100.00 \n"},
      {"MojiOutSD rounds an exact tie to even", [](TextOut& o) { MojiOutSD(o, 0, 0, 0.125, "x"); },
       "ch 0.000000 0.000000 3 0 \"x 0.12 \n"},
      {"MojiOutD1", [](TextOut& o) { MojiOutD1(o, 1, 2, 7); }, "ch 1.000000 2.000000 3 0 \"7 \n"},
      {"MojiOutD2", [](TextOut& o) { MojiOutD2(o, 1, 2, 7, -8); },
       "ch 1.000000 2.000000 3 0 \"7,-8 \n"},
      {"SolidSQ writes two records", [](TextOut& o) { SolidSQ(o, 1, 2, 3, 4, 5, 6, 7, 8, 255); },
       "lc10 #ff \nsl 1.000000000000 2.000000000000 3.000000000000 4.000000000000 "
       "5.000000000000 6.000000000000 7.000000000000 8.000000000000 \n"},
      {"text with a percent sign is not a format", [](TextOut& o) { MojiOutS(o, 0, 0, "%s%n"); },
       "ch 0.000000 0.000000 3 0 \"%s%n \n"},
  };
  for (const WriterCase& c : cases) {
    std::string out;
    TextOut o;
    OpenTextOutMemory(o, &out);
    c.write(o);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST(WritersTest, TextRecordHasOneOpeningQuote) {
  std::string out;
  TextOut o;
  OpenTextOutMemory(o, &out);
  MojiOutS(o, 132.5, 62.990381, "L1");
  EXPECT_EQ(std::count(out.begin(), out.end(), '"'), 1);
}

TEST(WritersTest, HugeRealIsWrittenWhole) {
  std::string out;
  TextOut o;
  OpenTextOutMemory(o, &out);
  Ten(o, 1e300, -1e300);
  // "%.12f" of 1e300 is 301 digits, a point and twelve decimals.
  ASSERT_EQ(out.size(), 3 + (301 + 13) + 1 + (1 + 301 + 13) + 2);
  EXPECT_EQ(out.substr(0, 5), "pt 10");
  EXPECT_EQ(out.substr(out.size() - 15), ".000000000000 \n");
  EXPECT_FALSE(o.error);
}

TEST(WritersTest, LengSen) {
  EXPECT_EQ(LengSen(1, 2, 4, 6), 5.0);
  EXPECT_EQ(LengSen(3, 3, 3, 3), 0.0);
}

}  // namespace
