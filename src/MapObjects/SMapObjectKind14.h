#pragma once

#include "MapObjects/SMapObject.h"

// The kind-14 container object. Until its own rules land it behaves as the base object.
class SMapObjectKind14 : public SMapObject {};
