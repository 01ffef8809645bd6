#pragma once

#include <cstdint>
#include <memory>

#include "Core/PdbRecord.h"

class PdbFile;

// The built-in bitmap font: the glyph strip of the game database and each byte's columns in it. Text
// is measured with it while no engine font is loaded.
class SBitmapFont {
 public:
  static constexpr uint16_t kRecordId = 3014;

  // Positions and widths from the built-in table.
  SBitmapFont();

  // Width of a text: each byte adds its width and one column between glyphs.
  int32_t MeasureWidth(const char* text, size_t length) const;

  std::unique_ptr<PdbRecord> record;  // the glyph strip
  uint16_t recordId = kRecordId;
  PdbFile* database = nullptr;
  uint16_t positions[256];  // first column of each byte's glyph
  uint8_t widths[256];
  uint8_t lineHeight = 26;
};
