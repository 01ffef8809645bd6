#pragma once

#include "MapObjects/SMapObject.h"

// The floor trap (kind 42). Until its own rules land it behaves as the base object.
class SMapObjectTrap : public SMapObject {};
