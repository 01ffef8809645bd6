#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "hss/hssBaseChannel.h"

struct OpusDecoder;
class hssSpeaker;
namespace Daxo {
class Opus;
}

// One of the speaker's 16 voices. Positions and steps are unsigned 24.8 fixed point in frames,
// held in 64 bits so that long streams never wrap.
class hssChannel : public hssBaseChannel {
 public:
  static constexpr size_t kDecodeFrames = 5760;

  hssChannel();
  ~hssChannel() override;
  hssChannel(const hssChannel&) = delete;
  hssChannel& operator=(const hssChannel&) = delete;

  // Stores the volume and the effective volume from the channel's group.
  void SetVolume(uint32_t value) override;
  uint64_t GetPosition() const override;

  // Makes the decoder and its buffer for a stream (kept for later streams), or frees them.
  void PrepareStream();
  // Decodes the next packet into the buffer; packet 0 resets the decoder and the span.
  void DecodeNextPacket();
  // Decodes until the stream sample lies in the decoded span. False when the stream cannot
  // reach it: every packet has been tried once (a stream shorter than its length says).
  bool SeekDecoded(uint64_t index);

  bool IsActive() const { return !paused && !stopped; }

  hssSpeaker* speaker = nullptr;
  uint32_t effectiveVolume = 256;
  uint8_t loop = 0;
  uint8_t paused = 0;
  uint8_t stopped = 1;
  uint32_t rate = 0;
  uint32_t stepRate = 0;
  uint8_t stepDirty = 0;
  uint8_t music = 0;
  const uint8_t* samples = nullptr;
  uint64_t step = 0;
  uint64_t position = 0;
  uint64_t end = 0;
  uint8_t is8Bit = 0;
  uint8_t isStereo = 0;
  const Daxo::Opus* stream = nullptr;
  OpusDecoder* decoder = nullptr;
  uint32_t decoderChannels = 0;
  std::unique_ptr<int16_t[]> decodeBuffer;  // kDecodeFrames stereo frames
  uint64_t spanStart = 0;                   // decoded stream samples [spanStart, spanEnd)
  uint64_t spanEnd = 0;
  size_t nextPacket = 0;

 private:
  void FreeDecoder();
};
