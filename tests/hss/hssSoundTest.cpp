/*
 * Gives hssSound a WAV image in memory, a parsed Daxo::Sound and an Opus stream, and checks the
 * answer code and the fields each leaves behind. Wave builds well-formed images, which the tests
 * then patch at fixed offsets to reach the error codes. The sound points into its source and does
 * not copy it, so the sources here outlive the checks.
 */
#include "hss/hssSound.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Daxo/ResourceSystem/Opus.h"
#include "Daxo/Sound/Sound.h"
#include "common/OggOpusEncoder.h"
#include "common/WavWriter.h"

namespace {

// The tests patch by the offsets of a 44-byte header: format tag at 12, its size at 16, data tag
// at 36, its size at 40.
std::vector<uint8_t> Wave(uint16_t channels, uint16_t bits, size_t bytes) {
  std::vector<uint8_t> data(bytes, 1);
  return OrvaneTools::WavWriter::Build(channels, 11025, bits, data.data(), data.size());
}

TEST(hssSound, LoadWaveFindsTheDataChunkBehindOtherChunks) {
  // A format chunk of 18 bytes and a "LIST" chunk before "data": the mixer walks the chunks.
  std::vector<uint8_t> image = Wave(2, 16, 0);
  // Cutting at 36 drops the data tag and size. The tail begins with the two bytes that make the
  // format chunk 18 long; its LIST chunk holds 3 bytes and no pad byte, so the walk must step by
  // the exact size.
  image.resize(36);
  image[16] = 18;
  const uint8_t tail[] = {0,   0,   'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 'd', 'a',
                          't', 'a', 8,   0,   0,   0,   1, 2, 3, 4, 5,   6,   7,   8};
  image.insert(image.end(), tail, tail + sizeof(tail));
  hssSound sound;
  ASSERT_EQ(sound.LoadWave(image.data(), image.size()), 0);
  EXPECT_EQ(sound.samples, image.data() + image.size() - 8);
  EXPECT_EQ(sound.length, 2u);  // 8 bytes of 16-bit stereo
  EXPECT_EQ(sound.rate, 11025u);
  EXPECT_EQ(sound.stepRate, 11025u);
  EXPECT_TRUE(sound.isStereo);
  EXPECT_FALSE(sound.is8Bit);
  EXPECT_FALSE(sound.ownsSamples);
}

TEST(hssSound, LoadWaveAnswersCodesForWhatItCannotPlay) {
  struct Case {
    const char* what;
    std::vector<uint8_t> image;
    int expected;
  };
  std::vector<uint8_t> noFmt = Wave(1, 16, 4);
  noFmt[12] = 'X';
  std::vector<uint8_t> dataTooLong = Wave(1, 16, 4);
  dataTooLong[40] = 5;
  std::vector<uint8_t> noData = Wave(1, 16, 4);
  noData[36] = 'X';
  std::vector<uint8_t> hugeFormat = Wave(1, 16, 4);
  // The top byte of the little-endian format size: 16 becomes 0xff000010.
  hugeFormat[19] = 0xff;
  std::vector<uint8_t> partial = Wave(1, 16, 4);
  // Ends inside the format chunk, before the bit depth at 34.
  partial.resize(30);
  const Case cases[] = {
      {"mono 8-bit", Wave(1, 8, 6), 0},
      {"no fmt", noFmt, -300},
      {"24-bit", Wave(1, 24, 6), -100},
      {"three channels", Wave(3, 16, 6), -100},
      {"data longer than the image", dataTooLong, -200},
      {"no data chunk", noData, -200},
      {"format size beyond the image", hugeFormat, -200},
      {"header only in part", partial, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hssSound sound;
    EXPECT_EQ(sound.LoadWave(c.image.data(), c.image.size()), c.expected);
  }
  hssSound sound;
  EXPECT_EQ(sound.LoadWave(nullptr, 0), -10);
  EXPECT_EQ(sound.samples, nullptr);
}

TEST(hssSound, LoadPcmAndAttachOpusTakeTheirResource) {
  Daxo::Sound pcm;
  pcm.ParseWav(Wave(2, 8, 10));
  hssSound sound;
  ASSERT_EQ(sound.LoadPcm(&pcm), 0);
  EXPECT_EQ(sound.samples, pcm.samples.data());
  // 10 bytes at 2 bytes a frame.
  EXPECT_EQ(sound.length, 5u);
  EXPECT_TRUE(sound.is8Bit);
  EXPECT_EQ(sound.LoadPcm(nullptr), -10);

  Daxo::Sound wide;
  wide.ParseWav(Wave(1, 32, 8));
  EXPECT_EQ(sound.LoadPcm(&wide), -100);

  Daxo::Opus opus(OrvaneTools::OggOpusEncoder::Encode(std::vector<int16_t>(2 * 1000, 0), 2));
  // The sound held PCM before: attaching a stream must clear samples.
  ASSERT_EQ(sound.AttachOpus(&opus), 0);
  EXPECT_EQ(sound.stream, &opus);
  EXPECT_EQ(sound.samples, nullptr);
  EXPECT_EQ(sound.length, 1000u);
  EXPECT_EQ(sound.rate, 48000u);
  EXPECT_TRUE(sound.isStereo);
  EXPECT_EQ(sound.AttachOpus(nullptr), -10);
  EXPECT_EQ(sound.stream, nullptr);
}

}  // namespace
