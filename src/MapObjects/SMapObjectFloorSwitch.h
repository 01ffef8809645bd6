#pragma once

#include "MapObjects/SMapObject.h"

// The pressure plate (kind 31). Until its own rules land it behaves as the base object.
class SMapObjectFloorSwitch : public SMapObject {};
