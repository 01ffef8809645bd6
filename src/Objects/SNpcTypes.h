#pragma once

#include "Core/PointerArray.h"
#include "Objects/SNpcType.h"
#include "Objects/STypeTable.h"

// The world's NPC types. States that a conversation hands over to name a type by its place here.
class SNpcTypes : public STypeTable {
 public:
  void Clear() {
    records.DeleteNamedItems();
    STypeTable::Clear();
  }

  PointerArray<SNpcType> records;
};
