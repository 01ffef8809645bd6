/*
 * Default channel behaviour: the setters only store capped values, and the position stays 0 unless
 * a subclass overrides it.
 */
#include "hss/hssBaseChannel.h"

#include <algorithm>

hssBaseChannel::~hssBaseChannel() = default;

void hssBaseChannel::SetVolume(uint32_t value) {
  volume = std::min<uint32_t>(value, 256);
}

void hssBaseChannel::SetPan(uint32_t value) {
  pan = std::min<uint32_t>(value, 255);
}

uint64_t hssBaseChannel::GetPosition() const {
  return 0;
}
