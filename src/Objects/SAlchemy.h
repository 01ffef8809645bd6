#pragma once

#include "Objects/STypeTable.h"

class SAlchemy : public STypeTable {};
