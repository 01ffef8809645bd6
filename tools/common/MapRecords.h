#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/SMapBounds.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Objects/SItemList.h"

class SArchive;
class SDungeonWorld;

namespace OrvaneTools {

// What a dungeon map's records hold: the stored area's cells row by row (with local numbers when
// written, table indexes when read), its entries, monsters and item piles.
struct MapContents {
  SMapBounds area;
  std::vector<SMapCell> cells;
  std::vector<uint16_t> cellFlags;  // written: each cell's flag word (0x8000 for a layer)
  std::vector<SMapCellLayer> layers;
  std::vector<uint16_t> layerFlags;
  uint8_t nextEntryId = 1;
  std::vector<std::unique_ptr<SMapEntry>> entries;
  uint8_t nextMonsterId = 1;
  std::vector<std::unique_ptr<SMonster>> monsters;
  uint8_t nextPileId = 1;
  std::vector<std::unique_ptr<SItemList>> piles;
};

// The records of a map's block either way, each element by the game's own form; reading checks every
// count against the record and ends a damaged record in the fatal report.
namespace MapRecords {

constexpr uint8_t kCellsTag = 'H';
constexpr uint8_t kEntriesTag = 'I';

// B+0 of a dungeon: tag 'H' and a cell stream (and a layer stream after bit 0x8000) per cell.
void SerializeCells(SArchive& archive, MapContents& map, const SDungeonWorld& world, int version);
// A surface tile's B+0 (the cell streams without a tag, each at an even offset) and B+1 (two unread
// bytes, then each cell's u16 offset into B+0, row by row); written only.
void WriteSurfaceCells(SArchive& cells, SArchive& offsets, MapContents& map, int version);
// B+2: a 32-bit count, nextMonsterId and the monsters.
void SerializeMonsters(SArchive& archive, MapContents& map, const SDungeonWorld& world, int version);
// B+3: tag 'I', nextEntryId, a u16 count and the entries.
void SerializeEntries(SArchive& archive, MapContents& map, int version);
// B+4: a u16 count, nextPileId and the piles.
void SerializePiles(SArchive& archive, MapContents& map, int version);
// A local index table record: the tag ('C', 'D', 'E' or 'F'), a u16 count and the names.
std::vector<uint8_t> LocalTable(uint8_t tag, const std::vector<std::string>& names);

}  // namespace MapRecords
}  // namespace OrvaneTools
