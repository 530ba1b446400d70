// The two tables against each other, on both builds: (2/pi) * (pi/4) is one
// half. Both are truncated, so their product lies just below one half,
// within the 2^-1088 that pi/4's 34 words hold: a wrong word in pi/4, or in
// the first 34 of 2/pi, moves it out. The MPFR check (tests/numeric_checks/)
// checks every word of both against MPFR's pi.
#include "numeric/pi_bits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ellfoci {

namespace {

TEST(PiBits, TwoOverPiTimesPiOverFourIsJustBelowOneHalf) {
  constexpr int kA = 72, kB = 34;
  // The product's words, the most significant first: word k holds the
  // bits 32k+1 .. 32k+32 after the binary point.
  uint32_t product[kA + kB] = {};
  for (int i = kA - 1; i >= 0; --i) {
    uint64_t carry = 0;
    for (int j = kB - 1; j >= 0; --j) {
      int k = i + j + 1;
      uint64_t t =
          static_cast<uint64_t>(kTwoOverPiWords[i]) * kPiOverFourWords[j] + product[k] + carry;
      product[k] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    for (int k = i; carry != 0; --k) {
      uint64_t t = static_cast<uint64_t>(product[k]) + carry;
      product[k] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
  }
  // 1/2 - 2^-1088 < product < 1/2: a zero bit, then 1087 ones.
  EXPECT_EQ(product[0], 0x7fffffffu);
  for (int k = 1; k < kB; ++k) EXPECT_EQ(product[k], 0xffffffffu) << "word " << k;
}

}  // namespace

}  // namespace ellfoci
