#pragma once

#include "Objects/STypeTable.h"

class SAttributes : public STypeTable {
 public:
  // Keeps the game object; the compiled-in rows are added with the table's own rules.
  void Init(SGame* owner);
};
