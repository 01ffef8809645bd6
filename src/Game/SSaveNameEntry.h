#pragma once

#include <cstdint>

#include "Core/SNameCopy.h"

// One name of a save's name dictionaries: the name, the record of that name (null when none has
// it) and its index in the dictionary.
struct SSaveNameEntry {
  SNameCopy name;
  const void* record = nullptr;
  uint16_t index = 0;
};
