#pragma once

#include "Objects/STypeTable.h"

class SNpcTypes : public STypeTable {};
