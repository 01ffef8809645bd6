#pragma once

#include "MapObjects/SMapObject.h"

// The hidden wall switch (kind 28). Until its own rules land it behaves as the base object.
class SMapObjectSecretSwitch : public SMapObject {};
