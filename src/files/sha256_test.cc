#include "files/sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ellfoci {

namespace {

// The examples of FIPS 180-4 and its usual companions, among them messages
// whose padding takes a block of its own.
TEST(Sha256Test, KnownDigests) {
  struct Case {
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string("\0\r\n\x82\xa0", 5),
       "697939dfd9c1c49cb73a6be5b5c0b814ffc32652e15e1ecfd3a93b73668de1d6"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sha256Of(c.bytes), c.digest) << c.bytes.size();
}

// Bytes added in pieces of any size hash as the same bytes at once.
TEST(Sha256Test, PiecesMakeNoDifference) {
  std::string bytes;
  for (int i = 0; i < 1000; i++) bytes += static_cast<char>(i * 7);
  for (size_t piece : {1u, 3u, 63u, 64u, 65u, 999u}) {
    Sha256 hash;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      hash.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
    }
    EXPECT_EQ(hash.HexDigest(), Sha256Of(bytes)) << piece;
  }
}

}  // namespace

}  // namespace ellfoci
