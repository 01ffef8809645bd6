/*
 * Checks the reader that takes an Ogg Opus file apart into packets, channel count, pre-skip and
 * length. Hand-made packets go through a libogg stream that lays them on pages, and the bytes of
 * those pages go to the reader. Its packet table is compared with the packets put in or, for files
 * from real encoders, with what libogg and an Opus decoder get from the same bytes. Files that are
 * damaged or cannot be played have to end in a fatal report that names the cause.
 */
#include "Daxo/ResourceSystem/Opus.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "common/OggOpusDecoder.h"
#include "common/OggOpusEncoder.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

// Builds the 19-byte identification header. Numbers are little-endian: a pre-skip of 312 is 0x138
// and is stored as 38 01. Bytes 16 and 17, the output gain, stay 0, because the reader refuses any
// other gain.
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

// After the magic come two 32-bit zeros: a vendor string of length 0 and a list of 0 comments.
const std::vector<uint8_t> kTags = {'O', 'p', 'u', 's', 'T', 'a', 'g', 's', 0, 0, 0, 0, 0, 0, 0, 0};
// The block holds the packets' bytes without page headers, so the 19 bytes of the identification
// header and the 16 of the tags are all that comes before the audio.
const uint32_t kHeaders = 19 + 16;  // where the audio packets begin in the block

// Bytes count up from the seed and wrap at 256, so a packet read from one byte too far on no
// longer matches.
std::vector<uint8_t> Packet(size_t size, uint8_t seed) {
  std::vector<uint8_t> packet(size);
  for (size_t i = 0; i < size; ++i) packet[i] = static_cast<uint8_t>(seed + i);
  return packet;
}

// Hand-made packets on pages that libogg lays: a page ends where the test cuts, or after 255 lacing
// values, when a packet continues on the next page.
class OggPages {
 public:
  explicit OggPages(int serial) { ogg_stream_init(&state_, serial); }
  ~OggPages() { ogg_stream_clear(&state_); }
  // The stream state owns memory that ogg_stream_clear frees; a copy would free it a second time.
  OggPages(const OggPages&) = delete;
  OggPages& operator=(const OggPages&) = delete;

  // The last packet ends the stream and its page.
  void Add(const std::vector<uint8_t>& data, int64_t granule, bool last = false) {
    ogg_packet packet{};
    // libogg's field is not const, but ogg_stream_packetin only copies from it, so the caller's
    // data stays unchanged.
    packet.packet = const_cast<unsigned char*>(data.data());
    packet.bytes = static_cast<long>(data.size());
    packet.b_o_s = packets_ == 0;
    packet.e_o_s = last;
    packet.granulepos = granule;
    packet.packetno = packets_++;
    ogg_stream_packetin(&state_, &packet);
    if (last) Cut();
  }
  void Cut() {
    ogg_page page;
    // Each flush gives at most one page, and a long packet needs several, hence the loop. The page
    // points into the stream's memory, so its bytes are copied before the next call. With nothing
    // waiting, no page is added.
    while (ogg_stream_flush(&state_, &page)) {
      bytes_.insert(bytes_.end(), page.header, page.header + page.header_len);
      bytes_.insert(bytes_.end(), page.body, page.body + page.body_len);
    }
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  ogg_stream_state state_;
  int64_t packets_ = 0;
  std::vector<uint8_t> bytes_;
};

// The two header pages, then the audio packets, a page cut after the packets listed in `cuts`.
std::vector<uint8_t> Stream(const std::vector<std::vector<uint8_t>>& packets, const std::vector<size_t>& cuts,
                            uint8_t channels = 2, uint16_t preSkip = 312, int64_t granulePerPacket = 960) {
  OggPages pages(99);
  pages.Add(Head(channels, preSkip), 0);
  pages.Cut();
  // Without audio packets the tags are the last packet and have to end the stream themselves.
  pages.Add(kTags, 0, packets.empty());
  pages.Cut();
  for (size_t i = 0; i < packets.size(); ++i) {
    // The granule position is the number of samples up to the end of the packet: with 960 a
    // packet, the second one gets 1920.
    pages.Add(packets[i], int64_t(i + 1) * granulePerPacket, i + 1 == packets.size());
    for (size_t cut : cuts)
      if (cut == i) pages.Cut();
  }
  return pages.bytes();
}

// The audio packets as libogg reads them from a whole file.
std::vector<std::vector<uint8_t>> LiboggAudioPackets(const std::vector<uint8_t>& file) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  std::memcpy(ogg_sync_buffer(&sync, static_cast<long>(file.size())), file.data(), file.size());
  ogg_sync_wrote(&sync, static_cast<long>(file.size()));
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0);
  std::vector<std::vector<uint8_t>> packets;
  ogg_page page;
  ogg_packet packet;
  for (bool first = true; ogg_sync_pageout(&sync, &page) == 1; first = false) {
    // ogg_stream_pagein refuses pages of another serial number, and the file's number is known
    // only once its first page is out.
    if (first) ogg_stream_reset_serialno(&stream, ogg_page_serialno(&page));
    EXPECT_EQ(ogg_stream_pagein(&stream, &page), 0);
    // A packet may go on over several pages, and packetout holds it back until its last piece is
    // in. The bytes belong to the stream, so they are copied.
    while (ogg_stream_packetout(&stream, &packet) == 1)
      packets.emplace_back(packet.packet, packet.packet + packet.bytes);
  }
  ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  // The first two packets are the identification header and the tags. The minimum keeps the erase
  // within a list that is shorter than that.
  packets.erase(packets.begin(), packets.begin() + std::min<size_t>(2, packets.size()));
  return packets;
}

TEST(Opus, PacketsWithinPagesGiveOneEntryEachPlusOne) {
  // 510 bytes: two lacing values of 255 and a 0 that ends the packet.
  std::vector<std::vector<uint8_t>> packets = {Packet(10, 1), Packet(20, 2), Packet(510, 3), Packet(40, 4)};
  // The cut after packet 2 puts the first three audio packets on one page and the fourth on a page
  // of its own; the offsets must not show it.
  Daxo::Opus opus(Stream(packets, {2}));
  // A packet runs from its own entry to the next, so the extra entry closes the last one. The
  // third packet's size is 540 - 30 = 510.
  ASSERT_EQ(opus.packets,
            (std::vector<uint32_t>{kHeaders, kHeaders + 10, kHeaders + 30, kHeaders + 540, kHeaders + 580}));
  EXPECT_EQ(opus.PacketCount(), 4u);
  for (size_t i = 0; i < packets.size(); ++i)
    EXPECT_EQ(0, std::memcmp(opus.PacketData(i), packets[i].data(), packets[i].size())) << i;
  EXPECT_EQ(opus.payloadSize, kHeaders + 580);
  // The length still includes the pre-skip: it is the last granule position, 4 * 960 = 3840.
  EXPECT_EQ(opus.totalSamples, 4u * 960);
  EXPECT_EQ(opus.channelCount, 2u);
  EXPECT_EQ(opus.preSkip, 312u);
}

TEST(Opus, APacketSplitOverTwoPagesIsOneEntry) {
  // 274 lacing values of 255 and one of 130: the first 255 fill a page, the packet ends on the next.
  std::vector<uint8_t> big = Packet(70000, 9);
  std::vector<uint8_t> file = Stream({Packet(5, 1), big, Packet(7, 2)}, {0});
  // A page is 27 header bytes, its lacing values and its body. The pages of the header, the tags
  // and the 5-byte packet take 47 + 44 + 33 = 124 bytes, so the fourth begins there.
  const size_t fourth = (27 + 1 + 19) + (27 + 1 + 16) + (27 + 1 + 5);
  // Byte 26 of a page header counts the lacing values. When the last of them is 255, the packet
  // goes on over the page's end.
  ASSERT_EQ(file[fourth + 26], 255);
  EXPECT_EQ(file[fourth + 27 + 254], 255);
  const size_t fifth = fourth + 27 + 255 + 255 * 255;
  // Of the big packet's 275 lacing values 20 are left for this page, the last being 130, and the
  // 7-byte packet adds one: 21.
  ASSERT_EQ(file[fifth + 26], 21);
  EXPECT_EQ(file[fifth + 27 + 19], 130);
  EXPECT_EQ(file[fifth + 5] & 1, 1);  // continued packet

  Daxo::Opus opus(file);
  ASSERT_EQ(opus.packets,
            (std::vector<uint32_t>{kHeaders, kHeaders + 5, kHeaders + 70005, kHeaders + 70012}));
  EXPECT_EQ(0, std::memcmp(opus.PacketData(1), big.data(), big.size()));
}

TEST(Opus, ChannelCountComesFromTheHeader) {
  Daxo::Opus mono(Stream({Packet(3, 0)}, {}, 1));
  EXPECT_EQ(mono.channelCount, 1u);
  Daxo::Opus stereo(Stream({Packet(3, 0)}, {}, 2));
  EXPECT_EQ(stereo.channelCount, 2u);
}

// Each report names the file and what is wrong with it, where in the file when a page is.
TEST(Opus, MalformedStreamsAreFatal) {
  const size_t page2 = 27 + 1 + 19;  // the second page starts behind the first
  // This is 47 + 44 = 91, the offset in the messages below. A third page with a 10-byte packet
  // takes 38 bytes, so the fourth starts at 129 and the file ends at 167.
  const size_t page3 = page2 + 27 + 1 + 16;
  struct Case {
    const char* what;
    std::function<std::vector<uint8_t>()> make;
    int line;
    const char* cause;
  };
  // Spoils the finished bytes of a stream with two audio packets on a page each. The change is
  // captured by value, since the returned function runs after this call has ended.
  auto damaged = [](std::function<void(std::vector<uint8_t>&)> damage) {
    return [damage] {
      std::vector<uint8_t> file = Stream({Packet(10, 1), Packet(10, 2)}, {0});
      damage(file);
      return file;
    };
  };
  // The header is spoiled before libogg lays it on a page, so the pages themselves stay well
  // formed and only the Opus header is at fault.
  auto withHead = [](std::function<void(std::vector<uint8_t>&)> damage) {
    return [damage] {
      OggPages pages(5);
      std::vector<uint8_t> head = Head(2, 312);
      damage(head);
      pages.Add(head, 0);
      pages.Cut();
      pages.Add(kTags, 0);
      pages.Cut();
      pages.Add(Packet(10, 1), 960, true);
      return pages.bytes();
    };
  };
  auto otherSerialFrom = [](int page) {
    return [page] {
      std::vector<std::vector<uint8_t>> payloads = {Head(2, 312), kTags, Packet(10, 1)};
      std::vector<uint8_t> file;
      for (int i = 0; i < 3; ++i) {
        // A separate stream for each page lets the serial number change from 7 to 8 at the wanted
        // page. Adding with `last` set cuts the page at once.
        OggPages pages(i >= page ? 8 : 7);
        pages.Add(payloads[i], i == 2 ? 960 : 0, true);
        file.insert(file.end(), pages.bytes().begin(), pages.bytes().end());
      }
      return file;
    };
  };
  // For the cut-off lacing values, 167 - 38 = 129 is where the last page starts, and its count is
  // raised to 200 while 167 - 129 - 27 = 11 bytes follow the header. The length has to exceed the
  // pre-skip, so 960 samples fail with a pre-skip of 960 just as with 961.
  const Case cases[] = {
      {"shorter than 28 bytes", [] { return std::vector<uint8_t>(27, 'O'); }, 23,
       "its 27 bytes are fewer than a page takes"},
      {"second page of another stream", otherSerialFrom(1), 38,
       "its second page belongs to the stream 8, its first to 7"},
      {"third page of another stream", otherSerialFrom(2), 46,
       "the page at offset 91 belongs to the stream 8, the first page to 7"},
      {"trailing bytes shorter than a page header", damaged([](auto& f) { f.resize(f.size() + 5, 0); }), 117,
       "the page at offset 167 is cut short: its header takes 27 bytes, the file holds 5 more"},
      {"not OggS", damaged([=](auto& f) { f[page3 + 3] = 'X'; }), 118, "no Ogg page begins at offset 91"},
      {"Ogg version 1", damaged([=](auto& f) { f[page2 + 4] = 1; }), 119,
       "the page at offset 47 is of Ogg version 1"},
      {"lacing values cut off", damaged([=](auto& f) { f[f.size() - 27 - 1 - 10 + 26] = 200; }), 120,
       "the page at offset 129 is cut short: it promises 200 lacing values, the file holds 11 more bytes"},
      {"payload cut off", damaged([](auto& f) { f.pop_back(); }), 121,
       "the page at offset 129 is cut short: it promises 10 bytes of packets, the file holds 9 more"},
      {"identification header too short", withHead([](auto& h) { h.resize(12); }), 167,
       "its first page holds 12 bytes, fewer than an Opus header takes"},
      {"not OpusHead", withHead([](auto& h) { h[7] = 'X'; }), 168, "its first page holds no Opus header"},
      {"version 2", withHead([](auto& h) { h[8] = 2; }), 169, "its Opus header is of version 2"},
      {"gain, low byte", withHead([](auto& h) { h[16] = 1; }), 170,
       "its Opus header asks for an output gain, which is not applied"},
      {"gain, high byte", withHead([](auto& h) { h[17] = 1; }), 171,
       "its Opus header asks for an output gain, which is not applied"},
      {"three channels", withHead([](auto& h) { h[9] = 3; }), 172,
       "it has 3 channels, and only one or two are played"},
      {"no audio packet", [] { return Stream({}, {}); }, 50, "it holds no audio packet"},
      {"pre-skip at the length", [] { return Stream({Packet(4, 0)}, {}, 2, 960, 960); }, 52,
       "it is 960 samples long, no longer than the 960 its header skips"},
      {"pre-skip above the length", [] { return Stream({Packet(4, 0)}, {}, 2, 961, 960); }, 52,
       "it is 960 samples long, no longer than the 961 its header skips"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> file = c.make();
    EXPECT_FATAL_DETAIL(Daxo::Opus opus(file, "music/title.ogg"),
                        OrvaneTest::FatalHead("Daxo/ResourceSystem/Opus", c.line),
                        std::string("Damaged Ogg Opus file \"music/title.ogg\": ") + c.cause);
  }
}

// Samples are interleaved and the sine runs over all of them, so in stereo the right channel is
// one step ahead of the left. A peak of 6000 fits easily in 16 bits.
std::vector<int16_t> Tone(size_t frames, int channels) {
  std::vector<int16_t> pcm(frames * size_t(channels));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(6000 * std::sin(double(i) * 0.05));
  return pcm;
}

// Files from encoders other than a test's hands: the reader's packets are libogg's, and its channels,
// pre-skip and length are libopusfile's.
TEST(Opus, StreamsFromEncodersReadAsLiboggAndLibopusfileReadThem) {
  const std::string fixture = OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("sound/tone-opusenc.ogg"));
  ASSERT_FALSE(fixture.empty());
  OrvaneTools::OggOpusEncoder::Options pagePerPacket;
  // 960 samples are 20 ms at 48 kHz, the length of one packet here, so a page closes after each.
  pagePerPacket.maxPageSamples = 960;
  const struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"opus-tools' opusenc, stereo", std::vector<uint8_t>(fixture.begin(), fixture.end())},
      {"libopusenc, mono, one packet a page",
       OrvaneTools::OggOpusEncoder::Encode(Tone(4800, 1), 1, pagePerPacket)},
      {"libopusenc, stereo", OrvaneTools::OggOpusEncoder::Encode(Tone(30000, 2), 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Daxo::Opus opus(c.file);
    const OrvaneTools::OggOpusDecoder::Pcm reference = OrvaneTools::OggOpusDecoder::Decode(c.file);
    EXPECT_EQ(opus.channelCount, uint32_t(reference.channels));
    EXPECT_EQ(opus.preSkip, uint32_t(reference.preSkip));
    // The decoder's samples are interleaved and come without the pre-skip, so they are divided by
    // the channels and compared with the length less the pre-skip.
    EXPECT_EQ(opus.totalSamples - opus.preSkip, reference.samples.size() / size_t(reference.channels));
    const std::vector<std::vector<uint8_t>> packets = LiboggAudioPackets(c.file);
    // The loop below indexes both lists by this count, so a mismatch has to end the test here.
    ASSERT_EQ(opus.PacketCount(), packets.size());
    for (size_t i = 0; i < packets.size(); ++i)
      ASSERT_EQ(std::vector<uint8_t>(opus.PacketData(i), opus.PacketData(i) + opus.PacketSize(i)), packets[i])
          << "packet " << i;
  }

  // What the fixture's notes say of it.
  Daxo::Opus opus(cases[0].file);
  EXPECT_EQ(opus.preSkip, 312u);
  EXPECT_EQ(opus.totalSamples, 312u + 12000);
  // 312 + 12000 = 12312 samples fill 12.8 packets of 960, which makes 13.
  EXPECT_EQ(opus.PacketCount(), 13u);
  // libopusenc: the length is the input's.
  EXPECT_EQ(Daxo::Opus(cases[1].file).totalSamples - Daxo::Opus(cases[1].file).preSkip, 4800u);
  EXPECT_EQ(Daxo::Opus(cases[2].file).totalSamples - Daxo::Opus(cases[2].file).preSkip, 30000u);
}

}  // namespace
