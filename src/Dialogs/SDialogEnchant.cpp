#include "Dialogs/SDialogEnchant.h"

SDialogEnchant::SDialogEnchant() = default;

SDialogEnchant::~SDialogEnchant() = default;
