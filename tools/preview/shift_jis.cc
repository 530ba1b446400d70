// Shift_JIS decoding with the system's two-byte table.
#include "preview/shift_jis.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cstdint>

namespace ellfoci {

static const char kReplacement[] = "\xef\xbf\xbd";  // U+FFFD

static void AppendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

static bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc); }
static bool IsTrail(unsigned char b) { return b >= 0x40 && b <= 0xfc && b != 0x7f; }

#if !defined(_WIN32)
// What iconv_open returns when it opens nothing.
static iconv_t NoConverter() {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv's own value
  return reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
}
#endif

// The converter of two-byte characters, open for one text.
struct Converter {
#if defined(_WIN32)
  int unused = 0;
#else
  iconv_t cd = NoConverter();
#endif
};

static void OpenConverter(Converter& conv) {
#if defined(_WIN32)
  (void)conv;
#else
  conv.cd = iconv_open("UTF-8", "CP932");
#endif
}

static void CloseConverter(Converter& conv) {
#if defined(_WIN32)
  (void)conv;
#else
  if (conv.cd != NoConverter()) iconv_close(conv.cd);
#endif
}

// Appends the UTF-8 form of one two-byte character; false if the system
// has none for it.
static bool AppendTwoByte(Converter& conv, std::string& out, const char* pair) {
#if defined(_WIN32)
  (void)conv;
  wchar_t wide[2];
  int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, pair, 2, wide, 2);
  if (n == 1) {
    AppendUtf8(out, static_cast<unsigned long>(wide[0]));
    return true;
  }
  if (n == 2 && wide[0] >= 0xd800 && wide[0] < 0xdc00 && wide[1] >= 0xdc00 && wide[1] < 0xe000) {
    AppendUtf8(out, 0x10000ul + ((static_cast<unsigned long>(wide[0]) - 0xd800) << 10) +
                        (static_cast<unsigned long>(wide[1]) - 0xdc00));
    return true;
  }
  return false;
#else
  if (conv.cd == NoConverter()) return false;
  char in_bytes[2] = {pair[0], pair[1]};
  char out_bytes[8];
  char* in_p = in_bytes;
  size_t in_left = 2;
  char* out_p = out_bytes;
  size_t out_left = sizeof out_bytes;
  size_t done = iconv(conv.cd, &in_p, &in_left, &out_p, &out_left);
  // A failed call may leave a shift state behind; nothing in CP932 has one,
  // but reset so that the next character starts clean.
  iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
  if (done == static_cast<size_t>(-1) || in_left != 0 || out_p == out_bytes) return false;
  out.append(out_bytes, static_cast<size_t>(out_p - out_bytes));
  return true;
#endif
}

std::string ShiftJisToUtf8(const char* text, size_t len) {
  std::string out;
  Converter conv;
  bool opened = false;
  for (size_t i = 0; i < len; i++) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b == '\t' || (b >= 0x20 && b < 0x7f)) {
      out += static_cast<char>(b);
    } else if (b >= 0xa1 && b <= 0xdf) {
      AppendUtf8(out, 0xff61ul + (b - 0xa1));  // one-byte katakana
    } else if (IsLead(b) && i + 1 < len && IsTrail(static_cast<unsigned char>(text[i + 1]))) {
      if (!opened) {
        OpenConverter(conv);
        opened = true;
      }
      if (!AppendTwoByte(conv, out, text + i)) out += kReplacement;
      i++;
    } else {
      out += kReplacement;
    }
  }
  if (opened) CloseConverter(conv);
  return out;
}

}  // namespace ellfoci
