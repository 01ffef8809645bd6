#pragma once

#include <cstdint>
#include <map>
#include <string>

// A note of the player's on one cell of a map.
struct SMapNote {
  int32_t x = 0;
  int32_t y = 0;
  std::string text;
};

// The notes of one map by cell key y x 10,000 + x: one note per cell.
using MapNoteTable = std::map<int32_t, SMapNote>;
