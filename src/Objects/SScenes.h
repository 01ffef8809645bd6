#pragma once

#include "Objects/STypeTable.h"

class SScenes : public STypeTable {};
