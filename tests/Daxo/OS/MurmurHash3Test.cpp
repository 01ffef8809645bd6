/*
 * Checks the 32-bit MurmurHash3 in its two forms: a state fed piece by piece and then finished,
 * and a one-shot call with a fixed seed. Known results pin the streaming form for given seeds. The
 * one-shot form is then compared with it, so an error in either shows as a difference. The
 * remaining cases cut one text at different places and go on after a finish.
 */
#include "Daxo/OS/MurmurHash3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Goes through the streaming form because the one-shot call takes no seed.
uint32_t SeededHash(const std::string& bytes, uint32_t seed) {
  Daxo::MurmurHash3State state(seed);
  Daxo::MurmurHash3Stream(state, bytes.data(), bytes.size());
  return Daxo::MurmurHash3Finish(state);
}

// Published vectors of the x86 32-bit variant, over every tail length.
TEST(MurmurHash3, PublishedVectors) {
  struct Case {
    // A std::string and not a char pointer, so that the vector of four zero bytes keeps its
    // length.
    std::string bytes;
    uint32_t seed;
    uint32_t hash;
  } cases[] = {
      {"", 0, 0},
      {"", 1, 0x514E28B7},
      {"", 0xFFFFFFFF, 0x81F16F39},
      {std::string(4, '\0'), 0, 0x2362F9DE},
      {"\xFF\xFF\xFF\xFF", 0, 0x76293B50},
      {"\x21\x43\x65\x87", 0, 0xF55B516B},
      {"\x21\x43\x65\x87", 0x5082EDEE, 0x2362F9DE},
      {"\x21\x43\x65", 0, 0x7E4A8634},
      {"\x21\x43", 0, 0xA0F7B07A},
      {"\x21", 0, 0x72661CF4},
      {"aaaa", 0x9747B28C, 0x5A97808A},
      {"aaa", 0x9747B28C, 0x283E0130},
      {"aa", 0x9747B28C, 0x5D211726},
      {"a", 0x9747B28C, 0x7FA09EA6},
      {"abcd", 0x9747B28C, 0xF0478627},
      {"abc", 0x9747B28C, 0xC84A62DD},
      {"ab", 0x9747B28C, 0x74875592},
      {"Hello, world!", 0x9747B28C, 0x24884CBA},
      {"The quick brown fox jumps over the lazy dog", 0x9747B28C, 0x2FA826CD},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SeededHash(c.bytes, c.seed), c.hash) << '"' << c.bytes << "\" seed " << c.seed;
  }
}

TEST(MurmurHash3, OneShotUsesTheEngineSeed) {
  // Zero bytes: only the final mix of the seed.
  EXPECT_EQ(Daxo::MurmurHash3("", 0), 0xDD48208Du);
  for (const std::string text : {"fonts/main", "controls/inventory/equip", "x"}) {
    // The seed written here has to equal the one built into the one-shot call; changing that one
    // changes the hash of each id.
    EXPECT_EQ(Daxo::MurmurHash3(text.data(), text.size()), SeededHash(text, 0xB0F57EE3u)) << text;
  }
  // Same start, different length: the second call hashes just the 4 bytes of the 7, the first all
  // 8 bytes.
  const uint32_t key[2] = {7, 12};
  EXPECT_NE(Daxo::MurmurHash3(key, sizeof key), Daxo::MurmurHash3(key, 4));
}

TEST(MurmurHash3, StreamEqualsOneShotOverEverySplit) {
  // 42 bytes, which is ten 4-byte blocks and a tail of two.
  const std::string text = "worlds/bres/orc-step4 and a few more bytes";
  const uint32_t expected = Daxo::MurmurHash3(text.data(), text.size());
  for (size_t i = 0; i <= text.size(); ++i) {
    // Starting j at i allows empty pieces. With i = 1 and j = 2 the pieces are 1, 1 and 40 bytes,
    // so leftover bytes have to be carried from call to call until a block is full.
    for (size_t j = i; j <= text.size(); ++j) {
      // A default state must start from the one-shot seed, or no split would match.
      Daxo::MurmurHash3State state;
      Daxo::MurmurHash3Stream(state, text.data(), i);
      Daxo::MurmurHash3Stream(state, text.data() + i, j - i);
      Daxo::MurmurHash3Stream(state, text.data() + j, text.size() - j);
      ASSERT_EQ(Daxo::MurmurHash3Finish(state), expected) << "split at " << i << " and " << j;
    }
  }
  Daxo::MurmurHash3State byteByByte;
  for (char c : text) Daxo::MurmurHash3Stream(byteByByte, &c, 1);
  EXPECT_EQ(Daxo::MurmurHash3Finish(byteByByte), expected);
}

// After "abcde" one byte is waiting for its block. Finish has to work that byte into its result
// without using it up, because "fgh" then completes the block.
TEST(MurmurHash3, FinishLeavesTheStateGoing) {
  Daxo::MurmurHash3State state;
  Daxo::MurmurHash3Stream(state, "abcde", 5);
  EXPECT_EQ(Daxo::MurmurHash3Finish(state), Daxo::MurmurHash3("abcde", 5));
  Daxo::MurmurHash3Stream(state, "fgh", 3);
  EXPECT_EQ(Daxo::MurmurHash3Finish(state), Daxo::MurmurHash3("abcdefgh", 8));
}

}  // namespace
