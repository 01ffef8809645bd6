/*
 * Looks up a key binding's table entry by its position on screen, in the preferences record or in
 * config.ini. The table itself lies in screen order, so OnScreen indexes it directly, while
 * InRecord and InIni go through pointer arrays sorted once, on first use, from the indexes stored
 * in each row. Drink a potion, for example, is row 9 on screen but number 13 in both other orders.
 */
#include "Core/KeyBindings.h"

#include <array>

namespace {

using P = Preferences;
using Entry = KeyBindings::Entry;

// In screen order: drink a potion comes right after cast a spell here, and only here.
constexpr Entry kScreen[KeyBindings::kCount] = {
    {&P::keyForward, "keyForward", "Move forward", 0, 0, 0},
    {&P::keyBack, "keyBack", "Move back", 1, 1, 1},
    {&P::keyLeft, "keyLeft", "Step left", 7, 2, 2},
    {&P::keyRight, "keyRight", "Step right", 8, 3, 3},
    {&P::keyTurnLeft, "keyTurnLeft", "Turn left", 2, 4, 4},
    {&P::keyTurnRight, "keyTurnRight", "Turn right", 3, 5, 5},
    {&P::keyUse, "keyUse", "Use", 4, 6, 6},
    {&P::keyHit, "keyHit", "Attack", 6, 7, 7},
    {&P::keyCast, "keyCast", "Cast a spell", 5, 8, 8},
    {&P::keyDrink, "keyDrink", "Drink a potion", 13, 13, 9},
    {&P::keyInventory, "keyInventory", "Inventory", 9, 9, 10},
    {&P::keyCharacter, "keyCharacter", "Character", 10, 10, 11},
    {&P::keyQuests, "keyQuests", "Quest list", 11, 11, 12},
    {&P::keySpells, "keySpells", "Spells", 12, 12, 13},
    {&P::keyMap, "keyMap", "Map", 14, 14, 14},
    {&P::keyCancel, "keyCancel", "Cancel", 15, 15, 15},
    {&P::keyQuickSave, "keyQuickSave", "Save game", 16, 16, 16},
    {&P::keyQuickLoad, "keyQuickLoad", "Load game", 17, 17, 17},
    {&P::keySwitchWeapons, "keySwitchWeapons", "Switch weapons", 18, 18, 18},
    {&P::keyDropItem, "keyDropItem", "Drop an item", 19, 19, 19},
};

// Each of the two index columns must hold every number from 0 to 19 exactly once. A repeated
// number would overwrite one slot and leave another null, which InRecord or InIni would then
// dereference.
struct Orders {
  std::array<const Entry*, KeyBindings::kCount> record{};
  std::array<const Entry*, KeyBindings::kCount> ini{};
  Orders() {
    for (const Entry& entry : kScreen) {
      record[size_t(entry.recordIndex)] = &entry;
      ini[size_t(entry.iniIndex)] = &entry;
    }
  }
};

const Orders& GetOrders() {
  static const Orders orders;
  return orders;
}

// Out-of-range positions go to the nearest end instead of failing: -1 gives 0 and 20 gives 19.
size_t ClampedIndex(int32_t index) {
  return index < 0 ? 0 : index >= KeyBindings::kCount ? KeyBindings::kCount - 1 : size_t(index);
}

}  // namespace

const Entry& KeyBindings::OnScreen(int32_t index) {
  return kScreen[ClampedIndex(index)];
}

const Entry& KeyBindings::InRecord(int32_t index) {
  return *GetOrders().record[ClampedIndex(index)];
}

const Entry& KeyBindings::InIni(int32_t index) {
  return *GetOrders().ini[ClampedIndex(index)];
}
