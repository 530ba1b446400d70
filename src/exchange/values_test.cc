#include "exchange/values.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace ellfoci {

namespace {

TEST(ValuesTest, FieldsFromAShortRecordReadNothing) {
  const char line[] = "hs\0stale";  // a longer line once stood in the buffer
  // Position 4 is offset 3, beyond len 2, so the empty string must come back; line + 3 itself
  // would read "stale".
  EXPECT_STREQ(FieldsFrom(line, 2, 4), "");
  // Offset 2 equals len and is still allowed: it points at the terminating NUL, which reads as
  // empty.
  EXPECT_STREQ(FieldsFrom(line, 2, 3), "");
  EXPECT_STREQ(FieldsFrom("hs 2\n", 5, 4), "2\n");
  EXPECT_STREQ(FieldsFrom("lc", 2, 3), "");
}

// What ReadReal adds to the grammar (numeric/real_reader_test.cc): white
// space skipped, the cursor past the real, and nothing stored or moved when
// no real follows.
TEST(ValuesTest, Reals) {
  struct Case {
    const char* text;
    bool ok;
    double value;
    const char* rest;
  } cases[] = {
      {" 12.5 7", true, 12.5, " 7"},
      {"\t\n 4", true, 4, ""},
      {"  0xg1", true, 0, "xg1"},
      {"  -infinity!", true, -HUGE_VAL, "!"},
      {"", false, 0, ""},
      {"  .", false, 0, "  ."},
      {" -", false, 0, " -"},
      {"abc", false, 0, "abc"},
  };
  for (const Case& c : cases) {
    const char* p = c.text;
    // No row expects -99, so a failed read that stored even a zero would show.
    double v = -99;
    EXPECT_EQ(ReadReal(p, &v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
    EXPECT_STREQ(p, c.rest) << c.text;
  }
}

TEST(ValuesTest, NanIsARealAndTakesItsPayload) {
  const char* p = " nan(123) 1";
  double v = 0;
  ASSERT_TRUE(ReadReal(p, &v));
  // A NaN is unequal to itself, so it cannot be a row of the table above, which compares with
  // EXPECT_EQ.
  EXPECT_TRUE(std::isnan(v));
  EXPECT_STREQ(p, " 1");
}

TEST(ValuesTest, Integers) {
  // The limits matter here. "-fffffffff" saturates past 32 bits and gives all ones, -1, with its
  // sign ignored, while "-ffffffff" still fits and is negated modulo 2^32 to 1. "0xg" reads as 0
  // because the prefix is skipped only when a hex digit follows it.
  struct Case {
    const char* text;
    bool hex;
    bool ok;
    int value;
  } cases[] = {
      {"5", false, true, 5},
      {" -17x", false, true, -17},
      {"+3", false, true, 3},
      {"2147483647", false, true, INT_MAX},
      {"2147483648", false, true, INT_MAX},
      {"99999999999999999999999", false, true, INT_MAX},
      {"-2147483648", false, true, INT_MIN},
      {"-2147483649", false, true, INT_MIN},
      {"-99999999999999999999999", false, true, INT_MIN},
      {"x", false, false, 0},
      {"-", false, false, 0},
      {"a", true, true, 10},
      {"1F", true, true, 31},
      {"0x1a", true, true, 26},
      {"0xg", true, true, 0},
      {"ffffffff", true, true, -1},
      {"7fffffff", true, true, INT_MAX},
      {"80000000", true, true, INT_MIN},
      {"fffffffff", true, true, -1},
      {"-1", true, true, -1},
      {"-5", true, true, -5},
      {"-fffffffff", true, true, -1},
      {"-ffffffff", true, true, 1},
      {"-0x10", true, true, -16},
      {"+0X1f", true, true, 31},
      {"0x", true, true, 0},
      {"g", true, false, 0},
  };
  for (const Case& c : cases) {
    const char* p = c.text;
    int v = 0;
    EXPECT_EQ(c.hex ? ReadHex(p, &v) : ReadDec(p, &v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(ValuesTest, ReadRealsStopsAtTheFirstFailure) {
  double a = -1, b = -1, c = -1;
  double* fields[] = {&a, &b, &c};
  EXPECT_EQ(ReadReals("1 x 3", fields, 3), 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, -1);
  // The count ends this read, not a failure: 7 would parse, but there is no fourth pointer to
  // store it through.
  EXPECT_EQ(ReadReals("4 5 6 7", fields, 3), 3);
  EXPECT_EQ(c, 6);
}

// A record's fields read to its known end: at the very end of its buffer,
// where the address sanitizer sees any read past it, and stopping at a NUL
// inside it as at its end.
TEST(ValuesTest, ReadRealsToTheRecordsEnd) {
  const std::string record = " 3690.596365853165 -12345678.25 0.000000001 42";
  std::unique_ptr<char[]> line(new char[record.size() + 1]);
  memcpy(line.get(), record.c_str(), record.size() + 1);
  const char* end = line.get() + record.size();
  double a = 0, b = 0, c = 0, d = 0, e = -1;
  double* fields[] = {&a, &b, &c, &d, &e};
  EXPECT_EQ(ReadReals(FieldsFrom(line.get(), record.size(), kAfterBlank), end, fields, 5), 4);
  EXPECT_EQ(a, 3690.596365853165);
  EXPECT_EQ(b, -12345678.25);
  EXPECT_EQ(c, 0.000000001);
  EXPECT_EQ(d, 42);
  EXPECT_EQ(e, -1) << "nothing after the end";
  const char held[] =
      " 1 23456789\0"
      "12345678";
  EXPECT_EQ(ReadReals(held + 1, held + sizeof held - 1, fields, 5), 2);
  EXPECT_EQ(b, 23456789);
  // A short record's fields are the empty text at its end.
  EXPECT_EQ(FieldsFrom(held, 2, kAfterTagAndOne), held + 2);
}

TEST(ValuesTest, DecimalPrefix) {
  EXPECT_EQ(DecimalPrefix("  42abc"), 42);
  EXPECT_EQ(DecimalPrefix("abc"), 0);
  EXPECT_EQ(DecimalPrefix("-3"), -3);
  EXPECT_EQ(DecimalPrefix("12345678901234"), INT_MAX);
}

}  // namespace

}  // namespace ellfoci
