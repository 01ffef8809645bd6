#pragma once

#include "MapObjects/SMapObject.h"

// The kind-17 container object. Until its own rules land it behaves as the base object.
class SMapObjectKind17 : public SMapObject {};
