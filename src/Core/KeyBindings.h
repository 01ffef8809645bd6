#pragma once

#include <cstdint>

#include "Core/Preferences.h"

// The 20 configurable key bindings. They are kept in three orders: the preferences record (which the
// main window searches when it maps a key), config.ini, and the options screen. One table holds all
// three indexes, so that no screen or file mixes them up.
class KeyBindings {
 public:
  static constexpr int32_t kCount = 20;

  struct Entry {
    Preferences::KeyBinding Preferences::*binding;
    const char* configKey;
    const char* actionName;  // as the options screen shows it
    int32_t recordIndex;
    int32_t iniIndex;
    int32_t screenIndex;
  };

  // Row i of the options screen.
  static const Entry& OnScreen(int32_t index);
  // The i-th binding of the preferences record.
  static const Entry& InRecord(int32_t index);
  // The i-th key binding that config.ini stores.
  static const Entry& InIni(int32_t index);
};
