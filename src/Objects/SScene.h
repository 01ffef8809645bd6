#pragma once

#include <cstdint>

#include "Core/PointerArray.h"
#include "Core/SName.h"
#include "Objects/SScenePage.h"

class SArchive;

// A cut-scene: its key, a kept text, the music key and the pages shown in order.
class SScene {
 public:
  static constexpr uint8_t kTag = '6';
  static constexpr int kFirstMusicKeyVersion = 113;

  // The world form in both directions: tag, name, textA, musicKey (version 113 on), then a u16 page
  // count and the pages.
  void Serialize(SArchive& archive, int version);

  SName name;
  const char* textA = nullptr;  // kept; no rule reads it
  const char* musicKey = nullptr;
  PointerArray<SScenePage> pages;
};
