// Character classes and case of the C locale, for the bytes of a record.
//
// The exchange file's values are ASCII; a byte above 127 (a Shift_JIS
// byte) is in no class and has no case. These give what the C library's
// isdigit, isspace, isxdigit, isalnum and tolower give in the C locale, for
// every byte, without the library's locale tables: whatever locale a
// process is in, a record reads the same, and a comparison costs no call.
//
// Layer: numeric, the exact arithmetic the other layers build on; includes
// nothing outside it.
#ifndef ELLFOCI_NUMERIC_ASCII_CLASSES_H_
#define ELLFOCI_NUMERIC_ASCII_CLASSES_H_

namespace ellfoci {

// '0' to '9'.
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Blank, and '\t', '\n', '\v', '\f', '\r'.
constexpr bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// A digit, or 'a' to 'f' in either case.
constexpr bool IsXDigit(unsigned char c) {
  return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}
// A digit, or a letter 'a' to 'z' in either case.
constexpr bool IsAlnum(unsigned char c) {
  return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}
// 'A' to 'Z' as 'a' to 'z'; every other byte as it is.
constexpr unsigned char ToLower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c | 0x20) : c;
}

}  // namespace ellfoci

#endif  // ELLFOCI_NUMERIC_ASCII_CLASSES_H_
