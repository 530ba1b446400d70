// Line-end translation and chunked reading for exchange files.
#include "exchange/text_stream.h"

#include <sys/stat.h>

#include <cstdlib>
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
  in.buf = (char*)malloc(kReadBuffer);
  if (in.buf == nullptr) {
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
  free(in.buf);
  in.buf = nullptr;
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

// Makes sure the buffer holds a byte unless the file is at its end or a
// read failed; returns whether it does.
static bool Fill(TextIn& in) {
  if (in.pos < in.len) return true;
  if (in.error) return false;
  in.len = fread(in.buf, 1, kReadBuffer, in.file);
  in.pos = 0;
  if (in.len == 0 && ferror(in.file)) in.error = true;
  return in.len > 0;
}

size_t ReadChunk(TextIn& in, char* line) {
  size_t n = 0;
  // Takes whole runs of bytes up to the next newline, across buffer fills.
  while (n < kChunkMax) {
    const char* data;
    size_t avail;
    if (in.file == nullptr) {
      data = in.mem + in.pos;
      avail = in.mem_len - in.pos;
    } else {
      if (!Fill(in)) break;
      data = in.buf + in.pos;
      avail = in.len - in.pos;
    }
    if (avail == 0) break;
    if (avail > kChunkMax - n) avail = kChunkMax - n;
    const char* nl = (const char*)memchr(data, '\n', avail);
    size_t take = nl != nullptr ? (size_t)(nl - data) + 1 : avail;
    memcpy(line + n, data, take);
    n += take;
    in.pos += take;
    if (nl != nullptr) break;
  }
  // Files carry CR LF; a memory stream already holds plain newlines. A CR
  // LF counts as one character, so a CR that fills the chunk takes the LF
  // after it along.
  if (in.file != nullptr && n > 0) {
    if (line[n - 1] == '\n' && n >= 2 && line[n - 2] == '\r') {
      line[n - 2] = '\n';
      n--;
    } else if (line[n - 1] == '\r' && Fill(in) && in.buf[in.pos] == '\n') {
      line[n - 1] = '\n';
      in.pos++;
    }
  }
  if (in.error) n = 0;
  line[n] = '\0';
  return n;
}

// Writes n bytes of the file's line-end form.
static void Put(TextOut& out, const char* bytes, size_t n) {
  if (n > 0 && fwrite(bytes, 1, n, out.file) != n) out.error = true;
}

void WriteText(TextOut& out, const char* text, size_t len) {
  if (out.file == nullptr) {
    out.mem->append(text, len);
    return;
  }
  // Put together in a buffer first: a record then costs one fwrite.
  char buf[1024];
  size_t n = 0;
  while (len > 0) {
    const char* nl = (const char*)memchr(text, '\n', len);
    size_t run = nl != nullptr ? (size_t)(nl - text) : len;
    if (n + run + 2 > sizeof buf) {
      Put(out, buf, n);
      n = 0;
    }
    if (run + 2 > sizeof buf) {
      Put(out, text, run);
    } else {
      memcpy(buf + n, text, run);
      n += run;
    }
    if (nl == nullptr) break;
    buf[n++] = '\r';
    buf[n++] = '\n';
    text += run + 1;
    len -= run + 1;
  }
  Put(out, buf, n);
}
