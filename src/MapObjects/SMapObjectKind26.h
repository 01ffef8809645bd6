#pragma once

#include "MapObjects/SMapObject.h"

// The kind-26 standing object. Until its own rules land it behaves as the base object.
class SMapObjectKind26 : public SMapObject {};
