// The marks drawn over hurt monsters: a hit's blood, a poison tick's green blood.
#include <algorithm>
#include <cstring>
#include <new>

#include "Core/View/ViewMonster.h"
#include "Game/SRawBitmap.h"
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
    // Without its pictures the mark shows one of the view's special pictures.
    display->effectAnimation = nullptr;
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

void SStateGame::PaintSpecialPictures() {
  // A splash of 32 x 32 indexes: a drop in the middle with four spatters, lit from the top left.
  // Index 0 is the transparent key, then a dark, a middle and a light colour.
  constexpr uint16_t kSize = 32;
  constexpr uint16_t kColours[2][4] = {{0xFFFF, 0x5800, 0xA8A2, 0xE1E4}, {0xFFFF, 0x02A0, 0x2D04, 0x6F4A}};
  struct Drop {
    float x, y, r;
  };
  static constexpr Drop kDrops[] = {{16, 17, 8.5f}, {6, 8, 2.5f}, {26, 9, 3}, {25, 26, 2.5f}, {7, 25, 2}};
  const size_t pixels = size_t(kSize) * kSize;
  SRawBitmap* painted[2] = {};
  for (int k = 0; k < 2; ++k) {
    std::vector<uint16_t>& data = specialPictures[k];
    data.assign((sizeof(SRawBitmap) + pixels) / 2 + 4, 0);
    SRawBitmap* picture = painted[k] = new (data.data()) SRawBitmap{0, 0, kSize, kSize, 0};
    uint8_t* index = reinterpret_cast<uint8_t*>(data.data()) + sizeof(SRawBitmap);
    for (uint16_t y = 0; y < kSize; ++y) {
      for (uint16_t x = 0; x < kSize; ++x) {
        uint8_t value = 0;
        for (const Drop& d : kDrops) {
          const float dx = float(x) + 0.5f - d.x, dy = float(y) + 0.5f - d.y;
          const float r2 = d.r * d.r, d2 = dx * dx + dy * dy;
          if (d2 > r2) continue;
          // The side towards the light is brighter.
          value = dx + dy < -d.r * 0.6f ? 3 : (d2 > r2 * 0.55f ? 1 : 2);
        }
        index[size_t(y) * kSize + x] = value;
      }
    }
    std::memcpy(const_cast<uint16_t*>(picture->GetPalette()), kColours[k], sizeof kColours[k]);
  }
  dungeonView.polygonPicture = painted[0];
  dungeonView.effectPicture = painted[1];
}
