#pragma once

#include "MapObjects/SMapObject.h"

// The kind-18 sign. Until its own rules land it behaves as the base object.
class SMapObjectKind18 : public SMapObject {};
