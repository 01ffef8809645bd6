#pragma once

#include "Objects/STypeTable.h"

class SSkies : public STypeTable {};
