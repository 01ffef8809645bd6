#include "Daxo/ResourceSystem/Opus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "common/OggOpusWriter.h"
#include "common/OggPageWriter.h"
#include "common/OpusPcmDecoder.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

using OrvaneTools::OggPageWriter;

std::vector<uint8_t> Head(uint8_t channels, uint16_t preSkip) {
  std::vector<uint8_t> head(19, 0);
  std::memcpy(head.data(), "OpusHead", 8);
  head[8] = 1;
  head[9] = channels;
  head[10] = static_cast<uint8_t>(preSkip);
  head[11] = static_cast<uint8_t>(preSkip >> 8);
  head[12] = 0x80;
  head[13] = 0xbb;  // 48,000
  return head;
}

const std::vector<uint8_t> kTags = {'O', 'p', 'u', 's', 'T', 'a', 'g', 's', 0, 0, 0, 0, 0, 0, 0, 0};
const uint32_t kHeaders = 19 + 16;  // where the audio packets begin in the block

std::vector<uint8_t> Packet(size_t size, uint8_t seed) {
  std::vector<uint8_t> packet(size);
  for (size_t i = 0; i < size; ++i) packet[i] = static_cast<uint8_t>(seed + i);
  return packet;
}

// The two header pages, then the audio packets, a page cut after the packets listed in `cuts`.
std::vector<uint8_t> Stream(const std::vector<std::vector<uint8_t>>& packets, const std::vector<size_t>& cuts,
                            size_t maxPayload = 4096, uint8_t channels = 2, uint16_t preSkip = 312,
                            uint64_t granulePerPacket = 960) {
  OggPageWriter writer(99, maxPayload);
  writer.AddPacket(Head(channels, preSkip), 0);
  writer.FlushPage();
  writer.AddPacket(kTags, 0);
  writer.FlushPage();
  for (size_t i = 0; i < packets.size(); ++i) {
    writer.AddPacket(packets[i], (i + 1) * granulePerPacket);
    for (size_t cut : cuts)
      if (cut == i) writer.FlushPage();
  }
  return writer.Finish();
}

TEST(Opus, PacketsWithinPagesGiveOneEntryEachPlusOne) {
  std::vector<std::vector<uint8_t>> packets = {Packet(10, 1), Packet(20, 2), Packet(30, 3), Packet(40, 4)};
  Daxo::Opus opus(Stream(packets, {2}));
  ASSERT_EQ(opus.packets,
            (std::vector<uint32_t>{kHeaders, kHeaders + 10, kHeaders + 30, kHeaders + 60, kHeaders + 100}));
  EXPECT_EQ(opus.PacketCount(), 4u);
  for (size_t i = 0; i < packets.size(); ++i)
    EXPECT_EQ(0, std::memcmp(opus.PacketData(i), packets[i].data(), packets[i].size())) << i;
  EXPECT_EQ(opus.payloadSize, kHeaders + 100);
  EXPECT_EQ(opus.totalSamples, 4u * 960);
  EXPECT_EQ(opus.channelCount, 2u);
  EXPECT_EQ(opus.preSkip, 312u);
}

TEST(Opus, APacketSplitOverTwoPagesIsOneEntry) {
  std::vector<uint8_t> big = Packet(600, 9);
  std::vector<uint8_t> file = Stream({Packet(5, 1), big, Packet(7, 2)}, {0}, 510);
  // The third page ends with lacing 255, 255 and the fourth begins with 90.
  size_t third = (27 + 1 + 19) + (27 + 1 + 16) + (27 + 1 + 5);
  ASSERT_EQ(file[third + 26], 2);
  EXPECT_EQ(file[third + 27], 255);
  EXPECT_EQ(file[third + 28], 255);
  size_t fourth = third + 27 + 2 + 510;
  ASSERT_EQ(file[fourth + 26], 2);
  EXPECT_EQ(file[fourth + 27], 90);
  EXPECT_EQ(file[fourth + 5] & 1, 1);  // continued packet

  Daxo::Opus opus(file);
  ASSERT_EQ(opus.packets, (std::vector<uint32_t>{kHeaders, kHeaders + 5, kHeaders + 605, kHeaders + 612}));
  EXPECT_EQ(0, std::memcmp(opus.PacketData(1), big.data(), big.size()));
}

TEST(Opus, ChannelCountComesFromTheHeader) {
  Daxo::Opus mono(Stream({Packet(3, 0)}, {}, 4096, 1));
  EXPECT_EQ(mono.channelCount, 1u);
  Daxo::Opus stereo(Stream({Packet(3, 0)}, {}, 4096, 2));
  EXPECT_EQ(stereo.channelCount, 2u);
}

TEST(Opus, MalformedStreamsAreFatal) {
  const size_t page2 = 27 + 1 + 19;  // the second page starts behind the first
  const size_t page3 = page2 + 27 + 1 + 16;
  struct Case {
    const char* what;
    std::function<std::vector<uint8_t>()> make;
    int line;
  };
  auto damaged = [](std::function<void(std::vector<uint8_t>&)> damage) {
    return [damage] {
      std::vector<uint8_t> file = Stream({Packet(10, 1), Packet(10, 2)}, {0});
      damage(file);
      return file;
    };
  };
  auto withHead = [](std::function<void(std::vector<uint8_t>&)> damage) {
    return [damage] {
      OggPageWriter writer(5);
      std::vector<uint8_t> head = Head(2, 312);
      damage(head);
      writer.AddPacket(head, 0);
      writer.FlushPage();
      writer.AddPacket(kTags, 0);
      writer.FlushPage();
      writer.AddPacket(Packet(10, 1), 960);
      return writer.Finish();
    };
  };
  auto otherSerialFrom = [](int page) {
    return [page] {
      std::vector<std::vector<uint8_t>> payloads = {Head(2, 312), kTags, Packet(10, 1)};
      std::vector<uint8_t> file;
      for (int i = 0; i < 3; ++i) {
        OggPageWriter writer(i >= page ? 8 : 7);
        writer.AddPacket(payloads[i], i == 2 ? 960 : 0);
        std::vector<uint8_t> bytes = writer.Finish();
        file.insert(file.end(), bytes.begin(), bytes.end());
      }
      return file;
    };
  };
  const Case cases[] = {
      {"shorter than 28 bytes", [] { return std::vector<uint8_t>(27, 'O'); }, 23},
      {"second page of another stream", otherSerialFrom(1), 38},
      {"third page of another stream", otherSerialFrom(2), 46},
      {"trailing bytes shorter than a page header", damaged([](auto& f) { f.resize(f.size() + 5, 0); }), 117},
      {"not OggS", damaged([=](auto& f) { f[page3 + 3] = 'X'; }), 118},
      {"Ogg version 1", damaged([=](auto& f) { f[page2 + 4] = 1; }), 119},
      {"lacing values cut off", damaged([=](auto& f) { f[f.size() - 27 - 1 - 10 + 26] = 200; }), 120},
      {"payload cut off", damaged([](auto& f) { f.pop_back(); }), 121},
      {"identification header too short", withHead([](auto& h) { h.resize(12); }), 167},
      {"not OpusHead", withHead([](auto& h) { h[7] = 'X'; }), 168},
      {"version 2", withHead([](auto& h) { h[8] = 2; }), 169},
      {"gain, low byte", withHead([](auto& h) { h[16] = 1; }), 170},
      {"gain, high byte", withHead([](auto& h) { h[17] = 1; }), 171},
      {"three channels", withHead([](auto& h) { h[9] = 3; }), 172},
      {"no audio packet", [] { return Stream({}, {}); }, 50},
      {"pre-skip at the length", [] { return Stream({Packet(4, 0)}, {}, 4096, 2, 960, 960); }, 52},
      {"pre-skip above the length", [] { return Stream({Packet(4, 0)}, {}, 4096, 2, 961, 960); }, 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> file = c.make();
    EXPECT_FATAL_AT(Daxo::Opus opus(file), "Daxo/ResourceSystem/Opus", c.line);
  }
}

TEST(Opus, AStreamFromAnotherEncoderDecodes) {
  std::string bytes = OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("sound/tone-opusenc.ogg"));
  ASSERT_FALSE(bytes.empty());
  std::vector<uint8_t> file(bytes.begin(), bytes.end());

  // Our CRC agrees with the other encoder's on every page.
  for (size_t at = 0; at < file.size();) {
    std::vector<uint8_t> page(file.begin() + at, file.end());
    size_t length = 27 + page[26];
    for (size_t i = 0; i < page[26]; ++i) length += page[27 + i];
    page.resize(length);
    uint32_t stored = page[22] | page[23] << 8 | page[24] << 16 | static_cast<uint32_t>(page[25]) << 24;
    std::memset(&page[22], 0, 4);
    EXPECT_EQ(OggPageWriter::Crc(page.data(), page.size()), stored) << "page at " << at;
    at += length;
  }

  Daxo::Opus opus(file);
  EXPECT_EQ(opus.channelCount, 2u);
  EXPECT_EQ(opus.preSkip, 312u);
  EXPECT_EQ(opus.totalSamples, 312u + 12000);
  EXPECT_EQ(opus.PacketCount(), 13u);

  std::vector<int16_t> pcm = OrvaneTools::OpusPcmDecoder::Decode(opus);
  ASSERT_EQ(pcm.size(), 2u * 12000);
  // Lossy, but close to the tones it was made from.
  double error = 0, signal = 0;
  for (size_t i = 0; i < 12000; ++i) {
    double left = 8000 * std::sin(2 * M_PI * 440 * i / 48000);
    double right = 8000 * std::sin(2 * M_PI * 660 * i / 48000);
    error += (pcm[2 * i] - left) * (pcm[2 * i] - left) + (pcm[2 * i + 1] - right) * (pcm[2 * i + 1] - right);
    signal += left * left + right * right;
  }
  EXPECT_LT(error / signal, 0.01);
}

TEST(OggOpusWriter, WritesStreamsTheReaderTakes) {
  std::vector<int16_t> pcm(4800);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(6000 * std::sin(i * 0.05));
  OrvaneTools::OggOpusWriter::Options options;
  options.maxPagePayload = 300;  // packets cross pages
  Daxo::Opus opus(OrvaneTools::OggOpusWriter::Encode(pcm, 1, options));
  EXPECT_EQ(opus.channelCount, 1u);
  EXPECT_EQ(opus.totalSamples - opus.preSkip, 4800u);
  std::vector<int16_t> decoded = OrvaneTools::OpusPcmDecoder::Decode(opus);
  ASSERT_EQ(decoded.size(), pcm.size());
  double error = 0, signal = 0;
  for (size_t i = 0; i < pcm.size(); ++i) {
    error += (decoded[i] - pcm[i]) * double(decoded[i] - pcm[i]);
    signal += pcm[i] * double(pcm[i]);
  }
  EXPECT_LT(error / signal, 0.01);
}

}  // namespace
