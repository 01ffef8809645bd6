#pragma once

#include <cstdint>

#include "Controls/SWindow.h"

class SSpell;
class SItemEntry;

// The choice of a spell, scroll or staff to cast, by tab. Its controls come with its own work; the
// exploration state already holds it.
class SDialogSpellbook : public SWindow {
 public:
  // Fills the list of the current tab.
  void Fill();
  // The spell of the chosen row on a spell tab, or null.
  const SSpell* GetChosenSpell() const { return chosenSpell; }
  // The scroll or staff of the chosen row on tabs 7 and 8, or null.
  SItemEntry* GetChosenItem() const { return chosenItem; }
  int32_t tab = 0;
  const SSpell* chosenSpell = nullptr;
  SItemEntry* chosenItem = nullptr;
};
