#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"

class SMediaObject;
class SMediaVariant;

// A portrait of a person, creature or face on a coloured square, with an optional overlay frame
// played over it. Fires by the touch-action rule while no overlay is set.
class SPortraitCtrl : public SCtrl {
 public:
  // The size a picture larger than the control is shrunk to.
  static constexpr int32_t kShrunkSize = 40;

  SPortraitCtrl() { inputMask = kInputPointer; }

  // A face of the face table, else the portrait of a monster look; nothing found keeps the picture.
  void SetByName(const char* name, uint32_t abgrColour);
  // SetByName on a bare square: a name that finds nothing shows no picture instead of the one shown
  // before, which may belong to a game unloaded since. Screens showing a portrait from the world use it.
  void ShowByName(const char* name, uint32_t abgrColour);
  // A person's portrait on black, looked up anew: the picture its portrait name finds, or, when it has
  // no name, the portrait the script engine gives for the conversation partner.
  void ShowPerson(const char* portraitName);
  // The media-store picture of that name; null when the store has none.
  void SetMediaPicture(const char* pictureName, uint32_t abgrColour);
  // A given picture on black.
  void SetPicture(SMediaObject* shown);
  // The media store's picture and variant of those indexes (variant 0 and 0xFFFF: none).
  void SetOverlay(uint32_t pictureIndex, uint32_t variantIndex);

  int32_t OnPointerDown(int32_t px, int32_t py) override;
  int32_t OnPointerUp(int32_t px, int32_t py) override;
  void Draw() override;

  SMediaObject* picture = nullptr;
  int32_t pictureWidth = 0;
  int32_t pictureHeight = 0;
  uint32_t colour = 0;  // 0xAABBGGRR, drawn opaque through 5-6-5 bits
  SMediaObject* overlay = nullptr;
  SMediaVariant* overlayVariant = nullptr;
  int32_t overlayKeyed = 0;

 private:
  // Loads a picture and shows it; null keeps the one shown.
  void TakePicture(SMediaObject* found);
};
