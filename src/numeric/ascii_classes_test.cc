// The character classes against the C library's in the C locale, for every
// byte.
#include "numeric/ascii_classes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstring>

namespace ellfoci {
namespace {

TEST(AsciiClassesTest, EveryByteAsTheCLocaleHasIt) {
  // The test program never changes its locale; the check would say nothing
  // in another one.
  ASSERT_STREQ(setlocale(LC_CTYPE, nullptr), "C");
  for (int b = 0; b < 256; b++) {
    unsigned char c = static_cast<unsigned char>(b);
    EXPECT_EQ(IsDigit(c), isdigit(b) != 0) << b;
    EXPECT_EQ(IsSpace(c), isspace(b) != 0) << b;
    EXPECT_EQ(IsXDigit(c), isxdigit(b) != 0) << b;
    EXPECT_EQ(IsAlnum(c), isalnum(b) != 0) << b;
    EXPECT_EQ(ToLower(c), tolower(b)) << b;
  }
}

// The classes by their members, as a reader of the header expects them:
// the check above holds only as far as the C library is right.
TEST(AsciiClassesTest, ClassesHoldTheirMembersOnly) {
  struct Row {
    bool (*in)(unsigned char);
    const char* members;
  };
  const Row rows[] = {
      {IsDigit, "0123456789"},
      {IsSpace, " \t\n\v\f\r"},
      {IsXDigit, "0123456789abcdefABCDEF"},
      {IsAlnum, "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"},
  };
  for (const Row& row : rows) {
    for (int b = 1; b < 256; b++) {
      bool member = strchr(row.members, b) != nullptr;
      EXPECT_EQ(row.in(static_cast<unsigned char>(b)), member) << row.members << ": " << b;
    }
    EXPECT_FALSE(row.in('\0'));
  }
  EXPECT_EQ(ToLower('Q'), 'q');
  EXPECT_EQ(ToLower('@'), '@');    // just below 'A'
  EXPECT_EQ(ToLower('['), '[');    // just past 'Z'
  EXPECT_EQ(ToLower(0xC1), 0xC1);  // a Shift_JIS byte keeps its bits
}

}  // namespace
}  // namespace ellfoci
