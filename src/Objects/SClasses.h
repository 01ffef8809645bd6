#pragma once

#include "Objects/SClass.h"
#include "Objects/STypeTable.h"

// The six character classes, numbered 1 to 6; compiled in only.
class SClasses : public STypeTable {
 public:
  static constexpr int kCount = 6;

  // Keeps the game object and fills the compiled-in rows.
  void Init(SGame* owner);
  // Null outside 1..6.
  SClass* GetClass(int number);
  // Fatal outside 1..6.
  SClass& Get(int number);

  SClass rows[kCount + 1];  // row 0 unused
};
