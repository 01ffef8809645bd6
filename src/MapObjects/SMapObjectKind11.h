#pragma once

#include "MapObjects/SMapObject.h"

// The kind-11 decoration, always a passage-flagged object. Until its own rules land it behaves as the base
// object.
class SMapObjectKind11 : public SMapObject {};
