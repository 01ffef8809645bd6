/*
 * Holds a world database as raw bytes and edits it for tests. Lookups go through Table, which
 * parses the current bytes anew each time, so no stored table can go stale after an edit. An edit
 * takes a copy of a record, changes it and hands it to SetRecord, which fits it in and shifts the
 * records behind it. For dungeon levels the record is first split into cells and joined again
 * afterwards. InstallIn writes the result out as a file.
 */
#include "support/WorldImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Core/PdbFile.h"
#include "Core/PdbHeader.h"
#include "Core/SFileStore.h"
#include "Game/SDungeonMap.h"
#include "support/SampleGame.h"

namespace OrvaneTest {

// A file that is missing or empty marks the test as failed, but the call still returns an image,
// with no bytes.
WorldImage WorldImage::Sample(const std::string& file) {
  std::ifstream in(SampleDataFolder() + "/pdbs/" + file, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_FALSE(bytes.empty()) << file;
  return WorldImage(std::move(bytes));
}

std::vector<WorldImage::Place> WorldImage::Table() const {
  SFileStore store(nullptr, "/nonexistent");
  PdbFile file(nullptr, &store);
  std::vector<Place> places;
  EXPECT_TRUE(file.TryOpenBytes("world", bytes_, nullptr));
  const auto& table = file.GetRecordTable();
  // Besides id, offset and size, each place notes where its own table entry lies, 8 bytes apart
  // after the header, so that SetRecord can patch it: the third entry is at the header size plus
  // 16.
  for (size_t i = 0; i < table.size(); ++i)
    places.push_back({table[i].id, table[i].offset, table[i].size, PdbHeader::kSize + 8 * i});
  return places;
}

WorldImage::Place WorldImage::PlaceOf(uint16_t id) const {
  for (const Place& place : Table())
    if (place.id == id) return place;
  // The failure does not stop the test; the caller goes on with an empty place.
  ADD_FAILURE() << "no record " << id;
  return {};
}

std::vector<uint8_t> WorldImage::Record(uint16_t id) const {
  const Place place = PlaceOf(id);
  return std::vector<uint8_t>(bytes_.begin() + place.offset, bytes_.begin() + place.offset + place.size);
}

void WorldImage::SetRecord(uint16_t id, const std::vector<uint8_t>& record) {
  // The table has to be read before the bytes change, while its offsets still match them.
  const std::vector<Place> table = Table();
  const Place place = PlaceOf(id);
  // Signed, as a record may shrink: going from 100 bytes to 90 gives -10, and a record at offset
  // 500 moves to 490.
  const int64_t moved = int64_t(record.size()) - int64_t(place.size);
  bytes_.erase(bytes_.begin() + place.offset, bytes_.begin() + place.offset + place.size);
  bytes_.insert(bytes_.begin() + place.offset, record.begin(), record.end());
  // Big-endian offsets in the record table.
  for (const Place& other : table) {
    // The changed record and those before it stay where they are.
    if (other.offset <= place.offset) continue;
    const uint32_t offset = uint32_t(int64_t(other.offset) + moved);
    uint8_t* at = bytes_.data() + other.entry;
    at[0] = uint8_t(offset >> 24);
    at[1] = uint8_t(offset >> 16);
    at[2] = uint8_t(offset >> 8);
    at[3] = uint8_t(offset);
  }
}

// Finds the first occurrence in the whole image and answers the record's id with the position
// inside that record: text at byte 1010, in a record at offset 1000, gives 10. Id 0 means not
// found, with the failure already reported.
std::pair<uint16_t, size_t> WorldImage::Locate(const std::string& text) const {
  const auto found = std::search(bytes_.begin(), bytes_.end(), text.begin(), text.end());
  if (found == bytes_.end()) {
    ADD_FAILURE() << "no record holds \"" << text << "\"";
    return {0, 0};
  }
  const uint32_t at = uint32_t(found - bytes_.begin());
  for (const Place& place : Table())
    if (at >= place.offset && at < place.offset + place.size) return {place.id, at - place.offset};
  ADD_FAILURE() << "\"" << text << "\" lies outside every record";
  return {0, 0};
}

// Changes the first occurrence only. The new text may be longer or shorter, since SetRecord moves
// what follows; a length stored elsewhere in the record is not adjusted.
void WorldImage::ReplaceText(const std::string& from, const std::string& to) {
  const auto [id, at] = Locate(from);
  if (id == 0) return;
  std::vector<uint8_t> record = Record(id);
  record.erase(record.begin() + at, record.begin() + at + from.size());
  record.insert(record.begin() + at, to.begin(), to.end());
  SetRecord(id, record);
}

namespace {

// Walks the cell streams as the game's current world version lays them out: 16-bit numbers aligned to
// 2, an entry byte after each centre and side object, the centre's extra byte, each stream ending
// aligned.
class CellWalker {
 public:
  // Keeps a reference, so the record must outlive the walker.
  CellWalker(const std::vector<uint8_t>& record, size_t at) : record_(record), at_(at) {}
  size_t at() const { return at_; }
  uint16_t Short() {
    // Rounds up to an even position: 5 becomes 6 and 6 stays. The number is then read low byte
    // first, unlike the offsets in the record table.
    at_ = (at_ + 1) / 2 * 2;
    const uint16_t value = uint16_t(Get(at_) | Get(at_ + 1) << 8);
    at_ += 2;
    return value;
  }
  void Byte() { ++at_; }
  void Entry(std::vector<size_t>& entryAt, size_t start) {
    // Noted relative to the cell's start, so the position still holds when the cell's bytes are
    // put elsewhere.
    entryAt.push_back(at_ - start);
    ++at_;
  }
  void End() { at_ = (at_ + 1) / 2 * 2; }

 private:
  uint8_t Get(size_t i) {
    // Past the end the test fails but the walk goes on with zeros, without reading outside the
    // record.
    EXPECT_LT(i, record_.size()) << "a cell past its record";
    return i < record_.size() ? record_[i] : 0;
  }
  const std::vector<uint8_t>& record_;
  size_t at_;
};

}  // namespace

// Splits the record into the bytes of each cell. Cells have no stored length, so the flags of each
// must be walked to find where the next one starts.
std::vector<WorldImage::CellBytes> WorldImage::DungeonCells(const std::vector<uint8_t>& record,
                                                            size_t count) {
  std::vector<CellBytes> cells;
  CellWalker walk(record, 1);  // after the tag
  for (size_t i = 0; i < count; ++i) {
    CellBytes cell;
    // Rounded as Short is about to do it: the first cell starts at 2, skipping the odd byte after
    // the tag.
    const size_t start = (walk.at() + 1) / 2 * 2;
    const uint16_t flags = walk.Short();
    if (flags != 0) {
      if (flags & 0x0001) {
        walk.Short();
        if (flags & 0x1000) walk.Short();
        walk.Short();
      }
      if (flags & 0x0002) {
        walk.Short();
        if (flags & 0x2000) walk.Short();
        walk.Short();
      }
      if (flags & 0x0004) {
        walk.Short();
        if (flags & 0x4000) walk.Short();
        walk.Entry(cell.entryAt, start);
        walk.Byte();
      }
      if (flags & 0x0008) {
        walk.Short();
        walk.Short();
      }
      // With flags 0x0011 the flags take 2 bytes, the first part 4 and this side 4, so its entry
      // byte is at 10; End then rounds 11 up to 12.
      for (int side = 0; side < 4; ++side) {
        if (!(flags & (0x0010 << side))) continue;
        walk.Short();
        walk.Short();
        walk.Entry(cell.entryAt, start);
      }
      for (int side = 0; side < 4; ++side) {
        if (!(flags & (0x0100 << side))) continue;
        walk.Short();
        walk.Short();
      }
      walk.End();
    }
    // The top bit announces a second layer with flags of its own. A layer value of 0 adds just its
    // two bytes.
    if (flags & 0x8000) {
      const uint16_t layer = walk.Short();
      if (layer != 0) {
        if (layer & 0x0001) {
          walk.Short();
          if (layer & 0x1000) walk.Short();
        }
        if (layer & 0x0004) {
          walk.Short();
          if (layer & 0x4000) walk.Short();
          // No extra byte follows the centre's entry in this layer.
          walk.Entry(cell.entryAt, start);
        }
        if (layer & 0x0008) {
          walk.Short();
          // Within the layer's flags the top bit means one more number for this part, not another
          // layer.
          if (layer & 0x8000) walk.Short();
        }
        for (int side = 0; side < 4; ++side) {
          if (layer & (0x0010 << side)) {
            walk.Short();
            walk.Short();
            walk.Entry(cell.entryAt, start);
          }
          if (layer & (0x0100 << side)) {
            walk.Short();
            walk.Short();
          }
        }
        walk.End();
      }
    }
    // The end is held to the record's size, in case the walk ran past it.
    cell.bytes.assign(record.begin() + std::ptrdiff_t(start),
                      record.begin() + std::ptrdiff_t(std::min(walk.at(), record.size())));
    cells.push_back(std::move(cell));
  }
  return cells;
}

std::vector<uint8_t> WorldImage::DungeonCellRecord(const std::vector<CellBytes>& cells) {
  // The zero after the tag brings the first cell to position 2, where DungeonCells looks for it.
  std::vector<uint8_t> record = {'H', 0};
  // Each cell's bytes start and end aligned to 2, so they keep their layout wherever they go.
  for (const CellBytes& cell : cells) record.insert(record.end(), cell.bytes.begin(), cell.bytes.end());
  return record;
}

void WorldImage::InstallIn(const std::string& documentsFolder, const std::string& file) const {
  const std::filesystem::path path = std::filesystem::path(documentsFolder) / "Orvane/pdbs" / file;
  std::filesystem::create_directories(path.parent_path());
  // An existing file of that name is replaced.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes_.data()), std::streamsize(bytes_.size()));
}

// Gives one cell of a level the full contents of another. Cells differ in length, so the record is
// rebuilt from all its cells instead of being overwritten in place.
void WorldImage::CellAsAnother(const SDungeonMap& level, std::pair<int, int> at, std::pair<int, int> like) {
  std::vector<CellBytes> cells = DungeonCells(Record(level.recordBase), size_t(level.areaW) * level.areaH);
  auto index = [&](std::pair<int, int> cell) {
    // Cells are stored row by row from the area's corner: with the corner at (10, 5) and a width
    // of 20, cell (12, 6) is number 22. Both cells must lie inside the area.
    return size_t(cell.second - level.areaY) * level.areaW + size_t(cell.first - level.areaX);
  };
  cells[index(at)] = cells[index(like)];
  SetRecord(level.recordBase, DungeonCellRecord(cells));
}

}  // namespace OrvaneTest
