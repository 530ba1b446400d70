// Lines the command writes whatever its input, spelled once for every test.
//
// Each is written as it stands in memory, with plain newlines; WithCrLf gives
// the form a file holds.
#ifndef ELLFOCI_TESTS_SUPPORT_EXPECTED_LINES_H_
#define ELLFOCI_TESTS_SUPPORT_EXPECTED_LINES_H_

#include <string>

namespace ellfoci {

// The notice after the records of an input with a plain circle: "not an
// ellipse", in Shift_JIS.
inline const char kNotEllipseNotice[] =
    "h# \x91\xC8\x89\x7E\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 "
    "not ellipse ------------------ \n";

// The whole work file of an input over the line limit: "too many elements",
// in Shift_JIS, and the limit.
inline const char kOverLimitNotice[] =
    "he  \x97\x76\x91\x66\x90\x94\x83\x49\x81\x5B\x83\x6F\x81\x5B    MAX=50000\n";

// The first line of the end report (level 2, on the console) and of the end
// comments (level 1, in the output).
inline const char kEndBanner[] =
    "# ------------------ main() Brindol1 end file closing ------------------ \n";

// The restore block of an input that declares no attribute.
inline const char kRestoreOfNothing[] = "lg14\nly14\nlt20\nlc20\n";

// text with every newline as CR LF.
inline std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace ellfoci

#endif  // ELLFOCI_TESTS_SUPPORT_EXPECTED_LINES_H_
