#pragma once

#include "MapObjects/SMapObject.h"

// A person standing in a cell (kind 12). Until its own rules land it behaves as the base object.
class SMapObjectPerson : public SMapObject {};
