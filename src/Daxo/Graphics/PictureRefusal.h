#pragma once

#include <cstdint>
#include <string>

namespace Daxo {

// What a picture reader's header rule throws for a file it refuses: the cause, in words that follow
// the file's name, and whether the file only ends early (its header holds, the bytes it promises do
// not). An empty cause leaves the words to whoever reports it.
struct PictureRefusal {
  std::string cause;
  bool cutShort = false;

  // The words for a file that ends before the bytes its header promises; `atLeast` when the count
  // was not summed to its end, which a damaged header can put out of any file's reach.
  static std::string CutShortCause(uint64_t promised, uint64_t size, bool atLeast = false) {
    return "it is cut short: its header promises " + std::string(atLeast ? "at least " : "") +
           std::to_string(promised) + " bytes, the file holds " + std::to_string(size);
  }
};

}  // namespace Daxo
