// The grammar of a real and its conversion, against the C library's.
#include "numeric/real_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace ellfoci {

namespace {

uint64_t Bits(double d) {
  uint64_t b;
  memcpy(&b, &d, sizeof b);
  return b;
}

TEST(RealReaderTest, ExtentAndValue) {
  struct Case {
    const char* text;
    size_t extent;  // 0: not a real
    double value;
  } cases[] = {
      {"12.5 7", 4, 12.5},
      {"-3", 2, -3},
      {"+.5x", 3, 0.5},
      {"5.", 2, 5},
      {"1e3,", 3, 1000},
      {"1e", 1, 1},
      {"1e+", 1, 1},
      {"2E-2 ", 4, 0.02},
      {"0x1.8p1", 7, 3},
      {"0x", 1, 0},
      {"INF", 3, HUGE_VAL},
      {"-infinity!", 9, -HUGE_VAL},
      {"Infinit", 3, HUGE_VAL},
      {"0x10", 4, 16},
      {"0xa", 3, 10},
      {"0x.8p1", 6, 1},
      {"0x1P-2", 6, 0.25},
      {"-0x1p4 1", 6, -16},
      {"0x1p", 3, 1},
      // Not a hexadecimal number: the real is the leading 0, and the x is
      // left for whatever reads next.
      {"0xg1", 1, 0},
      // Blanks are the caller's to skip.
      {" 4", 0, 0},
      {"", 0, 0},
      {".", 0, 0},
      {"-", 0, 0},
      {"abc", 0, 0},
      {"e5", 0, 0},
      // Where the one-pass reading of a plain decimal hands over to the
      // two steps: an exponent, too many digits, too many decimals.
      {"1.5e", 3, 1.5},
      {"1.5e2x", 5, 150},
      {"9007199254740992", 16, 9007199254740992.0},
      {"9007199254740993", 16, 9007199254740992.0},
      {"90071992547409931", 17, 90071992547409931.0},
      {"0.0000000000000000000001", 24, 1e-22},
      {"0.00000000000000000000001", 25, 1e-23},
      {"-0", 2, -0.0},
      {"-0.0000", 7, -0.0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(RealExtent(c.text), c.extent) << c.text;
    double read = 42;
    EXPECT_EQ(ReadRealText(c.text, &read), c.extent) << c.text;
    if (c.extent > 0) {
      EXPECT_EQ(Bits(RealValue(c.text, c.extent)), Bits(c.value)) << c.text;
      EXPECT_EQ(Bits(read), Bits(c.value)) << c.text;
    } else {
      EXPECT_EQ(read, 42) << c.text << ": nothing read, nothing stored";
    }
  }
}

// However long the fraction, the exponent after it is read as written:
// longer than any record line, but the promise is strtod's.
TEST(RealReaderTest, ExponentAfterAVeryLongFraction) {
  for (int zeros : {300, 507, 508, 600}) {
    for (const char* exponent : {"e0", "e3", "e-2", "E+9"}) {
      std::string text = "0." + std::string(static_cast<size_t>(zeros), '0') + "10" + exponent;
      ASSERT_EQ(RealExtent(text.c_str()), text.size()) << text;
      EXPECT_EQ(RealValue(text.c_str(), text.size()), strtod(text.c_str(), nullptr))
          << zeros << " zeros, " << exponent;
    }
  }
}

// A fraction of leading zeros and a few digits keeps the mantissa small, so
// the exact conversion reads on into the exponent however long the fraction
// is. The scale is the exponent less the fraction's places: "e96" and "e118"
// bring it within the powers of ten that conversion takes, the rest leave
// the real to the library. An exponent digit taken wrongly, some 96 too
// big, would bring a one-digit exponent after 74 to 127 places within them
// too, and convert it wrongly. The reference is the library's conversion of
// the same text, in the "C" locale, which the command never changes.
TEST(RealReaderTest, ExponentAfterALongFractionOfZeros) {
  const struct {
    const char* lead;    // sign and whole part, which adds no scale
    const char* digits;  // after the fraction's zeros: at most 16
  } mantissas[] = {{"0.", "1"}, {"-0.", "25"}, {"+000.", "4503599627370497"}, {".", "123456789"}};
  const int places[] = {60, 73, 74, 75, 86, 96, 97, 105, 117, 118, 119, 127, 140};
  const char* exponents[] = {"e0",  "e1",  "e2",   "e3",   "e4",  "E5",   "e6",   "e7",
                             "e8",  "e9",  "e+4",  "E-7",  "e-9", "e05",  "e+09", "e12",
                             "e22", "e96", "e-95", "e118", "e-0", "e+000"};
  for (const auto& m : mantissas) {
    for (int n : places) {
      size_t zeros = static_cast<size_t>(n) - strlen(m.digits);
      for (const char* exponent : exponents) {
        std::string text = m.lead + std::string(zeros, '0') + m.digits + exponent;
        ASSERT_EQ(RealExtent(text.c_str()), text.size()) << text;
        double v = RealValue(text.c_str(), text.size());
        double expected = strtod(text.c_str(), nullptr);
        EXPECT_EQ(memcmp(&v, &expected, sizeof v), 0)
            << m.lead << " " << zeros << " zeros " << m.digits << exponent << ": " << v
            << ", the library " << expected;
      }
    }
  }
}

TEST(RealReaderTest, NanTakesItsPayload) {
  const struct {
    const char* text;
    size_t extent;
  } cases[] = {{"nan(123) 1", 8}, {"-NaN(a_b)", 9}, {"nan(1 2)", 3}, {"nan(", 3}};
  for (const auto& c : cases) {
    ASSERT_EQ(RealExtent(c.text), c.extent) << c.text;
    EXPECT_TRUE(std::isnan(RealValue(c.text, c.extent))) << c.text;
  }
}

// Decimal reals read exactly as the C library converts them, whichever way
// the conversion takes: a random mix of short and long mantissas and
// exponents.
TEST(RealReaderTest, DecimalsMatchTheLibraryConversion) {
  unsigned seed = 12345;
  auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < 200000; i++) {
    char text[64];
    int digits = 1 + static_cast<int>(next() >> 8) % 19;
    int point = static_cast<int>(next() >> 8) % (digits + 1);
    int pos = 0;
    if (next() & 0x100) text[pos++] = '-';
    for (int d = 0; d < digits; d++) {
      if (d == point && d > 0) text[pos++] = '.';
      text[pos++] = static_cast<char>('0' + (next() >> 8) % 10);
    }
    if (next() & 0x100)
      pos += snprintf(text + pos, 12, "e%d", static_cast<int>((next() >> 8) % 61) - 30);
    text[pos] = '\0';
    ASSERT_EQ(RealExtent(text), strlen(text)) << text;
    double v = RealValue(text, strlen(text));
    double expected = strtod(text, nullptr);
    ASSERT_EQ(Bits(v), Bits(expected)) << text;
    double read = 0;
    ASSERT_EQ(ReadRealText(text, &read), strlen(text)) << text;
    ASSERT_EQ(Bits(read), Bits(expected)) << text;
  }
}

// A text alone in a heap block of its exact size, its NUL the block's last
// byte: a read past the end is a fault the address sanitizer reports.
class ExactBuffer {
 public:
  explicit ExactBuffer(const std::string& text) : bytes_(new char[text.size() + 1]) {
    memcpy(bytes_.get(), text.data(), text.size());
    bytes_[text.size()] = '\0';
    end_ = bytes_.get() + text.size();
  }
  const char* text() const { return bytes_.get(); }
  const char* end() const { return end_; }

 private:
  std::unique_ptr<char[]> bytes_;
  const char* end_;
};

// The extent RealExtent measures and the value the library converts, which
// the reading with a known end must give for every text.
void ExpectReadAsTheLibrary(const std::string& text) {
  ExactBuffer buffer(text);
  size_t extent = RealExtent(buffer.text());
  double read = 42;
  ASSERT_EQ(ReadRealText(buffer.text(), buffer.end(), &read), extent) << text;
  if (extent == 0) {
    EXPECT_EQ(read, 42) << text << ": nothing read, nothing stored";
    return;
  }
  double expected = strtod(std::string(buffer.text(), extent).c_str(), nullptr);
  EXPECT_EQ(Bits(read), Bits(expected)) << text;
}

// Runs of digits read eight at a time where eight lie before the end: runs
// just short of, at and past one and two groups, in the whole part and the
// fraction, a group broken by another character, signs, and texts that end
// right after their digits at the end of their buffer.
TEST(RealReaderTest, DigitsInGroupsOfEight) {
  const char* cases[] = {
      "1234567",
      "12345678",
      "123456789",
      "123456789012345",
      "1234567890123456",
      "12345678901234567",
      "0.1234567",
      "0.12345678",
      "0.123456789",
      "0.123456789012345",
      "0.1234567890123456",
      "0.12345678901234567",
      "1234567.1234567",
      "12345678.12345678",
      "-12345678.87654321",
      "+98765432.1",
      "3690.596365853165",
      "-3690.596365853165 1",
      "3690.596365853165\n",
      "1234x678",
      "1234567x",
      "x2345678",
      "12345678x",
      "123.5678x",
      "1234 678 9",
      "12345678e2",
      "12345678.5e-3",
      "12345678E",
      "0x12345678",
      "00000000.5",
      "0000000000000000000000001.5",
      "0.00000000000000000000001234567890",
      "0.0000000000000000000012",
      "0.00000000000000000000012",
      "9007199254740992",
      "9007199254740993",
      "90071992.54740993",
      "9007199.254740992",
      "99999999999999999",
      "-00000000000000000",
      "12345678\x80",
      "1234567\xff"
      "1",
      "\xfa"
      "2345678",
      "1234/678",
      "1234:678",
      // 10000 * 2^64 + 7: a mantissa that wraps to 7 in 64 bits.
      "184467440737095516160007",
      "1844674407370955.16160007",
  };
  for (const char* text : cases) ExpectReadAsTheLibrary(text);
}

// A point at every place of a run of seventeen digits, with and without a
// sign and with the text ending right after the digits or going on.
TEST(RealReaderTest, PointAtEveryPlace) {
  const std::string digits = "12345678901234567";
  for (size_t at = 0; at <= digits.size(); at++) {
    for (size_t n : {size_t{7}, size_t{8}, size_t{9}, size_t{15}, size_t{16}, digits.size()}) {
      if (at > n) continue;
      std::string text = digits.substr(0, n);
      text.insert(at, ".");
      for (const char* sign : {"", "-", "+"}) {
        ExpectReadAsTheLibrary(sign + text);
        ExpectReadAsTheLibrary(sign + text + " 7");
      }
    }
  }
}

// Only the text up to its end counts: a NUL inside the buffer ends the real
// however many digits follow it.
TEST(RealReaderTest, NulInsideEndsTheDigits) {
  const char text[] =
      "1234\0"
      "5678901234";
  double read = 0;
  EXPECT_EQ(ReadRealText(text, text + sizeof text - 1, &read), 4u);
  EXPECT_EQ(read, 1234);
  const char fraction[] =
      "0.1234567\0"
      "89";
  EXPECT_EQ(ReadRealText(fraction, fraction + sizeof fraction - 1, &read), 9u);
  EXPECT_EQ(Bits(read), Bits(0.1234567));
}

// Plain decimals, as a drawing holds them, at the end of their buffer or
// followed by what ends a field, read exactly as the library converts them.
TEST(RealReaderTest, PlainDecimalsAtTheBufferEndMatchTheLibrary) {
  unsigned seed = 20270104;
  auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 8; };
  const char* after[] = {"", " ", "\n", " 12.5", "x", "e", "."};
  for (int i = 0; i < 100000; i++) {
    std::string text;
    if (next() % 3 == 0) text += next() % 2 == 0 ? '-' : '+';
    int whole = static_cast<int>(next() % 10);
    int fraction = static_cast<int>(next() % 20);
    for (int d = 0; d < whole; d++) text += static_cast<char>('0' + next() % 10);
    if (fraction > 0 || next() % 2 == 0) text += '.';
    for (int d = 0; d < fraction; d++) text += static_cast<char>('0' + next() % 10);
    text += after[next() % (sizeof after / sizeof after[0])];
    ExpectReadAsTheLibrary(text);
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

// Where the library converts, it gets only the measured text, even where it
// would read on.
TEST(RealReaderTest, ValueTakesOnlyTheExtent) {
  EXPECT_EQ(RealValue("0x1p4", 3), 1);
  const char* digits = "12345678901234567890123e-3";
  EXPECT_EQ(RealValue(digits, 23), strtod(std::string(digits, 23).c_str(), nullptr));
}

}  // namespace

}  // namespace ellfoci
