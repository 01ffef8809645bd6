#pragma once

#include <cstdint>

class SArchive;

// One page of a cut-scene: a media-store picture, a text and a third text.
class SScenePage {
 public:
  static constexpr uint8_t kTag = '7';
  static constexpr int kFirstThirdTextVersion = 102;

  // The world form in both directions: tag, picture, text and, from version 102, thirdText.
  void Serialize(SArchive& archive, int version);

  const char* picture = nullptr;
  const char* text = nullptr;
  const char* thirdText = nullptr;
};
