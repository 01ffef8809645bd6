// Standing decorations: which of them block passage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapObjects/MapObjectsGame.h"

namespace {

using Furnishings = OrvaneTest::MapObjectsGame;

TEST_F(Furnishings, StandingObjectsBlockWithTheFlagWhileVisible) {
  struct Row {
    int kind;
    bool flagged;
    int entryFlags;  // -1: no entry
    bool blocks;
  };
  std::vector<Row> rows;
  for (int kind : {7, 8, 26, 38, 41}) {
    rows.push_back({kind, true, -1, true});
    rows.push_back({kind, true, 0x01, true});
    rows.push_back({kind, true, 0x03, true});
    rows.push_back({kind, true, 0x00, false});
    rows.push_back({kind, false, -1, false});
    rows.push_back({kind, false, 0x01, false});
  }
  int n = 0;
  for (const Row& row : rows) {
    std::vector<const char*> pictures(static_cast<size_t>(SMapObjects::MinimumImageNames(row.kind)), nullptr);
    SMapObject& object = AddObject(row.kind, ("stand" + std::to_string(n++)).c_str(), pictures);
    object.flags = row.flagged ? SMapObject::kFlagBlocks : 0;
    SMapEntry entry;
    entry.flags = static_cast<uint8_t>(row.entryFlags < 0 ? 0 : row.entryFlags);
    EXPECT_EQ(object.IsBlocking(row.entryFlags < 0 ? nullptr : &entry), row.blocks)
        << "kind " << row.kind << " flagged " << row.flagged << " flags " << row.entryFlags;
  }
}

}  // namespace
