#pragma once

#include "Controls/SWindow.h"

// The enchanting dialog that puts new enchantments on one item; the enchant-item dialog holds it and
// opens it on the item the player picked.
class SDialogEnchant : public SWindow {
 public:
  SDialogEnchant();
  ~SDialogEnchant() override;
};
