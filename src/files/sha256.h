// SHA-256 of bytes given in pieces: how a file that keeps a copy of other
// bytes tells that what it holds, and what it names, is whole.
//
// Layer: files, a floor of its own; includes nothing outside it.
#ifndef ELLFOCI_FILES_SHA256_H_
#define ELLFOCI_FILES_SHA256_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace ellfoci {

class Sha256 {
 public:
  Sha256();
  // Adds n bytes to what is hashed.
  void Add(const char* bytes, size_t n);
  // The digest of everything added, as 64 lower-case hexadecimal digits.
  // Ends the hash: nothing is added after it.
  std::string HexDigest();

 private:
  void Block(const unsigned char* block);

  uint32_t state_[8];
  unsigned char pending_[64];
  size_t pending_size_ = 0;
  uint64_t total_ = 0;  // bytes added
};

// The digest of bytes, as Sha256::HexDigest gives it.
std::string Sha256Of(const std::string& bytes);

}  // namespace ellfoci

#endif  // ELLFOCI_FILES_SHA256_H_
