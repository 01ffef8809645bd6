#pragma once

#include "Script/SScriptValue.h"

// One operand on the interpreter's value stack.
struct SScriptStackItem {
  // The variable's value for an item pushed for a variable, which assignments change; null for a
  // temporary.
  SScriptValue* variable = nullptr;
  // For a variable, a copy of its value taken when it was pushed.
  SScriptValue value;
};
