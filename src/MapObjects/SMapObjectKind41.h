#pragma once

#include "MapObjects/SMapObject.h"

// The kind-41 animated blocking object. Until its own rules land it behaves as the base object.
class SMapObjectKind41 : public SMapObject {};
