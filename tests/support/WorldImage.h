#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class SDungeonMap;

namespace OrvaneTest {

// A world database as bytes, changed record by record as a later version of the world may differ
// from the one a save was made with.
class WorldImage {
 public:
  // The sample data's "pdbs/<file>".
  static WorldImage Sample(const std::string& file);
  explicit WorldImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // A record's bytes, up to the next record's start.
  std::vector<uint8_t> Record(uint16_t id) const;
  // The record given other bytes; the records after it move.
  void SetRecord(uint16_t id, const std::vector<uint8_t>& record);
  // The first record that holds the bytes of `text`, and where in it they start; fails the test
  // when none does.
  std::pair<uint16_t, size_t> Locate(const std::string& text) const;
  // The first `from` of the image put as `to` (of any length) into the record that holds it.
  void ReplaceText(const std::string& from, const std::string& to);
  // Writes the image as "<documents>/Orvane/pdbs/<file>", where the game finds it before the
  // sample's own.
  void InstallIn(const std::string& documentsFolder, const std::string& file) const;

  // One stored cell of a dungeon map's cell record: its stream with its layer's, and where the entry
  // bytes they name lie in them.
  struct CellBytes {
    std::vector<uint8_t> bytes;
    std::vector<size_t> entryAt;
  };
  // The `count` stored cells of a dungeon map's cell record (its record B+0), row by row.
  static std::vector<CellBytes> DungeonCells(const std::vector<uint8_t>& record, size_t count);
  // The cell record of those cells.
  static std::vector<uint8_t> DungeonCellRecord(const std::vector<CellBytes>& cells);
  // The dungeon level's cell at (x, y) made as the one at `like`.
  void CellAsAnother(const SDungeonMap& level, std::pair<int, int> at, std::pair<int, int> like);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  struct Place {
    uint16_t id = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
    size_t entry = 0;  // where its record-table entry lies
  };
  std::vector<Place> Table() const;
  Place PlaceOf(uint16_t id) const;

  std::vector<uint8_t> bytes_;
};

}  // namespace OrvaneTest
