/*
 * Opens an in-memory Ogg Opus file with libopusfile and appends what each read yields to one
 * sample vector until a read returns zero.
 */
#include "common/OggOpusDecoder.h"

#include <opus/opusfile.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace OrvaneTools {

namespace {
struct FileDeleter {
  void operator()(OggOpusFile* file) const { op_free(file); }
};
}  // namespace

OggOpusDecoder::Pcm OggOpusDecoder::Decode(const std::vector<uint8_t>& file) {
  int error = 0;
  std::unique_ptr<OggOpusFile, FileDeleter> opus(op_open_memory(file.data(), file.size(), &error));
  if (!opus) throw std::runtime_error("libopusfile: not an Ogg Opus file (" + std::to_string(error) + ")");
  // Plain rounding, as the game's decoder gives out 16-bit samples.
  op_set_dither_enabled(opus.get(), 0);
  Pcm pcm;
  pcm.channels = op_channel_count(opus.get(), -1);
  pcm.preSkip = static_cast<int>(op_head(opus.get(), -1)->pre_skip);
  // 5760 samples per channel is 120 ms at 48 kHz, the longest Opus packet, here with room for two
  // channels.
  std::vector<opus_int16> buffer(5760 * 2);
  for (;;) {
    const int frames = op_read(opus.get(), buffer.data(), static_cast<int>(buffer.size()), nullptr);
    if (frames < 0)
      throw std::runtime_error("libopusfile: a packet does not decode (" + std::to_string(frames) + ")");
    if (frames == 0) break;
    // op_read counts samples per channel, so 960 frames of stereo append 1920 values.
    pcm.samples.insert(pcm.samples.end(), buffer.begin(), buffer.begin() + frames * pcm.channels);
  }
  return pcm;
}

}  // namespace OrvaneTools
