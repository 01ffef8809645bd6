#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Objects/SNamedRecord.h"
#include "Objects/StringList.h"

class SArchive;
class SGame;

// A first-person animation: a weapon's swing, the fist, a missile.
class SItemAnimation : public SNamedRecord {
 public:
  static constexpr uint8_t kTag = 57;
  // Version gates of the world form.
  static constexpr int kFirstRestFrameVersion = 4;
  static constexpr int kFirstVariantNamesVersion = 18;
  static constexpr int kFirstFurtherBytesVersion = 75;
  static constexpr int kFirstPlaceAVersion = 77;
  static constexpr int kFirstPlaceBVersion = 78;
  static constexpr int kFirstVariantVersion = 82;
  static constexpr int kFirstSoundVersion = 107;

  // The world form in both directions: tag, name, kind, text3, the two numbers, the gated bytes
  // and texts, the frame names and, from version 18, the media-variant names.
  void Serialize(SArchive& archive, int version);
  // Rebuilds the frame indexes from the frame names; names the media store lacks are skipped.
  void ResolveImageIndexes(const SGame& game);
  // Loads the frame pictures.
  void LoadImages(SGame& game) const;
  // Plays the animation's sound at level 10.
  void PlaySound(SGame& game) const;
  // The width of the first frame's picture (its loaded image's, else its stored header's); 0 without
  // a first frame.
  uint16_t GetFirstImageSize(const SGame& game) const;
  // A frame play shows that the animation lacks: the one it rests on, or the first of its second
  // sequence; empty when both are among its frames. The game's open and the world tool both ask it.
  std::string FrameFault() const;

  // The second sequence's first frame when there is none.
  static constexpr uint8_t kNoSecondSequence = 255;

  uint8_t kind = 0;
  const char* text3 = nullptr;
  uint16_t numbers[2] = {0, 0};
  uint8_t restFrame = 0;  // the frame shown at rest
  uint8_t furtherBytes[2] = {0, 0};
  uint8_t placeA = 0;  // placement offsets the first-person view takes from 96
  uint8_t placeB = 0;
  const char* variantName = nullptr;
  const char* soundName = nullptr;
  StringList imageNames{false};
  std::vector<int32_t> imageIndexes;
};
