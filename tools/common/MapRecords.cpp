/*
 * Moves a map's contents between memory and archive records, the Serialize functions working both
 * ways by the archive's mode. Monsters, entries and piles go as a count, checked against a least
 * size per element, and then one by one through Elements. Cells carry no count: their number comes
 * from map.area, which must be set before either direction. WriteSurfaceCells and LocalTable only
 * write.
 */
#include "common/MapRecords.h"

#include "Core/SArchive.h"
#include "Game/SDungeonWorld.h"
#include "Objects/STypeTable.h"

namespace OrvaneTools::MapRecords {

namespace {

// A list's elements either way: reading makes new ones, each by the function.
template <class Element, class Function>
void Elements(SArchive& archive, std::vector<std::unique_ptr<Element>>& list, uint32_t count, Function each) {
  // Reading replaces the old list. No element is made once the archive has failed, so a count
  // refused by then does not fill the list. Writing does not use `count` here: the list itself
  // sets the number.
  if (!archive.IsWriting()) {
    list.clear();
    for (uint32_t i = 0; i < count && !archive.HasFailed(); ++i) list.push_back(std::make_unique<Element>());
  }
  for (auto& element : list) each(*element);
}

}  // namespace

void SerializeCells(SArchive& archive, MapContents& map, const SDungeonWorld& world, int version) {
  archive.SerializeTag(kCellsTag);
  const size_t count = size_t(map.area.width) * size_t(map.area.height);
  // A cell's flag word tells the reader whether a layer follows, so a layer is written straight
  // after its cell. The cells, the layers and both flag lists must hold width x height elements.
  if (archive.IsWriting()) {
    for (size_t i = 0; i < count; ++i) {
      map.cells[i].Write(archive, map.cellFlags[i], version);
      if (map.cellFlags[i] & SMapCell::kHasLayer) map.layers[i].Write(archive, map.layerFlags[i], version);
    }
    return;
  }
  map.cells.assign(count, SMapCell());
  map.layers.assign(count, SMapCellLayer());
  map.cellFlags.assign(count, 0);
  // Only the cells' flag words are kept on reading; layerFlags stays as it was.
  for (size_t i = 0; i < count; ++i) {
    map.cellFlags[i] = map.cells[i].Read(archive, world, version);
    if (map.cellFlags[i] & SMapCell::kHasLayer) map.layers[i].Read(archive, world, version);
  }
}

void WriteSurfaceCells(SArchive& cells, SArchive& offsets, MapContents& map, int version) {
  uint16_t unread = 0;
  offsets.SerializeShort(unread);
  const size_t count = size_t(map.area.width) * size_t(map.area.height);
  for (size_t i = 0; i < count; ++i) {
    // The padding comes before the offset is taken, so that the offset points at the cell itself:
    // after a first cell of 5 bytes the second starts at 6.
    cells.AlignTo(2);
    uint16_t offset = static_cast<uint16_t>(cells.GetSize());
    offsets.SerializeShort(offset);
    map.cells[i].Write(cells, map.cellFlags[i], version);
    if (map.cellFlags[i] & SMapCell::kHasLayer) map.layers[i].Write(cells, map.layerFlags[i], version);
  }
}

void SerializeMonsters(SArchive& archive, MapContents& map, const SDungeonWorld& world, int version) {
  uint32_t count = static_cast<uint32_t>(map.monsters.size());
  archive.SerializeUInt(count);
  archive.SerializeByte(map.nextMonsterId);
  // A type number and five bytes at the least.
  archive.CheckCount(count, 7);
  Elements(archive, map.monsters, count,
           [&](SMonster& monster) { monster.Serialize(archive, version, world, map.area); });
}

void SerializeEntries(SArchive& archive, MapContents& map, int version) {
  archive.SerializeTag(kEntriesTag);
  archive.SerializeByte(map.nextEntryId);
  // Three empty texts and four bytes at the least.
  const uint16_t count = STypeTable::SerializeCount(archive, int(map.entries.size()), 7);
  Elements(archive, map.entries, count,
           [&](SMapEntry& entry) { entry.Serialize(archive, version, map.area); });
}

void SerializePiles(SArchive& archive, MapContents& map, int version) {
  uint16_t count = static_cast<uint16_t>(map.piles.size());
  archive.SerializeShort(count);
  archive.SerializeByte(map.nextPileId);
  // A tag, four bytes and a count at the least.
  archive.CheckCount(count, 7);
  Elements(archive, map.piles, count, [&](SItemList& pile) { pile.Serialize(archive, version, map.area); });
}

std::vector<uint8_t> LocalTable(uint8_t tag, const std::vector<std::string>& names) {
  SArchive archive(nullptr);
  archive.BeginWrite();
  archive.SerializeTag(tag);
  uint16_t count = static_cast<uint16_t>(names.size());
  archive.SerializeShort(count);
  // Names go in list order without their numbers. LocalNames::Number counts from 1, so the first
  // name here is number 1.
  for (std::string name : names) archive.SerializeString(name);
  return {archive.GetBuffer(), archive.GetBuffer() + archive.GetSize()};
}

}  // namespace OrvaneTools::MapRecords
