// Reading the values of a record.
//
// Values follow a record's tag, separated by blanks, and are read in order
// from a fixed position. Each reader skips leading white space, reads one
// value, and on success stores it and moves the cursor past it; on failure it
// stores nothing and returns false, and the caller stops reading the record,
// so every later field keeps its value. The readers accept what the C
// library's "%lf", "%d" and "%x" accept, but decide the extent of a value
// themselves, so that both builds read every text alike, and integers that do
// not fit clamp instead of overflowing.
//
// Layer: exchange, the exchange file's format; builds on numeric only.
#ifndef ELLFOCI_EXCHANGE_VALUES_H_
#define ELLFOCI_EXCHANGE_VALUES_H_

#include <cstddef>

namespace ellfoci {

// Where a record's values start, as 1-based character positions.
constexpr size_t kAfterBlank = 2;      // a line record: " x1 y1 x2 y2"
constexpr size_t kAfterTag = 3;        // most records: "lg3", "ci 1 2 3"
constexpr size_t kAfterTagAndOne = 4;  // "hs 1 2 ...", "cn0 w h d c", and hh's flag

// The text of a record from its 1-based position pos on (one of the above),
// or the empty text at its end when the record (len characters, line[len]
// its NUL) is shorter than that: a short record reads nothing. Either way
// the text ends at line + len.
const char* FieldsFrom(const char* line, size_t len, size_t pos);

// A real as "%lf" reads it: decimal with optional exponent, hexadecimal
// ("0x1.8p3"), "inf", "infinity" or "nan", each with an optional sign (the
// grammar and the conversion are numeric/real_reader.h's).
bool ReadReal(const char*& cursor, double* value);
// A decimal integer as "%d" reads it; beyond the int range it clamps to
// INT_MIN or INT_MAX.
bool ReadDec(const char*& cursor, int* value);
// A hexadecimal integer as "%x" reads it, with optional sign and "0x"; taken
// modulo 2^32 and stored as int, so ffffffff reads as -1. A magnitude beyond
// 32 bits clamps to 0xffffffff.
bool ReadHex(const char*& cursor, int* value);

// Reads up to n reals into *fields[0] .. *fields[n-1], stopping at the first
// that fails. Returns the number read.
int ReadReals(const char* text, double* const* fields, int n);
// The same, for a text that ends at end, its NUL (a record's fields end at
// line + len).
int ReadReals(const char* text, const char* end, double* const* fields, int n);

// The leading decimal integer of an option value as atoi reads it: 0 when
// the text does not begin with one; clamped to the int range.
int DecimalPrefix(const char* text);

}  // namespace ellfoci

#endif  // ELLFOCI_EXCHANGE_VALUES_H_
