// Ogg Opus stream loading on arbitrary bytes: a refusal is a fatal report.
#include <vector>

#include "Daxo/ResourceSystem/Opus.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  Daxo::Opus opus(std::vector<uint8_t>(data, data + size));
  // Every packet lies inside the block, in order.
  for (size_t i = 0; i < opus.PacketCount(); ++i) {
    if (opus.packets[i] > opus.packets[i + 1] || opus.packets[i + 1] > opus.data.size()) __builtin_trap();
  }
}
