/*
 * Feeds interleaved PCM to libopusenc in pull mode and gathers the pages it hands out into one
 * byte vector. The encoder is configured first, takes the whole input in one write and is then
 * drained. Error codes from these steps go through Check, which throws, and the unique_ptr
 * deleters free both handles on either way out.
 */
#include "common/OggOpusEncoder.h"

#include <opus/opusenc.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace OrvaneTools {

namespace {

struct EncoderDeleter {
  void operator()(OggOpusEnc* encoder) const { ope_encoder_destroy(encoder); }
};
struct CommentsDeleter {
  void operator()(OggOpusComments* comments) const { ope_comments_destroy(comments); }
};

void Check(int result, const char* what) {
  if (result != OPE_OK)
    throw std::runtime_error(std::string("libopusenc: ") + what + ": " + ope_strerror(result));
}

}  // namespace

std::vector<uint8_t> OggOpusEncoder::Encode(const std::vector<int16_t>& samples, int channels,
                                            const Options& options) {
  if (channels != 1 && channels != 2) throw std::invalid_argument("Ogg Opus: 1 or 2 channels");
  // Declared before the encoder, so it is destroyed after it.
  std::unique_ptr<OggOpusComments, CommentsDeleter> comments(ope_comments_create());
  if (!comments) throw std::runtime_error("libopusenc: no comments");
  int error = OPE_OK;
  // Family 0: mono or stereo without a channel mapping table.
  std::unique_ptr<OggOpusEnc, EncoderDeleter> encoder(
      ope_encoder_create_pull(comments.get(), 48000, channels, 0, &error));
  Check(error, "creating the encoder");
  if (!encoder) throw std::runtime_error("libopusenc: no encoder");
  // The settings come before the first write, so they hold for the whole file.
  Check(ope_encoder_ctl(encoder.get(), OPE_SET_SERIALNO(options.serial)), "serial number");
  Check(ope_encoder_ctl(encoder.get(), OPE_SET_MUXING_DELAY(options.maxPageSamples)), "page length");
  Check(ope_encoder_ctl(encoder.get(), OPE_SET_COMMENT_PADDING(0)), "comment padding");
  Check(ope_encoder_ctl(encoder.get(), OPUS_SET_BITRATE(options.bitrate)), "bitrate");
  Check(ope_encoder_ctl(encoder.get(), OPUS_SET_EXPERT_FRAME_DURATION(OPUS_FRAMESIZE_20_MS)), "frame length");

  std::vector<uint8_t> file;
  auto takePages = [&](bool flush) {
    unsigned char* page = nullptr;
    opus_int32 length = 0;
    // The page memory belongs to the encoder, so its bytes are copied before the next call.
    while (ope_encoder_get_page(encoder.get(), &page, &length, flush))
      file.insert(file.end(), page, page + length);
  };
  // 1920 stereo values make 960 frames; an odd value left over is dropped.
  const int frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
  Check(ope_encoder_write(encoder.get(), samples.data(), frames), "encoding");
  takePages(false);
  Check(ope_encoder_drain(encoder.get()), "draining");
  // Flushing also hands out a last page that is not full.
  takePages(true);
  return file;
}

}  // namespace OrvaneTools
