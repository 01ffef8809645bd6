#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Core/PdbRecord.h"

// The summary of one save slot for the save and load screen; the thumbnail points into the kept
// header record, so it stays valid while the summary lives.
struct SSaveSlotInfo {
  uint32_t version = 0;
  int32_t slot = 0;
  std::string mapTitle;
  std::string timeText;
  std::string playerName;
  std::unique_ptr<PdbRecord> headerRecord;
  // RGB565, two little-endian bytes per pixel, row after row.
  const uint8_t* thumbnailPixels = nullptr;
  uint16_t thumbnailWidth = 0;
  uint16_t thumbnailHeight = 0;
  int32_t spare = 0;
};
