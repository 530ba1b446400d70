/*
 * Checks the conversion of Shift_JIS bytes to UTF-8 over one table, from plain ASCII to bytes that
 * form no character.
 */
#include "preview/shift_jis.h"

#include <gtest/gtest.h>

#include <string>

namespace ellfoci {

namespace {

// A lead byte without a valid second byte uses up one byte, and the next is judged afresh: a blank
// survives, while DEL, itself a control character, adds a second mark.
TEST(ShiftJisTest, ConvertsToUtf8) {
  struct Case {
    const char* name;
    // A std::string, not a plain pointer, so that a case can hold a NUL byte.
    std::string sjis;
    std::string utf8;
  } cases[] = {
      {"ASCII", "L1 + L2 = 100.00", "L1 + L2 = 100.00"},
      {"tab kept", "a\tb", "a\tb"},
      {"kanji", "\x93\xfa\x96\x7b", "\xe6\x97\xa5\xe6\x9c\xac"},  // 日本
      {"hiragana", "\x82\xa0", "\xe3\x81\x82"},                   // あ
      {"trail byte below 0x80", "\x83\x41", "\xe3\x82\xa2"},      // ア
      {"ideographic space", "\x81\x40", "\xe3\x80\x80"},
      {"one-byte katakana", "\xb1\xdf", "\xef\xbd\xb1\xef\xbe\x9f"},  // ｱﾟ
      {"mixed", "x\x8a\xbfy", "x\xe6\xbc\xa2y"},                      // x漢y
      {"lead byte at the end", "a\x93", "a\xef\xbf\xbd"},
      {"lead byte before a blank", "\x93 b", "\xef\xbf\xbd b"},
      {"lead byte before DEL", "\x93\x7f", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"byte starting nothing", "\x80\xa0\xfd", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"control characters", std::string("\x01\0\x1f\x7f", 4),
       "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShiftJisToUtf8(c.sjis.data(), c.sjis.size()), c.utf8) << c.name;
  }
}

}  // namespace

}  // namespace ellfoci
