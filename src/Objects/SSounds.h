#pragma once

#include "Objects/STypeTable.h"

class SSounds : public STypeTable {};
