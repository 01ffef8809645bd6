#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Objects/STypeTable.h"

class SArchive;

// The script globals that the loaded worlds declare, with their current values.
class SScriptGlobals : public STypeTable {
 public:
  static constexpr uint8_t kSaveTag = 16;

  struct Global {
    std::string name;
    bool isText = false;
    std::string text;
    int32_t value = 0;
  };

  void Clear() { globals.clear(); }
  // The first global of that name, or null.
  Global* Find(const std::string& name);

  // Record 3002 of a save: every global in table order with its value in its current kind; on
  // reading, values go to the first global of their name and unknown names are dropped.
  void SaveValues(SArchive& archive);
  void LoadValues(SArchive& archive);

  std::vector<Global> globals;
};
