// Shift_JIS text of the exchange file as UTF-8 for the picture.
//
// ASCII and the one-byte katakana are converted here; a two-byte character
// is converted by the system (iconv's CP932 on Linux, code page 932 on
// Windows). Whatever cannot be shown becomes U+FFFD, the replacement mark:
// a byte that starts no character, a lead byte without its second byte, a
// two-byte code the system does not know, and the control characters, which
// XML 1.0 does not allow in a document (the tab is kept).
#ifndef ELLFOCI_PREVIEW_SHIFT_JIS_H_
#define ELLFOCI_PREVIEW_SHIFT_JIS_H_

#include <cstddef>
#include <string>

namespace ellfoci {

// The UTF-8 form of len bytes of Shift_JIS text.
std::string ShiftJisToUtf8(const char* text, size_t len);

}  // namespace ellfoci

#endif  // ELLFOCI_PREVIEW_SHIFT_JIS_H_
