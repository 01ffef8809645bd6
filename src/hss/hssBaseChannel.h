#pragma once

#include <cstdint>

// The channel interface of the mixer: volume 0..256 and pan 0..255 (128 centre), both capped.
class hssBaseChannel {
 public:
  virtual ~hssBaseChannel();
  virtual void SetVolume(uint32_t value);
  virtual void SetPan(uint32_t value);
  virtual uint64_t GetPosition() const;

  uint32_t volume = 256;
  uint32_t pan = 128;
};
