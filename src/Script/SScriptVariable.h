#pragma once

#include <string>

#include "Script/SScriptValue.h"

// A script variable: created on first use, holding the empty text until assigned.
struct SScriptVariable {
  std::string name;  // compared byte for byte
  SScriptValue value = SScriptValue::FromText("");
};
