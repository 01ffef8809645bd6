#pragma once

#include <cstdint>

#include "Controls/SWindow.h"

class SItemEntry;

// The choice of a potion to drink, by tab. Its controls come with its own work; the exploration state already
// holds it.
class SDialogPotion : public SWindow {
 public:
  // Fills the potion list of the current tab.
  void Fill();
  // The inventory entry of the chosen row, or null.
  SItemEntry* GetChosenItem() const { return chosenItem; }
  int32_t tab = 0;
  SItemEntry* chosenItem = nullptr;
};
