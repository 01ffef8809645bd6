/*
 * Runs the packets through one libopus decoder, since each depends on the state left by those
 * before, and trims the joined output only afterwards.
 */
#include "common/OpusPcmDecoder.h"

#include <opus/opus.h>

#include <stdexcept>

#include "Daxo/ResourceSystem/Opus.h"

namespace OrvaneTools {

std::vector<int16_t> OpusPcmDecoder::Decode(const Daxo::Opus& opus) {
  const int channels = static_cast<int>(opus.channelCount);
  int error = OPUS_OK;
  OpusDecoder* decoder = opus_decoder_create(48000, channels, &error);
  if (!decoder || error != OPUS_OK) throw std::runtime_error("Opus: decoder not created");
  std::vector<int16_t> pcm;
  std::vector<int16_t> buffer(5760 * 2);
  for (size_t i = 0; i < opus.PacketCount(); ++i) {
    uint32_t size = opus.PacketSize(i);
    // An empty packet is passed as null, which libopus treats as lost and conceals.
    int frames = opus_decode(decoder, size ? opus.PacketData(i) : nullptr, static_cast<opus_int32>(size),
                             buffer.data(), 5760, 0);
    if (frames < 0) {
      opus_decoder_destroy(decoder);
      throw std::runtime_error("Opus: a packet does not decode");
    }
    pcm.insert(pcm.end(), buffer.begin(), buffer.begin() + frames * channels);
  }
  opus_decoder_destroy(decoder);
  size_t skip = static_cast<size_t>(opus.preSkip) * channels;
  // The total includes the pre-skip: 48312 less 312 keeps 48000 samples per channel.
  size_t keep = static_cast<size_t>(opus.totalSamples - opus.preSkip) * channels;
  // Output shorter than the pre-skip is dropped whole, so the erase stays in range.
  if (skip > pcm.size()) skip = pcm.size();
  pcm.erase(pcm.begin(), pcm.begin() + skip);
  if (pcm.size() > keep) pcm.resize(keep);
  return pcm;
}

}  // namespace OrvaneTools
