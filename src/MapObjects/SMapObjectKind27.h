#pragma once

#include "MapObjects/SMapObject.h"

// The kind-27 corner pictures. Until its own rules land it behaves as the base object.
class SMapObjectKind27 : public SMapObject {};
