#pragma once

#include "Objects/STypeTable.h"

class SQuests : public STypeTable {};
