#pragma once

#include "Objects/STypeTable.h"

class SSpellEffects : public STypeTable {};
