#pragma once

#include "MapObjects/SMapObject.h"

// The kind-29 standing object. Until its own rules land it behaves as the base object.
class SMapObjectKind29 : public SMapObject {};
