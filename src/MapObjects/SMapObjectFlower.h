#pragma once

#include "MapObjects/SMapObject.h"

// A plant that can be harvested (kind 13). Until its own rules land it behaves as the base object.
class SMapObjectFlower : public SMapObject {};
