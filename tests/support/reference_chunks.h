// The chunks a line stream must read, worked out a byte at a time.
//
// The oracle for the streams' buffered reading and for the fuzzer's view of
// its input: a chunk holds at most kChunkMax characters, up to and including
// a newline.
#ifndef ELLFOCI_TESTS_SUPPORT_REFERENCE_CHUNKS_H_
#define ELLFOCI_TESTS_SUPPORT_REFERENCE_CHUNKS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "exchange/text_stream.h"

namespace ellfoci {

// How the bytes reach the reader.
enum class Held {
  kInFile,    // a file's bytes: a CR directly before an LF is dropped, a lone CR is a character
  kInMemory,  // memory content, whose newlines are plain already: every byte as it is
};

// The first max_chunks chunks of bytes.
inline std::vector<std::string> ReferenceChunks(const std::string& bytes, Held held,
                                                size_t max_chunks = static_cast<size_t>(-1)) {
  std::vector<std::string> chunks;
  std::string chunk;
  for (size_t i = 0; i < bytes.size() && chunks.size() < max_chunks; i++) {
    char c = bytes[i];
    if (held == Held::kInFile && c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      c = bytes[++i];
    }
    chunk += c;
    if (c == '\n' || chunk.size() == kChunkMax) {
      chunks.push_back(chunk);
      chunk.clear();
    }
  }
  if (!chunk.empty() && chunks.size() < max_chunks) chunks.push_back(chunk);
  return chunks;
}

}  // namespace ellfoci

#endif  // ELLFOCI_TESTS_SUPPORT_REFERENCE_CHUNKS_H_
