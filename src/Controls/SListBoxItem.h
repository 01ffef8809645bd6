#pragma once

#include <cstdint>
#include <string>

// One row of a list box.
struct SListBoxItem {
  std::string text;    // shown
  std::string key;     // for the owner
  int32_t value = 0;   // for the owner
  int8_t icon = 0;     // index into the list's side-column pictures
  std::string detail;  // shown in the side column when the list has no side-column pictures
  uint8_t marked = 0;  // the marked colour in the alternative colour scheme
};
