/*
 * Draws one picture on a coloured square. The picture setters differ in what a failed lookup
 * leaves behind: SetByName keeps the old picture, while the others end with none. All of them drop
 * the overlay, so SetOverlay has to come after them. Draw uses the picture size they stored to
 * choose between filling the control and shrinking.
 */
#include "Controls/SPortraitCtrl.h"

#include "Controls/Rgb565.h"
#include "Display/Display.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Objects/SFace.h"
#include "Objects/SMonsterAppearance.h"

namespace {
constexpr uint32_t kPortraitCtrlBlack = 0xFF000000u;
}

void SPortraitCtrl::TakePicture(SMediaObject* found) {
  if (found == nullptr) return;
  found->Load();
  picture = found;
  pictureWidth = found->GetWidth();
  pictureHeight = found->GetHeight();
}

void SPortraitCtrl::SetByName(const char* name, uint32_t abgrColour) {
  const char* pictureName = nullptr;
  // The face table is asked first, so a name found in both gives the face.
  if (const SFace* face = Context().FindFace(name)) {
    pictureName = face->name;
  } else if (const SMonsterAppearance* look = Context().FindMonsterAppearance(name)) {
    pictureName = look->GetPortraitName();
  }
  if (pictureName != nullptr) TakePicture(Context().Media().FindImage(pictureName));
  colour = abgrColour;
  overlay = nullptr;
  overlayVariant = nullptr;
}

void SPortraitCtrl::ShowByName(const char* name, uint32_t abgrColour) {
  // SetByName leaves the picture alone on a miss, so the old one has to go first.
  SetPicture(nullptr);
  SetByName(name, abgrColour);
}

void SPortraitCtrl::ShowPerson(const char* portraitName) {
  if (portraitName != nullptr) {
    ShowByName(portraitName, kPortraitCtrlBlack);
    return;
  }
  const SEngineManager* engine = Context().EngineManager();
  SetMediaPicture(engine != nullptr ? engine->GetPartnerPortrait() : nullptr, kPortraitCtrlBlack);
}

void SPortraitCtrl::SetMediaPicture(const char* pictureName, uint32_t abgrColour) {
  // Cleared first because TakePicture returns without a change on null.
  picture = nullptr;
  pictureWidth = pictureHeight = 0;
  TakePicture(Context().Media().FindImage(pictureName));
  colour = abgrColour;
  overlay = nullptr;
  overlayVariant = nullptr;
}

void SPortraitCtrl::SetPicture(SMediaObject* shown) {
  picture = shown;
  pictureWidth = shown != nullptr ? shown->GetWidth() : 0;
  pictureHeight = shown != nullptr ? shown->GetHeight() : 0;
  colour = kPortraitCtrlBlack;
  overlay = nullptr;
  overlayVariant = nullptr;
}

void SPortraitCtrl::SetOverlay(uint32_t pictureIndex, uint32_t variantIndex) {
  overlay = Context().Media().GetImage(pictureIndex);
  overlayVariant =
      variantIndex != 0 && variantIndex != 0xFFFF ? Context().Media().GetVariant(variantIndex) : nullptr;
  // This call puts overlayKeyed back to 0, so an owner that wants DrawKeyed sets it afterwards.
  overlayKeyed = 0;
}

int32_t SPortraitCtrl::OnPointerDown(int32_t px, int32_t py) {
  return overlay == nullptr ? FireOnTouchDown(px, py) : 0;
}

int32_t SPortraitCtrl::OnPointerUp(int32_t px, int32_t py) {
  return overlay == nullptr ? FireOnRelease(px, py) : 0;
}

void SPortraitCtrl::Draw() {
  display->FillRect565(Rgb565::FromAbgr(colour), x, y, width, height);
  if (picture == nullptr) return;
  // A picture that fits is stretched without keeping its proportions: 30 by 40 in a 40 by 40
  // control is drawn 40 by 40. Being larger in one direction is enough for the shrunk branch.
  if (pictureWidth <= width && pictureHeight <= height) {
    if (pictureWidth == width && pictureHeight == height)
      display->Draw(picture, x, y);
    else
      display->DrawScaled(picture, x, y, width, height);
    if (overlay == nullptr) return;
    if (overlayKeyed != 0)
      display->DrawKeyed(overlay, x, y);
    else
      display->DrawColourised(overlay, overlayVariant, x, y);
    return;
  }
  display->DrawScaledColourised(picture, nullptr, x, y, kShrunkSize, kShrunkSize);
  if (overlay == nullptr) return;
  // The unkeyed overlay is cut to the control's size around the picture's middle: a 100 wide
  // picture in a 60 wide control gives an offset of (100 - 60) / 2 = 20.
  if (overlayKeyed != 0)
    display->DrawKeyed(overlay, x, y);
  else
    display->DrawRegionColourised(overlay, overlayVariant, x, y, (pictureWidth - width) / 2,
                                  (pictureHeight - height) / 2, width, height);
}
