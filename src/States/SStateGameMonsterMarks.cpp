// The marks drawn over hurt monsters: a hit's blood, a poison tick's green blood.
#include <algorithm>

#include "Core/View/ViewMonster.h"
#include "Objects/SSpellEffect.h"
#include "States/SStateGame.h"

void SStateGame::MarkMonsterSprite(uint16_t displaySlot, uint8_t markBits, int32_t sizePercent,
                                   const char* pictureName) {
  ViewMonster* display = GetMonsterDisplay(displaySlot);
  if (display == nullptr) return;
  display->flags = static_cast<uint16_t>(display->flags | markBits);
  display->effectSize = static_cast<uint16_t>(std::clamp(sizePercent, 0, 0xFFFF));
  display->effectFrame = 0;
  const SSpellEffect* effect = FindSpellEffect(pictureName);
  if (effect == nullptr || effect->imageIndexes.empty()) {
    // Without its pictures the mark shows nothing rather than another effect's picture.
    display->effectAnimation = nullptr;
    display->effectSize = 0;
    return;
  }
  // The view keeps a pointer to the frames: each name's table lives as long as the state and is
  // refreshed in place.
  MarkFrames& frames = markFrames[pictureName];
  frames.count = 0;
  for (uint32_t index : effect->imageIndexes) {
    if (frames.count == MarkFrames::kCapacity) break;
    frames.images[frames.count++] = index <= 0xFFFF ? static_cast<uint16_t>(index) : 0;
  }
  display->effectAnimation = frames.images;
}
