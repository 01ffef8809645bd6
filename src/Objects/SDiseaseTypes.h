#pragma once

#include "Objects/SDiseaseType.h"
#include "Objects/STypeTable.h"

// The diseases of the loaded worlds (chunk 12).
class SDiseaseTypes : public STypeTableOf<SDiseaseType, 12> {};
