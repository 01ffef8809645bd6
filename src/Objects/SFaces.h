#pragma once

#include "Objects/STypeTable.h"

class SFaces : public STypeTable {};
