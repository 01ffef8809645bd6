#include "Dialogs/SDialogEnchantRechargeWand.h"

SDialogEnchantRechargeWand::SDialogEnchantRechargeWand() = default;

SDialogEnchantRechargeWand::~SDialogEnchantRechargeWand() = default;
