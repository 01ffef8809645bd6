#pragma once

#include "MapObjects/SMapObject.h"

// The kind-38 blocking object. Until its own rules land it behaves as the base object.
class SMapObjectKind38 : public SMapObject {};
