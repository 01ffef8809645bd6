#pragma once

#include <cstdint>

#include "Controls/SState.h"
#include "Dialogs/SDialogCardBet.h"
#include "Dialogs/SDialogEnchantItem.h"
#include "Dialogs/SDialogRepairShop.h"
#include "Dialogs/SDialogTraining.h"

// The interior of a shop or inn (state code 3).
class SStateDialogInterior : public SState {
 public:
  SStateDialogInterior();
  ~SStateDialogInterior() override;

  SDialogRepairShop repairShop;
  SDialogTraining training;
  SDialogEnchantItem enchantItem;
  SDialogCardBet cardBet;
};
