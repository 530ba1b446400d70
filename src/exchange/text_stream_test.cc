#include "exchange/text_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "files/stdio_handle.h"
#include "support/reference_chunks.h"
#include "support/scratch_folder.h"
#include "support/scratch_test.h"

namespace ellfoci {

namespace {

using TextStreamTest = ScratchTest;

// Streams over files the C library opens, as the driver's file systems open
// them.
bool OpenFile(TextReader& in, const char* name) {
  FILE* f = fopen(name, "rb");
  in = FileReader(StdioReader(f, Owning::kCloses));
  return f != nullptr;
}
bool OpenFile(TextWriter& out, const char* name) {
  FILE* f = fopen(name, "wb");
  out = FileWriter(StdioWriter(f, Owning::kCloses));
  return f != nullptr;
}

// A reading handle that hands out `data`, then fails the read after it; it
// cannot go back.
class FailingReader : public ReadHandle {
 public:
  explicit FailingReader(std::string data) : data_(std::move(data)) {}
  bool Read(char* buf, size_t capacity, size_t* got) override {
    *got = data_.size() < capacity ? data_.size() : capacity;
    data_.copy(buf, *got);
    data_.erase(0, *got);
    return *got > 0;
  }
  bool Rewind() override { return false; }
  bool Close() override { return true; }
  FileError Why() const override {
    FileError why;
    why.code = 5;
    why.text = "the disk failed";
    return why;
  }

 private:
  std::string data_;
};

// A writing handle that fails every write, the cut and the sync.
class FailingWriter : public WriteHandle {
 public:
  bool Write(const char* /*bytes*/, size_t /*n*/) override { return false; }
  bool Flush() override { return true; }
  bool Cut() override { return false; }
  bool Sync() override { return false; }
  bool Close() override { return true; }
};

// Writes bytes to a scratch file and reads them back as chunks.
std::vector<std::string> ChunksOfFile(const std::string& bytes) {
  ScratchFolder scratch;
  WriteFile("in.txt", bytes);
  TextReader in;
  EXPECT_TRUE(OpenFile(in, "in.txt"));
  std::vector<std::string> chunks;
  char line[kChunkMax + 1];
  while (size_t n = ReadChunk(in, line)) chunks.emplace_back(line, n);
  EXPECT_TRUE(Close(in));
  return chunks;
}

TEST_F(TextStreamTest, CrLfReadsAsOneNewline) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> chunks;
  } cases[] = {
      {"CR LF lines", "ab\r\ncd\r\n", {"ab\n", "cd\n"}},
      {"last line without newline", "ab\r\ncd", {"ab\n", "cd"}},
      {"lone CR is a character", "a\rb\r\r\n", {"a\rb\r\n"}},
      {"LF alone ends a line", "a\nb\n", {"a\n", "b\n"}},
      {"CR at the very end", "a\r", {"a\r"}},
      {"NUL and high bytes pass",
       std::string("#\0\x82\xa0\r\n", 6),
       {std::string("#\0\x82\xa0\n", 5)}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ChunksOfFile(c.bytes), c.chunks) << c.name;
}

TEST_F(TextStreamTest, LongLinesSplitAt254CharactersAfterTranslation) {
  std::string line253(253, 'x');
  std::string line254(254, 'y');
  std::string line300(300, 'z');
  // 253 characters and the newline fill one chunk exactly; the CR LF counts
  // as one character.
  EXPECT_EQ(ChunksOfFile(line253 + "\r\n"), std::vector<std::string>({line253 + "\n"}));
  EXPECT_EQ(ChunksOfFile(line254 + "\r\n"), std::vector<std::string>({line254, "\n"}));
  EXPECT_EQ(ChunksOfFile(line300 + "\r\n"),
            std::vector<std::string>({std::string(254, 'z'), std::string(46, 'z') + "\n"}));
}

TEST_F(TextStreamTest, ChunksAcrossTheReadBuffer) {
  // Many lines whose CR LF pairs straddle the internal buffer's boundary.
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; i < 20000; i++) {
    std::string text = "#" + std::to_string(i);
    bytes += text + "\r\n";
    expected.push_back(text + "\n");
  }
  EXPECT_EQ(ChunksOfFile(bytes), expected);
}

TEST_F(TextStreamTest, ChunksAsReadByteByByte) {
  // Lines of every length around the chunk size, with CRs anywhere; each
  // input is longer than the read buffer, so line ends fall across fills.
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> length(0, 2 * kChunkMax);
  std::uniform_int_distribution<int> byte(0, 9);
  for (int round = 0; round < 8; round++) {
    std::string bytes;
    while (bytes.size() < (1 << 17)) {
      int n = length(gen);
      for (int i = 0; i < n; i++) {
        int b = byte(gen);
        bytes += b == 0 ? '\r' : b == 1 && round % 2 ? '\n' : 'x';
      }
      bytes += byte(gen) < 7 ? "\r\n" : "\n";
    }
    EXPECT_EQ(ChunksOfFile(bytes), ReferenceChunks(bytes, Held::kInFile)) << "round " << round;
    // Memory is read through the same buffer, fill after fill.
    TextReader in = MemoryReader(bytes.data(), bytes.size());
    std::vector<std::string> chunks;
    char line[kChunkMax + 1];
    while (size_t n = ReadChunk(in, line)) chunks.emplace_back(line, n);
    EXPECT_EQ(chunks, ReferenceChunks(bytes, Held::kInMemory)) << "round " << round;
  }
}

TEST_F(TextStreamTest, CrLfAcrossTheReadBufferAndTheChunk) {
  const size_t fill = kReadBufferSize;
  struct Case {
    const char* name;
    size_t cr_at;  // where the CR LF stands
    size_t line_start;
  } cases[] = {
      {"CR last in the buffer", fill - 1, fill - 100},
      {"LF first in the next fill", fill - 1, fill - 253},
      {"CR fills the chunk and the buffer", fill - 1, fill - 254},
      {"CR fills the chunk", fill + 500 + 253, fill + 500},
      {"LF one past a full chunk", fill + 500 + 254, fill + 500},
  };
  for (const Case& c : cases) {
    // Short lines up to line_start, then one line of x ending at cr_at.
    std::string bytes;
    while (bytes.size() + 10 < c.line_start) bytes += "#short\r\n";
    bytes += std::string(c.line_start - bytes.size() - 2, 'y') + "\r\n";
    bytes += std::string(c.cr_at - c.line_start, 'x') + "\r\nafter\r\n";
    ASSERT_EQ(bytes.compare(c.cr_at, 2, "\r\n"), 0) << c.name;
    EXPECT_EQ(ChunksOfFile(bytes), ReferenceChunks(bytes, Held::kInFile)) << c.name;
  }
}

// A reading handle over `data` that hands out at most `piece` bytes a read,
// so that the reader's buffer is filled again wherever a test wants.
class PieceReader : public ReadHandle {
 public:
  PieceReader(std::string data, size_t piece) : data_(std::move(data)), piece_(piece) {}
  bool Read(char* buf, size_t capacity, size_t* got) override {
    size_t n = data_.size() - pos_;
    if (n > piece_) n = piece_;
    if (n > capacity) n = capacity;
    data_.copy(buf, n, pos_);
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
  std::string data_;
  size_t piece_;
  size_t pos_ = 0;
};

// Counts the chunks of bytes with every limit around the true count, from a
// file whose reads hand out `piece` bytes and from memory, and checks that
// the reader then stands at the next chunk.
void ExpectCountsAsChunks(const std::string& bytes, size_t piece, const std::string& name) {
  for (Held held : {Held::kInFile, Held::kInMemory}) {
    const std::vector<std::string> chunks = ReferenceChunks(bytes, held);
    const unsigned all = static_cast<unsigned>(chunks.size());
    for (unsigned max : {0u, 1u, all / 2, all > 0 ? all - 1 : 0u, all, all + 1, 60000u}) {
      TextReader in = held == Held::kInFile
                          ? FileReader(std::make_unique<PieceReader>(bytes, piece))
                          : MemoryReader(bytes.data(), bytes.size());
      unsigned counted = CountChunks(in, max);
      ASSERT_EQ(counted, max < all ? max : all)
          << name << ", " << (held == Held::kInFile ? "file" : "memory") << ", at most " << max;
      char line[kChunkMax + 1];
      size_t n = ReadChunk(in, line);
      EXPECT_EQ(std::string(line, n), counted < all ? chunks[counted] : "")
          << name << ": the chunk after the count, at most " << max;
      EXPECT_TRUE(Close(in));
    }
  }
}

// Lines just short of, at and past a chunk, with CR LF, LF or a lone CR at
// their end, the last with or without its newline, read in pieces that put
// the buffer's refills at every place around their ends.
TEST_F(TextStreamTest, CountsChunksAsReadChunkReadsThem) {
  for (size_t length : {kChunkMax - 2, kChunkMax - 1, kChunkMax, kChunkMax + 1, 2 * kChunkMax}) {
    for (const char* end : {"\r\n", "\n", "\r", "\r\r\n"}) {
      std::string line(length, 'x');
      std::string bytes = "a\r\n" + line + end + line + end + line;
      for (size_t piece : {size_t{1}, size_t{7}, kChunkMax - 1, kChunkMax, kChunkMax + 1,
                           kChunkMax + 2, size_t{1} << 16}) {
        ExpectCountsAsChunks(bytes, piece,
                             std::to_string(length) + " characters, end " +
                                 std::to_string(strlen(end)) + " bytes, pieces of " +
                                 std::to_string(piece));
        if (HasFatalFailure()) return;
      }
    }
  }
  ExpectCountsAsChunks("", 1, "no bytes");
  ExpectCountsAsChunks("\r", 1, "a lone CR");
  ExpectCountsAsChunks("\n\r\n\n", 1, "empty lines");
}

// Long inputs of short and long lines with CRs anywhere, across many fills
// of the buffer, as a drawing and as nothing a host writes.
TEST_F(TextStreamTest, CountsChunksOfLongInputs) {
  std::mt19937 gen(11);
  std::uniform_int_distribution<int> byte(0, 9);
  for (int round = 0; round < 6; round++) {
    // Mostly short lines, as a drawing holds; in later rounds long runs.
    std::uniform_int_distribution<int> length(0, round < 3 ? 140 : 3 * kChunkMax);
    std::string bytes;
    while (bytes.size() < 3 * kReadBufferSize) {
      int n = length(gen);
      for (int i = 0; i < n; i++) bytes += byte(gen) == 0 ? '\r' : 'x';
      bytes += byte(gen) < 8 ? "\r\n" : "\n";
    }
    ExpectCountsAsChunks(bytes, kReadBufferSize, "round " + std::to_string(round));
    ExpectCountsAsChunks(bytes, 1000, "round " + std::to_string(round) + " in pieces");
  }
}

// A long line at every place a line can start among short ones: the count
// takes lines together only where each is surely one chunk, and a line one
// byte too long for that is two.
TEST_F(TextStreamTest, CountsALongLineWhereverItStands) {
  for (size_t length :
       {size_t{189}, size_t{190}, size_t{191}, kChunkMax - 1, kChunkMax, kChunkMax + 1}) {
    for (size_t before = 0; before < 130; before++) {
      for (const char* newline : {"\n", "\r\n"}) {
        // The first line is read on its own, as it fills the buffer; the
        // lines after it are counted together from the second on.
        std::string bytes = std::string("a") + newline + std::string(before, 'y') + newline +
                            std::string(length, 'x') + newline;
        for (int i = 0; i < 100; i++) bytes += std::string("z") + newline;
        ExpectCountsAsChunks(bytes, kReadBufferSize,
                             std::to_string(length) + " characters after " +
                                 std::to_string(before) + (newline[0] == '\r' ? ", CR LF" : ""));
        if (HasFatalFailure()) return;
      }
    }
  }
}

// A read that fails ends the count before the chunk it cuts short.
TEST_F(TextStreamTest, FailedReadEndsTheCount) {
  TextReader in = FileReader(std::make_unique<FailingReader>("ab\r\ncd\r\nef"));
  EXPECT_EQ(CountChunks(in, 100), 2u);
  EXPECT_FALSE(Close(in));
  TextReader cr =
      FileReader(std::make_unique<FailingReader>(std::string(kChunkMax - 1, 'x') + "\r"));
  EXPECT_EQ(CountChunks(cr, 100), 0u) << "the read after a CR that fills the chunk failed";
  EXPECT_FALSE(Close(cr));
}

TEST_F(TextStreamTest, WritesLongTextsWhole) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"newline only", "\n"},
      {"no newline", "abc"},
      {"one character", "x"},
      {"one character after a line", "ab\nx"},
      // Runs around the size of the write buffer, which holds a run and its
      // CR LF.
      {"run of 1021", std::string(1021, 'a') + "\nz"},
      {"run of 1022", std::string(1022, 'b') + "\nz"},
      {"run of 1023", std::string(1023, 'c') + "\nz"},
      {"run of 1024", std::string(1024, 'd') + "\nz"},
      {"run of 1025", std::string(1025, 'e') + "\nz"},
      {"run of 1026", std::string(1026, 'f') + "\n"},
      {"short line, then a run filling the buffer", "ab\n" + std::string(1020, 'g') + "\n"},
      {"run longer than any buffer", std::string(5000, 'r') + "\n" + std::string(3000, 's')},
      {"many short lines",
       [] {
         std::string t;
         for (int i = 0; i < 3000; i++) t += "lc" + std::to_string(i) + " \n";
         return t;
       }()},
      {"newlines in a row", std::string(2000, '\n')},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    std::string expected;
    for (char ch : c.text) expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    TextWriter out;
    ASSERT_TRUE(OpenFile(out, "out.txt"));
    WriteText(out, c.text.data(), c.text.size());
    ASSERT_TRUE(Close(out));
    EXPECT_EQ(ReadFile("out.txt"), expected) << c.name;
  }
}

TEST_F(TextStreamTest, WritesNewlinesAsCrLf) {
  TextWriter out;
  ASSERT_TRUE(OpenFile(out, "out.txt"));
  WriteText(out, "a\nb\rc\n\n", 7);
  ASSERT_TRUE(Close(out));
  EXPECT_EQ(ReadFile("out.txt"), "a\r\nb\rc\r\n\r\n");
}

TEST_F(TextStreamTest, MemoryStreamsKeepNewlines) {
  std::string out;
  TextWriter o;
  o = MemoryWriter(&out);
  WriteText(o, "a\r\n", 3);
  EXPECT_EQ(out, "a\r\n");
  EXPECT_TRUE(Flush(o));
  EXPECT_TRUE(SyncToDisk(o)) << "memory has no disk, and nothing to fail";
  TextReader in;
  in = MemoryReader("x\r\ny", 4);
  char line[kChunkMax + 1];
  EXPECT_EQ(std::string(line, ReadChunk(in, line)), "x\r\n");
  EXPECT_EQ(std::string(line, ReadChunk(in, line)), "y");
  EXPECT_EQ(ReadChunk(in, line), 0u);
}

// A copy would close the file, or free the buffer, a second time.
static_assert(!std::is_copy_constructible_v<TextReader> && !std::is_copy_assignable_v<TextReader>);
static_assert(!std::is_copy_constructible_v<TextWriter> && !std::is_copy_assignable_v<TextWriter>);
static_assert(std::is_nothrow_move_constructible_v<TextReader> &&
              std::is_nothrow_move_assignable_v<TextWriter>);

TEST_F(TextStreamTest, StreamsMoveAndCloseThemselves) {
  {
    TextWriter out;
    ASSERT_TRUE(OpenFile(out, "out.txt"));
    WriteText(out, "a\n", 2);
    TextWriter moved = std::move(out);
    EXPECT_TRUE(Close(out)) << "the moved-from writer holds nothing";
    WriteText(moved, "b\n", 2);
  }  // closed here, with what it held written
  EXPECT_EQ(ReadFile("out.txt"), "a\r\nb\r\n");

  TextReader in;
  ASSERT_TRUE(OpenFile(in, "out.txt"));
  TextReader moved = std::move(in);
  char line[kChunkMax + 1];
  EXPECT_EQ(ReadChunk(in, line), 0u) << "the moved-from reader reads nothing";
  EXPECT_EQ(std::string(line, ReadChunk(moved, line)), "a\n");
  EXPECT_TRUE(Close(moved));
  EXPECT_TRUE(Close(moved)) << "closing twice is harmless";
  EXPECT_EQ(ReadChunk(moved, line), 0u);

  // Far more files than a process may hold open at once: each reader and
  // writer closes its file when it goes out of scope.
  for (int i = 0; i < 3000; i++) {
    TextReader r;
    ASSERT_TRUE(OpenFile(r, "out.txt")) << "open " << i;
    TextWriter w;
    ASSERT_TRUE(OpenFile(w, "copy.txt")) << "open " << i;
  }
}

TEST_F(TextStreamTest, ConsoleWriterPassesNewlinesToTheCLibrary) {
  // The console's own text mode makes the line ends; the writer adds none.
  FILE* f = tmpfile();
  ASSERT_NE(f, nullptr);
  {
    TextWriter out = ConsoleWriter(f);
    WriteText(out, "a\nb", 3);
    EXPECT_TRUE(Close(out));
  }
  rewind(f);
  char buf[8] = {};
  EXPECT_EQ(fread(buf, 1, sizeof buf, f), 3u);
  EXPECT_EQ(std::string(buf, 3), "a\nb");
  EXPECT_EQ(fclose(f), 0) << "the writer leaves the stream open";
}

TEST_F(TextStreamTest, FailedReadEndsTheInputAndFailsTheClose) {
  TextReader in = FileReader(std::make_unique<FailingReader>("ab\r\ncd"));
  char line[kChunkMax + 1];
  EXPECT_EQ(std::string(line, ReadChunk(in, line)), "ab\n");
  // The rest of the line is held, but the read after it failed: the chunk
  // is not given as if the file ended there.
  EXPECT_EQ(ReadChunk(in, line), 0u);
  EXPECT_FALSE(Close(in));
  EXPECT_FALSE(Close(in)) << "closed again, it says so again";
  EXPECT_EQ(Why(in).text, "the disk failed") << "the handle's reason is kept past the close";
}

TEST_F(TextStreamTest, FailedWriteOrSyncFailsTheClose) {
  {
    TextWriter out = FileWriter(std::make_unique<FailingWriter>());
    WriteText(out, "lc3 \n", 5);
    EXPECT_FALSE(Flush(out));
    EXPECT_FALSE(Close(out));
    EXPECT_FALSE(Close(out)) << "closed again, it says so again";
  }
  {
    TextWriter out = FileWriter(std::make_unique<FailingWriter>());
    EXPECT_TRUE(Flush(out)) << "nothing written, nothing failed";
    EXPECT_FALSE(SyncToDisk(out));
    EXPECT_FALSE(Close(out)) << "a sync that failed leaves the content unknown";
  }
}

// The second pass reads what the first read, from the start.
TEST_F(TextStreamTest, RewoundReaderReadsTheSameFileAgain) {
  WriteFile("in.txt", "first\r\nsecond");
  TextReader in;
  ASSERT_TRUE(OpenFile(in, "in.txt"));
  char line[kChunkMax + 1];
  EXPECT_EQ(std::string(line, ReadChunk(in, line)), "first\n");
  EXPECT_EQ(std::string(line, ReadChunk(in, line)), "second");
  EXPECT_EQ(ReadChunk(in, line), 0u) << "the end of the file";
  ASSERT_TRUE(Rewind(in));
  EXPECT_EQ(std::string(line, ReadChunk(in, line)), "first\n");
  EXPECT_EQ(std::string(line, ReadChunk(in, line)), "second");
  EXPECT_TRUE(Close(in));
}

TEST_F(TextStreamTest, ReaderThatCannotGoBackReadsNothingMore) {
  TextReader in = FileReader(std::make_unique<FailingReader>("a\r\n"));
  char line[kChunkMax + 1];
  EXPECT_EQ(std::string(line, ReadChunk(in, line)), "a\n");
  EXPECT_FALSE(Rewind(in));
  EXPECT_EQ(ReadChunk(in, line), 0u);
  EXPECT_FALSE(Close(in)) << "a failed rewind is a failed read";
  TextReader mem = MemoryReader("b\n", 2);
  EXPECT_EQ(std::string(line, ReadChunk(mem, line)), "b\n");
  ASSERT_TRUE(Rewind(mem));
  EXPECT_EQ(std::string(line, ReadChunk(mem, line)), "b\n");
}

TEST_F(TextStreamTest, StreamsOverNoHandleReadAndWriteNothing) {
  TextReader in = FileReader(nullptr);
  char line[kChunkMax + 1];
  EXPECT_EQ(ReadChunk(in, line), 0u);
  EXPECT_TRUE(Close(in));
  TextWriter out = FileWriter(nullptr);
  WriteText(out, "x\n", 2);
  EXPECT_TRUE(SyncToDisk(out));
  EXPECT_TRUE(Close(out));
}

}  // namespace

}  // namespace ellfoci
