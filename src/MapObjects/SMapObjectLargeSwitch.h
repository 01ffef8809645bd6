#pragma once

#include "MapObjects/SMapObject.h"

// The wall lever (kind 16). Until its own rules land it behaves as the base object.
class SMapObjectLargeSwitch : public SMapObject {};
