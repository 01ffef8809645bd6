#pragma once

#include "Objects/STypeTable.h"

class SAbilities : public STypeTable {};
