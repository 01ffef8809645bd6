#pragma once

#include "MapObjects/SMapObject.h"

// The animated floor object of kind 4. Until its own rules land it behaves as the base object.
class SMapObjectKind4 : public SMapObject {};
