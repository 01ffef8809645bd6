#pragma once

#include "MapObjects/SMapObject.h"

// The kind-39 and kind-43 floor objects. Until its own rules land it behaves as the base object.
class SMapObjectKind39 : public SMapObject {};
