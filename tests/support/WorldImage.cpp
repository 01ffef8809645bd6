#include "support/WorldImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Core/PdbFile.h"
#include "Core/PdbHeader.h"
#include "Core/SFileStore.h"
#include "support/SampleGame.h"

namespace OrvaneTest {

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
  for (size_t i = 0; i < table.size(); ++i)
    places.push_back({table[i].id, table[i].offset, table[i].size, PdbHeader::kSize + 8 * i});
  return places;
}

WorldImage::Place WorldImage::PlaceOf(uint16_t id) const {
  for (const Place& place : Table())
    if (place.id == id) return place;
  ADD_FAILURE() << "no record " << id;
  return {};
}

std::vector<uint8_t> WorldImage::Record(uint16_t id) const {
  const Place place = PlaceOf(id);
  return std::vector<uint8_t>(bytes_.begin() + place.offset, bytes_.begin() + place.offset + place.size);
}

void WorldImage::SetRecord(uint16_t id, const std::vector<uint8_t>& record) {
  const std::vector<Place> table = Table();
  const Place place = PlaceOf(id);
  const int64_t moved = int64_t(record.size()) - int64_t(place.size);
  bytes_.erase(bytes_.begin() + place.offset, bytes_.begin() + place.offset + place.size);
  bytes_.insert(bytes_.begin() + place.offset, record.begin(), record.end());
  // Big-endian offsets in the record table.
  for (const Place& other : table) {
    if (other.offset <= place.offset) continue;
    const uint32_t offset = uint32_t(int64_t(other.offset) + moved);
    uint8_t* at = bytes_.data() + other.entry;
    at[0] = uint8_t(offset >> 24);
    at[1] = uint8_t(offset >> 16);
    at[2] = uint8_t(offset >> 8);
    at[3] = uint8_t(offset);
  }
}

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

void WorldImage::ReplaceText(const std::string& from, const std::string& to) {
  const auto [id, at] = Locate(from);
  if (id == 0) return;
  std::vector<uint8_t> record = Record(id);
  record.erase(record.begin() + at, record.begin() + at + from.size());
  record.insert(record.begin() + at, to.begin(), to.end());
  SetRecord(id, record);
}

void WorldImage::InstallIn(const std::string& documentsFolder, const std::string& file) const {
  const std::filesystem::path path = std::filesystem::path(documentsFolder) / "Orvane/pdbs" / file;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes_.data()), std::streamsize(bytes_.size()));
}

}  // namespace OrvaneTest
