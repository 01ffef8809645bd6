#pragma once

#include "Objects/STypeTable.h"

class SInteriorPictures : public STypeTable {};
