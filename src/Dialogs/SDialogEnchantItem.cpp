#include "Dialogs/SDialogEnchantItem.h"

SDialogEnchantItem::SDialogEnchantItem() = default;

SDialogEnchantItem::~SDialogEnchantItem() = default;
