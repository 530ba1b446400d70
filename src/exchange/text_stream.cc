// Line-end translation and chunked reading for exchange files.
#include "exchange/text_stream.h"

#include <sys/stat.h>

#include <cstring>

bool OpenTextIn(TextIn& in, const char* name) {
  in = TextIn{};
  FILE* f = fopen(name, "rb");
  if (f == nullptr) return false;
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    fclose(f);
    return false;
  }
  in.file = f;
  return true;
}

void OpenTextInMemory(TextIn& in, const char* data, size_t len) {
  in = TextIn{};
  in.mem = data;
  in.mem_len = len;
}

bool CloseTextIn(TextIn& in) {
  if (in.file != nullptr) {
    if (ferror(in.file)) in.error = true;
    fclose(in.file);
    in.file = nullptr;
  }
  return !in.error;
}

bool OpenTextOut(TextOut& out, const char* name) {
  out = TextOut{};
  out.file = fopen(name, "wb");
  return out.file != nullptr;
}

void OpenTextOutMemory(TextOut& out, std::string* mem) {
  out = TextOut{};
  out.mem = mem;
}

bool CloseTextOut(TextOut& out) {
  if (out.file != nullptr) {
    if (fflush(out.file) != 0 || ferror(out.file)) out.error = true;
    if (fclose(out.file) != 0) out.error = true;
    out.file = nullptr;
  }
  return !out.error;
}

// Returns the next raw byte of the input, or -1 at its end.
static int NextByte(TextIn& in) {
  if (in.file == nullptr) return in.pos < in.mem_len ? (unsigned char)in.mem[in.pos++] : -1;
  if (in.pos == in.len) {
    if (in.error) return -1;
    in.len = fread(in.buf, 1, sizeof in.buf, in.file);
    in.pos = 0;
    if (in.len == 0) {
      if (ferror(in.file)) in.error = true;
      return -1;
    }
  }
  return (unsigned char)in.buf[in.pos++];
}

// Looks at the next raw byte without taking it; -1 at the end.
static int PeekByte(TextIn& in) {
  int c = NextByte(in);
  if (c >= 0) in.pos--;
  return c;
}

size_t ReadChunk(TextIn& in, char* line) {
  size_t n = 0;
  while (n < kChunkMax) {
    int c = NextByte(in);
    if (c < 0) break;
    // Files carry CR LF; a memory stream already holds plain newlines.
    if (c == '\r' && in.file != nullptr && PeekByte(in) == '\n') c = NextByte(in);
    line[n++] = (char)c;
    if (c == '\n') break;
  }
  if (in.error) n = 0;
  line[n] = '\0';
  return n;
}

void WriteText(TextOut& out, const char* text, size_t len) {
  if (out.file == nullptr) {
    out.mem->append(text, len);
    return;
  }
  while (len > 0) {
    const char* nl = (const char*)memchr(text, '\n', len);
    size_t run = nl != nullptr ? (size_t)(nl - text) : len;
    if (fwrite(text, 1, run, out.file) != run) out.error = true;
    if (nl == nullptr) break;
    if (fwrite("\r\n", 1, 2, out.file) != 2) out.error = true;
    text += run + 1;
    len -= run + 1;
  }
}
