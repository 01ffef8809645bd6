/*
 * Encodes PCM with libopus and builds the Ogg Opus headers by hand, leaving the paging to
 * OggPageWriter. The encoder comes first because its lookahead is the pre-skip that the
 * identification header must state. Both headers are flushed at granule 0, then fixed-size frames
 * are encoded in order, each with the stream position it reaches.
 */
#include "common/OggOpusWriter.h"

#include <opus/opus.h>

#include <cstring>
#include <stdexcept>

#include "common/OggPageWriter.h"

namespace OrvaneTools {

namespace {
// Low byte first, as the Opus headers require: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutText(std::vector<uint8_t>& out, const char* text) {
  out.insert(out.end(), text, text + std::strlen(text));
}
}  // namespace

std::vector<uint8_t> OggOpusWriter::Encode(const std::vector<int16_t>& samples, int channels,
                                           const Options& options) {
  if (channels != 1 && channels != 2) throw std::invalid_argument("Ogg Opus: 1 or 2 channels");
  int error = OPUS_OK;
  OpusEncoder* encoder = opus_encoder_create(48000, channels, OPUS_APPLICATION_AUDIO, &error);
  if (!encoder || error != OPUS_OK) throw std::runtime_error("Ogg Opus: encoder not created");
  opus_encoder_ctl(encoder, OPUS_SET_BITRATE(options.bitrate));
  opus_int32 lookahead = 0;
  opus_encoder_ctl(encoder, OPUS_GET_LOOKAHEAD(&lookahead));
  const uint64_t preSkip = static_cast<uint64_t>(lookahead);

  OggPageWriter pages(options.serial, options.maxPagePayload);
  std::vector<uint8_t> head;
  PutText(head, "OpusHead");
  // In order: version, channels, pre-skip, input rate, output gain 0 and mapping family 0.
  head.push_back(1);
  head.push_back(static_cast<uint8_t>(channels));
  Put16(head, static_cast<uint16_t>(preSkip));
  Put32(head, 48000);
  Put16(head, 0);
  head.push_back(0);
  pages.AddPacket(head, 0);
  pages.FlushPage();

  std::vector<uint8_t> tags;
  PutText(tags, "OpusTags");
  const char* vendor = "Orvane";
  Put32(tags, static_cast<uint32_t>(std::strlen(vendor)));
  PutText(tags, vendor);
  // The count of user comments: none follow the vendor text.
  Put32(tags, 0);
  pages.AddPacket(tags, 0);
  pages.FlushPage();

  // Enough frames that the decoder, delayed by the pre-skip, gives out every input sample.
  const uint64_t frames = samples.size() / static_cast<size_t>(channels);
  const uint64_t total = preSkip + frames;
  const uint64_t frameSize = static_cast<uint64_t>(options.frameSamples);
  // Rounds up: with a pre-skip of 312, 48000 frames make a total of 48312, which takes 51 packets
  // of 960.
  const uint64_t packetCount = (total + frameSize - 1) / frameSize;
  std::vector<int16_t> frame(frameSize * channels);
  std::vector<uint8_t> packet(4000);
  for (uint64_t k = 0; k < packetCount; ++k) {
    // Clearing the frame leaves silence after the input's end, so the last packets are still full
    // length.
    std::fill(frame.begin(), frame.end(), 0);
    uint64_t first = k * frameSize;
    for (uint64_t i = 0; i < frameSize && first + i < frames; ++i)
      for (int c = 0; c < channels; ++c) frame[i * channels + c] = samples[(first + i) * channels + c];
    opus_int32 size = opus_encode(encoder, frame.data(), options.frameSamples, packet.data(),
                                  static_cast<opus_int32>(packet.size()));
    if (size < 0) {
      opus_encoder_destroy(encoder);
      throw std::runtime_error("Ogg Opus: encoding failed");
    }
    uint64_t granule = (k + 1) * frameSize;
    // Here 51 * 960 = 48960 is cut to 48312; less the pre-skip of 312, a player gives out the
    // 48000 input frames.
    if (granule > total) granule = total;
    pages.AddPacket(packet.data(), static_cast<size_t>(size), granule);
  }
  opus_encoder_destroy(encoder);
  return pages.Finish();
}

}  // namespace OrvaneTools
