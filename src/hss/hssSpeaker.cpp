/*
 * Mixes the playing channels into the buffers an output device asks for. Play copies a sound's
 * fields into a stopped channel; the device then calls MixTrampoline, and Mix gathers the active
 * channels and has MixChannels sum them in chunks. Each channel keeps its own position, so
 * playback carries on across chunks and buffers. Mix takes no lock itself and relies on the device
 * holding it, while the channel controls take it themselves. Open must succeed before Play accepts
 * a sound.
 */
#include "hss/hssSpeaker.h"

#include <algorithm>
#include <cstring>

#include "Daxo/ResourceSystem/Opus.h"
#include "hss/hssSound.h"

namespace {

// Frames mixed per pass into the stack accumulator; any buffer length is mixed in such passes.
constexpr uint32_t kChunkFrames = 512;

inline int32_t Sample16(const uint8_t* p) {
  return static_cast<int16_t>(p[0] | (p[1] << 8));
}

inline int16_t Clamp(int32_t sum) {
  // Undoes the 256 scale of the volume weights: a sample of 1000 at volume 256 sums to 256000 and
  // comes out as 1000 again.
  int32_t value = sum / 256;
  return static_cast<int16_t>(std::clamp(value, -32766, 32766));
}

}  // namespace

hssSpeaker::hssSpeaker(uint32_t bufferMs) : bufferMilliseconds(bufferMs) {}

hssSpeaker::~hssSpeaker() {
  Close();
}

int hssSpeaker::Open(bool stereoOutput) {
  if (open) return -2;
  device = hssDevice::Create();
  if (device == nullptr) return hssDevice::kBadFormat;
  hssFormat format{kOutputRate, static_cast<uint16_t>(stereoOutput ? 2 : 1)};
  uint32_t requestedFrames = static_cast<uint32_t>(uint64_t{bufferMilliseconds} * kOutputRate / 1000);
  int result = device->Open(&format, requestedFrames, &hssSpeaker::MixTrampoline, this);
  if (result != 0) {
    device.reset();
    return result;
  }
  stereo = stereoOutput ? 1 : 0;
  effectsVolume = 256;
  musicVolume = 256;
  channels = std::make_unique<hssChannel[]>(kChannelCount);
  for (int i = 0; i < kChannelCount; ++i) {
    // The speaker has to be set before SetVolume, which reads the group volume through it.
    channels[i].speaker = this;
    channels[i].stopped = 1;
    channels[i].paused = 0;
    channels[i].SetVolume(256);
  }
  channelCount = kChannelCount;
  activeList.fill(nullptr);
  device->Resume();
  open = 1;
  return 0;
}

int hssSpeaker::Close() {
  if (device) {
    device->Close();  // stops the device's thread before the channels go
    device.reset();
  }
  channels.reset();
  activeList.fill(nullptr);
  channelCount = 0;
  open = 0;
  return 0;
}

hssChannel* hssSpeaker::GetChannel(int index) const {
  if (index < 0 || index >= channelCount) return nullptr;
  return &channels[index];
}

int hssSpeaker::Play(hssSound* sound, uint32_t volume, bool loop, bool musicGroup) {
  if (!open || !sound || (!sound->samples && !sound->stream)) return kRefused;
  hssDeviceLock lock(device.get());
  int instances = 0;
  hssChannel* chosen = nullptr;
  int chosenIndex = kRefused;
  for (int i = 0; i < channelCount; ++i) {
    hssChannel& channel = channels[i];
    if (!channel.stopped) {
      if ((sound->samples && channel.samples == sound->samples) ||
          (sound->stream && channel.stream == sound->stream))
        ++instances;
      continue;
    }
    // A sound with a limit has the loop run on to count its instances, paused ones included, so
    // the last free channel wins: with all 16 free it gets index 15, without a limit index 0.
    chosen = &channel;
    chosenIndex = i;
    if (sound->instanceLimit < 0) break;  // without a limit the first free channel will do
  }
  if (!chosen || (sound->instanceLimit >= 0 && instances >= sound->instanceLimit)) return kRefused;

  hssChannel& channel = *chosen;
  channel.music = musicGroup ? 1 : 0;
  channel.samples = sound->samples;
  channel.stream = sound->stream;
  channel.rate = sound->rate;
  channel.stepRate = sound->stepRate;
  channel.stepDirty = 1;
  channel.position = 0;
  // Frames to 24.8 fixed point: 1000 frames end at 256000.
  channel.end = sound->length * 256;
  channel.loop = loop ? 1 : 0;
  channel.pan = sound->pan;
  channel.is8Bit = sound->is8Bit;
  channel.isStereo = sound->isStereo;
  // SetVolume picks the group by the music flag, so that flag must already be set here.
  channel.SetVolume(volume);
  channel.PrepareStream();
  channel.paused = 0;
  channel.stopped = 0;
  return chosenIndex;
}

// Runs SetVolume again with each effects channel's own stored volume, so group changes don't
// accumulate: channel 128 with group 128 gives an effective 64, and group 256 brings back 128.
void hssSpeaker::SetEffectsVolume(uint32_t value) {
  hssDeviceLock lock(device.get());
  effectsVolume = std::min<uint32_t>(value, 256);
  for (int i = 0; i < channelCount; ++i)
    if (!channels[i].music) channels[i].SetVolume(channels[i].volume);
}

void hssSpeaker::SetMusicVolume(uint32_t value) {
  hssDeviceLock lock(device.get());
  musicVolume = std::min<uint32_t>(value, 256);
  for (int i = 0; i < channelCount; ++i)
    if (channels[i].music) channels[i].SetVolume(channels[i].volume);
}

void hssSpeaker::PauseChannel(int index) {
  hssDeviceLock lock(device.get());
  if (hssChannel* channel = GetChannel(index))
    if (!channel->stopped) channel->paused = 1;
}

void hssSpeaker::ResumeChannel(int index) {
  hssDeviceLock lock(device.get());
  // Clears only the pause; a stopped channel stays stopped.
  if (hssChannel* channel = GetChannel(index)) channel->paused = 0;
}

void hssSpeaker::StopChannel(int index) {
  hssDeviceLock lock(device.get());
  if (hssChannel* channel = GetChannel(index)) {
    channel->stopped = 1;
    channel->paused = 0;
  }
}

void hssSpeaker::MixTrampoline(void* user, void* buffer, uint32_t byteCount) {
  if (user) static_cast<hssSpeaker*>(user)->Mix(buffer, byteCount);
}

void hssSpeaker::Mix(void* buffer, uint32_t byteCount) {
  int activeCount = 0;
  for (int i = 0; i < channelCount; ++i)
    if (channels[i].IsActive()) activeList[activeCount++] = &channels[i];
  if (activeCount == 0) {
    std::memset(buffer, 0, byteCount);
    return;
  }
  uint32_t outChannels = stereo ? 2 : 1;
  uint32_t samples = byteCount / 2;
  uint32_t frames = samples / outChannels;
  int16_t* out = static_cast<int16_t*>(buffer);
  for (uint32_t done = 0; done < frames;) {
    uint32_t count = std::min(kChunkFrames, frames - done);
    MixChannels(out + done * outChannels, count, activeCount);
    done += count;
  }
  // A trailing half frame or odd byte is silence.
  std::memset(reinterpret_cast<uint8_t*>(buffer) + frames * outChannels * 2, 0,
              byteCount - frames * outChannels * 2);
}

void hssSpeaker::MixChannels(int16_t* out, uint32_t frames, int activeCount) {
  // 32 bits are enough: with volume up to 256 and pan up to 255, a channel adds at most 512 *
  // 65536 in magnitude, and 16 of them reach 536870912.
  int32_t left[kChunkFrames];
  int32_t right[kChunkFrames];
  std::fill_n(left, frames, 0);
  std::fill_n(right, frames, 0);

  for (int a = 0; a < activeCount; ++a) {
    hssChannel& ch = *activeList[a];
    const int32_t v = static_cast<int32_t>(ch.effectiveVolume);
    const int32_t m = 2 * v;
    // The right weight, with m - o left over for the left: volume 256 and pan 64 give m = 512, o =
    // 128 and a left weight of 384.
    const int32_t o = static_cast<int32_t>(ch.pan) * m / 256;
    const bool centred = ch.pan == 128;
    const Daxo::Opus* stream = ch.stream;
    for (uint32_t f = 0; f < frames && ch.IsActive(); ++f) {
      if (ch.stepDirty) {
        // Source frames per output frame in 24.8: 48000 Hz gives 256, exactly one frame, and 44100
        // Hz gives 235 after truncation.
        ch.step = uint64_t{ch.stepRate} * 65536 / (uint64_t{kOutputRate} * 256);
        ch.stepDirty = 0;
      }
      if (ch.loop && ch.position >= ch.end) {
        // Subtracting the end keeps the overshoot, so the loop stays in step: end 256000 and
        // position 256100 continue at 100. A looping sound of length 0 is still at its end
        // afterwards and stops below.
        ch.position -= ch.end;
        if (stream) {
          ch.nextPacket = 0;  // restarts with the decoder reset
          // An empty span makes SeekDecoded decode again instead of reading the old buffer.
          ch.spanStart = ch.spanEnd = 0;
        }
      }
      // The end is tested before any decoding: a stream never decodes past its length.
      if (ch.position >= ch.end) {
        ch.stopped = 1;
        ch.paused = 0;
        break;
      }
      uint64_t index = ch.position >> 8;
      int32_t l, r;
      if (stream) {
        // Positions leave out the pre-skip but the decoded span counts it: with a pre-skip of 312,
        // frame 0 is decoded sample 312.
        uint64_t streamIndex = index + stream->preSkip;
        if (!ch.SeekDecoded(streamIndex)) {
          ch.stopped = 1;
          ch.paused = 0;
          break;
        }
        // SeekDecoded has put the sample inside the span, so the offset counts from its start:
        // sample 1000 in span 960 to 1920 is frame 40 of the buffer.
        const int16_t* frame = ch.decodeBuffer.get() + (streamIndex - ch.spanStart) * (ch.isStereo ? 2 : 1);
        l = frame[0];
        r = ch.isStereo ? frame[1] : l;
      } else if (ch.is8Bit) {
        const uint8_t* frame = ch.samples + index * (ch.isStereo ? 2 : 1);
        // Unsigned 8-bit to the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        l = (static_cast<int32_t>(frame[0]) - 128) * 256;
        r = ch.isStereo ? (static_cast<int32_t>(frame[1]) - 128) * 256 : l;
      } else {
        const uint8_t* frame = ch.samples + index * (ch.isStereo ? 4 : 2);
        l = Sample16(frame);
        r = ch.isStereo ? Sample16(frame + 2) : l;
      }
      if (stereo) {
        if (centred) {
          left[f] += v * l;
          right[f] += v * r;
        } else if (ch.isStereo) {
          // Off centre, both sides are folded into one signal before panning, so a stereo source
          // keeps its separation only at pan 128.
          left[f] += (m - o) * (l + r);
          right[f] += o * (l + r);
        } else {
          left[f] += (m - o) * l;
          right[f] += o * l;
        }
      } else {
        // Mono output ignores pan and adds both sides of a stereo source without halving them;
        // Clamp limits the sum.
        left[f] += ch.isStereo ? v * (l + r) : v * l;
      }
      ch.position += ch.step;
    }
  }

  if (stereo) {
    for (uint32_t f = 0; f < frames; ++f) {
      out[2 * f] = Clamp(left[f]);
      out[2 * f + 1] = Clamp(right[f]);
    }
  } else {
    for (uint32_t f = 0; f < frames; ++f) out[f] = Clamp(left[f]);
  }
}
