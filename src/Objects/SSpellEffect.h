#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Objects/SNamedRecord.h"
#include "Objects/StringList.h"

class SArchive;
class SGame;

// A visual spell effect: the frame pictures the first-person view plays for a cast, a missile or
// bleeding.
class SSpellEffect : public SNamedRecord {
 public:
  static constexpr uint8_t kTag = '1';
  // Worlds from 26 to 108 carry one more text, which nothing reads.
  static constexpr int kFirstExtraTextVersion = 26;
  static constexpr int kLastExtraTextVersion = 108;

  // The world form in both directions: tag, name, the byte, the gated text, the frame names and the
  // media-variant names.
  void Serialize(SArchive& archive, int version);
  // Rebuilds the frame indexes from the frame names; a name the media store lacks is fatal.
  void ResolveImageIndexes(const SGame& game);
  // Loads the frame pictures into their slots and the media variants.
  void LoadImages(SGame& game);
  // A frame play shows that the effect lacks: its first, or its second where its byte starts it there;
  // empty when it has both. The game's open and the world tool both ask it.
  std::string FrameFault() const;

  // The byte that starts the shown sequence on the second frame.
  static constexpr uint8_t kStartsOnSecondFrame = 2;

  uint8_t byteA = 1;
  StringList imageNames{false};
  std::vector<uint32_t> imageIndexes;
};
