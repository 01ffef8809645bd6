#pragma once

#include "Objects/SAbility.h"
#include "Objects/STypeTable.h"

// The abilities of the loaded worlds (chunk 10); races name theirs by key.
class SAbilities : public STypeTableOf<SAbility, 10> {};
