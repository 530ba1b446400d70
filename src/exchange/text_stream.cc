// Line-end translation and chunked reading for exchange files; handles over
// memory.
#include "exchange/text_stream.h"

#include <cstring>
#include <utility>

#include "files/stdio_handle.h"

namespace ellfoci {

namespace {

// Hands out data[0, len) as if it were a file's content.
class MemoryInput : public ReadHandle {
 public:
  MemoryInput(const char* data, size_t len) : data_(data), len_(len) {}
  bool Read(char* buf, size_t capacity, size_t* got) override {
    size_t n = len_ - pos_ < capacity ? len_ - pos_ : capacity;
    memcpy(buf, data_ + pos_, n);
    pos_ += n;
    *got = n;
    return true;
  }
  bool Rewind() override {
    pos_ = 0;
    return true;
  }
  bool Close() override { return true; }

 private:
  const char* data_;
  size_t len_;
  size_t pos_ = 0;
};

// Appends what is written to a string.
class MemoryOutput : public WriteHandle {
 public:
  explicit MemoryOutput(std::string* mem) : mem_(mem) {}
  bool Write(const char* bytes, size_t n) override {
    mem_->append(bytes, n);
    return true;
  }
  bool Flush() override { return true; }
  bool Cut() override { return true; }
  bool Sync() override { return true; }
  bool Close() override { return true; }

 private:
  std::string* mem_;
};

}  // namespace

TextReader::TextReader(std::unique_ptr<ReadHandle> source, bool crlf)
    : source_(std::move(source)), crlf_(crlf) {
  if (source_ != nullptr) buf_.resize(kReadBufferSize);
}

TextReader FileReader(std::unique_ptr<ReadHandle> file) {
  return TextReader(std::move(file), true);
}

TextReader MemoryReader(const char* data, size_t len) {
  return TextReader(std::make_unique<MemoryInput>(data, len), false);
}

bool Rewind(TextReader& in) {
  if (in.error_ || in.source_ == nullptr || !in.source_->Rewind()) {
    if (!in.error_ && in.source_ != nullptr) in.why_ = in.source_->Why();
    in.error_ = true;
    in.pos_ = in.len_ = 0;
    return false;
  }
  in.pos_ = in.len_ = 0;
  return true;
}

bool Close(TextReader& in) {
  if (in.source_ != nullptr) {
    if (!in.source_->Close()) {
      if (!in.error_) in.why_ = in.source_->Why();
      in.error_ = true;
    }
    in.source_.reset();
  }
  // A closed reader reads nothing more, whatever it held.
  in.pos_ = in.len_ = 0;
  return !in.error_;
}

FileError Why(const TextReader& in) { return in.why_; }

TextWriter::TextWriter(std::unique_ptr<WriteHandle> sink, bool crlf)
    : sink_(std::move(sink)), crlf_(crlf) {}

TextWriter FileWriter(std::unique_ptr<WriteHandle> file) {
  return TextWriter(std::move(file), true);
}

TextWriter MemoryWriter(std::string* mem) { return TextWriter(MemoryHandle(mem), false); }

std::unique_ptr<WriteHandle> MemoryHandle(std::string* mem) {
  return std::make_unique<MemoryOutput>(mem);
}

TextWriter ConsoleWriter(FILE* stream) {
  return TextWriter(StdioWriter(stream, Owning::kLeavesOpen), false);
}

bool Flush(TextWriter& out) {
  if (out.sink_ != nullptr && !out.sink_->Flush()) out.Failed();
  return !out.error_;
}

bool SyncToDisk(TextWriter& out) {
  // What did not reach the system cannot reach the disk: a writer that has
  // failed only says so.
  if (!out.error_ && out.sink_ != nullptr && !out.sink_->Sync()) out.Failed();
  return !out.error_;
}

bool Close(TextWriter& out) {
  if (out.sink_ != nullptr) {
    if (!out.sink_->Close()) out.Failed();
    out.sink_.reset();
  }
  return !out.error_;
}

FileError Why(const TextWriter& out) { return out.why_; }

void TextWriter::Failed() {
  if (!error_ && sink_ != nullptr) why_ = sink_->Why();
  error_ = true;
}

// Makes sure the buffer holds a byte unless the input is at its end or a
// read failed; returns whether it does.
bool TextReader::Fill() {
  // A moved-from reader has no source, and its counts say nothing.
  if (source_ == nullptr) return false;
  if (pos_ < len_) return true;
  if (error_) return false;
  pos_ = 0;
  if (!source_->Read(buf_.data(), buf_.size(), &len_)) {
    len_ = 0;
    error_ = true;
    why_ = source_->Why();
  }
  return len_ > 0;
}

size_t TextReader::Take(char* line, char* last) {
  size_t n = 0;
  // Takes whole runs of bytes up to the next newline, across buffer fills.
  while (n < kChunkMax && Fill()) {
    const char* data = buf_.data() + pos_;
    size_t avail = len_ - pos_;
    if (avail > kChunkMax - n) avail = kChunkMax - n;
    const char* nl = static_cast<const char*>(memchr(data, '\n', avail));
    size_t take = nl != nullptr ? static_cast<size_t>(nl - data) + 1 : avail;
    if (line != nullptr) memcpy(line + n, data, take);
    *last = data[take - 1];
    n += take;
    pos_ += take;
    if (nl != nullptr) break;
  }
  return n;
}

bool TextReader::TakeLfAfterCr() {
  if (!Fill() || buf_[pos_] != '\n') return false;
  pos_++;
  return true;
}

size_t ReadChunk(TextReader& in, char* line) {
  char last = '\0';
  size_t n = in.Take(line, &last);
  // Files carry CR LF; a memory stream already holds plain newlines. A CR
  // LF counts as one character, so a CR that fills the chunk takes the LF
  // after it along.
  if (in.crlf_ && n > 0) {
    if (last == '\n' && n >= 2 && line[n - 2] == '\r') {
      line[n - 2] = '\n';
      n--;
    } else if (last == '\r' && in.TakeLfAfterCr()) {
      line[n - 1] = '\n';
    }
  }
  if (in.error_) n = 0;
  line[n] = '\0';
  return n;
}

// The bytes the quick count looks at together: it counts a block's
// newlines without a branch for each.
constexpr size_t kCountBlock = 64;

unsigned TextReader::CountShortLines(unsigned most) {
  const char* data = buf_.data() + pos_;
  size_t blocks = (len_ - pos_) / kCountBlock;
  unsigned count = 0;
  size_t last_block = blocks;  // the last block counted, none so far
  bool empty_before = false;
  for (size_t b = 0; b < blocks; b++) {
    const char* block = data + b * kCountBlock;
    unsigned char newlines = 0;
    for (size_t i = 0; i < kCountBlock; i++)
      newlines = static_cast<unsigned char>(newlines + (block[i] == '\n' ? 1 : 0));
    // No line counted spans two blocks without a newline: it is then at
    // most 3 * kCountBlock - 1 bytes long, one chunk, with no CR that
    // fills it.
    if (newlines == 0) {
      if (empty_before) break;
      empty_before = true;
      continue;
    }
    if (count + newlines > most) break;
    empty_before = false;
    count += newlines;
    last_block = b;
  }
  if (last_block == blocks) return 0;
  // The reader goes on right after the last newline counted.
  const char* block = data + last_block * kCountBlock;
  size_t end = kCountBlock;
  while (block[end - 1] != '\n') end--;
  pos_ += last_block * kCountBlock + end;
  return count;
}

unsigned CountChunks(TextReader& in, unsigned max_chunks) {
  unsigned count = 0;
  while (count < max_chunks) {
    // Whole lines in the buffer that are a chunk each, counted together,
    // then one chunk read as ReadChunk reads it, without the copy: only a
    // CR at its end changes where the next one starts.
    count += in.CountShortLines(max_chunks - count);
    if (count == max_chunks) break;
    char last = '\0';
    size_t n = in.Take(nullptr, &last);
    if (in.crlf_ && n > 0 && last == '\r') in.TakeLfAfterCr();
    if (n == 0 || in.error_) break;
    count++;
  }
  return count;
}

// Writes n bytes as they are.
void TextWriter::Put(const char* bytes, size_t n) {
  if (n > 0 && sink_ != nullptr && !sink_->Write(bytes, n)) Failed();
}

void WriteText(TextWriter& out, const char* text, size_t len) {
  if (!out.crlf_) {
    out.Put(text, len);
    return;
  }
  // Put together in a buffer first: a record then costs one write.
  char buf[1024];
  size_t n = 0;
  while (len > 0) {
    const char* nl = static_cast<const char*>(memchr(text, '\n', len));
    size_t run = nl != nullptr ? static_cast<size_t>(nl - text) : len;
    if (n + run + 2 > sizeof buf) {
      out.Put(buf, n);
      n = 0;
    }
    if (run + 2 > sizeof buf) {
      out.Put(text, run);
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
  out.Put(buf, n);
}

void WriteLine(TextWriter& out, char* line, size_t len) {
  if (out.crlf_) {
    line[len - 1] = '\r';
    line[len++] = '\n';
  }
  out.Put(line, len);
}

void Emit(TextWriter& out, const char* format, ...) {
  char buf[1024];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  if (n < 0) {
    out.error_ = true;
    return;
  }
  if (static_cast<size_t>(n) < sizeof buf) {
    WriteText(out, buf, static_cast<size_t>(n));
    return;
  }
  // A long text argument: formatted again into a buffer of its size.
  std::string big(static_cast<size_t>(n) + 1, '\0');
  va_start(args, format);
  vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  WriteText(out, big.data(), static_cast<size_t>(n));
}

}  // namespace ellfoci
