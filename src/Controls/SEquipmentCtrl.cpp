/*
 * Draws the worn items in fixed boxes over a figure and turns a press into a slot number.
 * InitSlotLayout must run first, because a box of width 0 takes no press. Draw and OnPointerDown
 * choose the layout by the same weapon set test, so the pictures and the press areas agree. A hit
 * returns the control's id and leaves the slot in clickedSlot.
 */
#include "Controls/SEquipmentCtrl.h"

#include "Display/Display.h"
#include "Game/SControlPictures.h"
#include "Game/SMediaStore.h"
#include "Game/SPlayer.h"
#include "Objects/SItemType.h"

namespace {

// The a pair is the box corner for layout 0 and the b pair for layout 1, both relative to the
// control.
struct SlotPlace {
  int slot;
  int32_t ax, ay, bx, by;
  SEquipmentCtrl::Rect background;  // width 0: the box itself
};

// Only slots 5 and 6 move between the layouts, for example slot 5 from x 294 to 304.
constexpr SlotPlace kEquipmentCtrlPlaces[] = {
    {1, 162, 15, 162, 15, {}},
    {2, 302, 137, 302, 137, {}},
    {3, 16, 15, 16, 15, {}},
    {4, 15, 137, 15, 137, {}},
    {5, 294, 303, 304, 303, {}},
    {6, 17, 303, 28, 303, {}},
    {7, 162, 155, 162, 155, {162, 169, 100, 69}},
    {8, 311, 419, 311, 419, {320, 428, 83, 83}},
    {9, 7, 419, 7, 419, {16, 428, 83, 83}},
    {10, 162, 260, 162, 260, {}},
    {11, 162, 412, 162, 412, {}},
    {13, 303, 15, 303, 15, {}},
};

}  // namespace

void SEquipmentCtrl::InitSlotLayout() {
  for (auto& layout : boxes)
    for (Rect& r : layout) r = {};
  for (auto& layout : backgrounds)
    for (Rect& r : layout) r = {};
  for (const SlotPlace& place : kEquipmentCtrlPlaces) {
    boxes[0][place.slot] = {place.ax, place.ay, kBoxSize, kBoxSize};
    boxes[1][place.slot] = {place.bx, place.by, kBoxSize, kBoxSize};
    // A place without its own background takes the box of the same layout, so it follows slots 5
    // and 6 when they move.
    for (int layout = 0; layout < 2; ++layout)
      backgrounds[layout][place.slot] =
          place.background.w != 0 ? place.background : boxes[layout][place.slot];
  }
  clickedSlot = 0;
}

int32_t SEquipmentCtrl::OnPointerDown(int32_t px, int32_t py) {
  const int layout = game != nullptr && Context().Player().activeWeaponSet != 0 ? 1 : 0;
  for (int slot = 1; slot < kSlots; ++slot) {
    if (slot == kQuiverSlot) continue;
    const Rect& box = boxes[layout][slot];
    if (box.w == 0) continue;
    if (px >= x + box.x && px < x + box.x + kBoxSize && py >= y + box.y && py < y + box.y + kBoxSize) {
      clickedSlot = slot;
      return id;
    }
  }
  // A miss keeps the earlier clickedSlot, so that field tells about this press only when the id
  // was returned.
  return 0;
}

void SEquipmentCtrl::Draw() {
  if (display == nullptr || game == nullptr) return;
  const SGameContext context = Context();
  const SPlayer& player = context.Player();
  const SControlPictures& pictures = context.Pictures();
  const int layout = player.activeWeaponSet != 0 ? 1 : 0;
  if (layout == 0) {
    if (pictures.playerEquipPicture != nullptr) display->Draw(pictures.playerEquipPicture, x, y);
  } else if (pictures.playerEquip2Picture != nullptr) {
    display->DrawImage(x, y, pictures.playerEquip2Picture, false);
  }
  SMediaStore& media = context.Media();
  for (int slot = 1; slot < kSlots; ++slot) {
    if (slot == kQuiverSlot) continue;
    const bool hand = slot == 5 || slot == 6;
    // Only the hand slots are read from set B; the other slots come from the common equipment in
    // both layouts.
    const SItemEntry* item = layout == 1 && hand ? player.equipmentSetB[slot] : player.equipment[slot];
    if (item == nullptr || item->type == nullptr) continue;
    SMediaObject* picture = context.FindItemPicture(item->type->className);
    if (picture == nullptr) continue;
    const SMediaVariant* variant =
        item->type->iconVariantName != nullptr ? media.FindVariant(item->type->iconVariantName) : nullptr;
    const Rect& bg = backgrounds[layout][slot];
    const Rect& box = boxes[layout][slot];
    // The black fill covers the figure picture under the item. Slots skipped above get no fill, so
    // the figure stays visible there.
    display->FillRect(0xFF000000, x + bg.x, y + bg.y, bg.w, bg.h);
    display->DrawScaledColourised(picture, variant, x + box.x, y + box.y, kBoxSize, kBoxSize);
  }
}
