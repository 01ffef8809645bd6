/*
 * Checks how a sound takes a WAV file apart, from bytes built in memory. StereoWave supplies a
 * well-formed file, which a test uses as it is, extends or damages before giving it to the sound.
 * Load also takes an extension and checks it, while ParseWav goes straight to the bytes. Failures
 * are matched by source line, and for damaged files by message as well.
 */
#include "Daxo/Sound/Sound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Daxo/Graphics/PictureBytes.h"
#include "common/OggOpusEncoder.h"
#include "common/WavWriter.h"
#include "support/FatalHook.h"

namespace {

// The pattern wraps at 256: byte 36 is 252 and byte 37 is 3. As 7 is odd, it repeats only after
// 256 bytes, so samples copied from a slightly wrong offset would not match.
std::vector<uint8_t> StereoWave(size_t dataBytes) {
  std::vector<uint8_t> data(dataBytes);
  for (size_t i = 0; i < dataBytes; ++i) data[i] = static_cast<uint8_t>(i * 7);
  return OrvaneTools::WavWriter::Build(2, 22050, 16, data.data(), data.size());
}

using PictureTest::Put32;

TEST(Sound, ReadsTheHeaderAndCopiesTheSamples) {
  std::vector<uint8_t> file = StereoWave(1000);
  Daxo::Sound sound;
  sound.Load(file, ".wav");
  EXPECT_EQ(sound.errorCode, 0);
  EXPECT_EQ(sound.channelCount, 2);
  EXPECT_EQ(sound.rate, 22050u);
  EXPECT_EQ(sound.bitsPerSample, 16);
  ASSERT_EQ(sound.samples.size(), 1000u);  // 250 frames of 16-bit stereo
  EXPECT_EQ(0, std::memcmp(sound.samples.data(), file.data() + 44, 1000));
}

// The size in the data chunk decides, not the file's length: 44 + 8 + 20 bytes still give 8 bytes
// of samples.
TEST(Sound, BytesBehindTheDataChunkAreIgnored) {
  std::vector<uint8_t> file = StereoWave(8);
  file.resize(file.size() + 20, 0xaa);
  Daxo::Sound sound;
  sound.ParseWav(file);
  EXPECT_EQ(sound.samples.size(), 8u);
}

TEST(Sound, MalformedFilesAreFatal) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    int line;
    const char* cause;
  };
  const char* const layout = "its header is no 44-byte header of PCM samples that the reader takes";
  // Each case changes one thing in a 60-byte file, 44 of header and 16 of samples. The sizes sit
  // right at the limits: 43 is one byte less than a header, and 17 is one more than the samples
  // present.
  const Case cases[] = {
      {"shorter than the header", [](auto& f) { f.resize(43); }, 64, "its 43 bytes hold no header of 44"},
      {"data size of 2^31", [](auto& f) { Put32(f, 40, 0x80000000u); }, 71,
       "its header promises 2147483648 bytes of samples, more than a sound may hold"},
      {"data size beyond the file", [](auto& f) { Put32(f, 40, 17); }, 73,
       "it is cut short: its header promises 17 bytes of samples, the file holds 16"},
      {"not RIFF", [](auto& f) { f[0] = 'X'; }, 94, layout},
      {"not WAVE", [](auto& f) { f[8] = 'X'; }, 94, layout},
      {"not fmt", [](auto& f) { f[12] = 'X'; }, 94, layout},
      {"format chunk longer than 16", [](auto& f) { Put32(f, 16, 18); }, 94, layout},
      {"not PCM", [](auto& f) { f[20] = 3; }, 94, layout},
      {"no data at 36 (an extra chunk first)", [](auto& f) { std::memcpy(&f[36], "LIST", 4); }, 94, layout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh file for each case keeps one damage from hiding the next.
    std::vector<uint8_t> file = StereoWave(16);
    c.damage(file);
    Daxo::Sound sound;
    EXPECT_FATAL_DETAIL(sound.ParseWav(file), OrvaneTest::FatalHead("Daxo/Sound/Wav", c.line),
                        std::string("Damaged WAV file \"(in memory)\": ") + c.cause);
  }
}

TEST(Sound, AnOpusStreamNamedWavIsRefused) {
  std::vector<int16_t> pcm(960, 100);
  std::vector<uint8_t> ogg = OrvaneTools::OggOpusEncoder::Encode(pcm, 1);
  Daxo::Sound sound;
  // The extension only selects the reader; the content must still have the WAV layout.
  EXPECT_FATAL_AT(sound.Load(ogg, ".wav"), "Daxo/Sound/Wav", 94);
  // Here the bytes are valid and only the extension's case differs, so the match is exact.
  EXPECT_FATAL_AT(sound.Load(StereoWave(4), ".WAV"), "Daxo/Sound/Sound", 44);
}

}  // namespace
