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
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

  SDialogRepairShop repairShop;
  SDialogTraining training;
  SDialogEnchantItem enchantItem;
  SDialogCardBet cardBet;
};
