#pragma once

#include "Objects/STypeTable.h"

class SDiseaseTypes : public STypeTable {};
