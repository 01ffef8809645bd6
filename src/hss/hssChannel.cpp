#include "hss/hssChannel.h"

#include <opus/opus.h>

#include <algorithm>

#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/Opus.h"
#include "hss/hssSpeaker.h"

hssChannel::hssChannel() = default;

hssChannel::~hssChannel() {
  FreeDecoder();
}

void hssChannel::FreeDecoder() {
  if (decoder) opus_decoder_destroy(decoder);
  decoder = nullptr;
  decoderChannels = 0;
  decodeBuffer.reset();
}

void hssChannel::SetVolume(uint32_t value) {
  volume = std::min<uint32_t>(value, 256);
  uint32_t group = 256;
  if (speaker) group = music ? speaker->musicVolume : speaker->effectsVolume;
  effectiveVolume = (volume * group) >> 8;
}

uint64_t hssChannel::GetPosition() const {
  return end >> (8 + (is8Bit ? 0 : 1) + (isStereo ? 1 : 0));
}

void hssChannel::PrepareStream() {
  if (!stream) {
    FreeDecoder();
    return;
  }
  // A decoder made for the other channel count would write frames of the wrong width.
  if (decoder && decoderChannels != stream->channelCount) {
    opus_decoder_destroy(decoder);
    decoder = nullptr;
  }
  if (!decoder) {
    int error = OPUS_OK;
    decoder = opus_decoder_create(48000, static_cast<int>(stream->channelCount), &error);
    if (!decoder || error != OPUS_OK) {
      decoder = nullptr;
      FATAL_ERROR("hss/hssChannel", 152);
    }
    decoderChannels = stream->channelCount;
  }
  if (!decodeBuffer) decodeBuffer = std::make_unique<int16_t[]>(kDecodeFrames * 2);
  nextPacket = 0;
  spanStart = 0;
  spanEnd = 0;
}

void hssChannel::DecodeNextPacket() {
  size_t count = stream->PacketCount();
  if (nextPacket >= count) nextPacket = 0;
  if (nextPacket == 0) {
    opus_decoder_ctl(decoder, OPUS_RESET_STATE);
    spanStart = 0;
    spanEnd = 0;
  }
  uint32_t size = stream->PacketSize(nextPacket);
  // An empty packet asks the decoder to conceal a lost one.
  const unsigned char* data = size ? stream->PacketData(nextPacket) : nullptr;
  int frames = opus_decode(decoder, data, static_cast<opus_int32>(size), decodeBuffer.get(),
                           static_cast<int>(kDecodeFrames), 0);
  if (frames < 0) FATAL_ERROR("hss/hssChannel", 182);
  spanStart = spanEnd;
  spanEnd += static_cast<uint64_t>(frames);
  ++nextPacket;
}

bool hssChannel::SeekDecoded(uint64_t index) {
  // The rest of the stream, the wrap to packet 0 and the stream once more: enough to reach any
  // sample the stream holds from wherever the decoder stands.
  size_t budget = 2 * stream->PacketCount() + 1;
  while (index < spanStart || index >= spanEnd) {
    if (budget-- == 0) return false;
    DecodeNextPacket();
  }
  return true;
}
