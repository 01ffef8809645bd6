// Reading a full 35 x 35 dungeon level's cells, each with a dozen local numbers to translate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Game/SDungeonWorld.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"

namespace {

// Times the decoding of one level's cells from a record held in memory. CellsRecord writes the
// cells with the game's own Write methods, and the benchmark reads those bytes back through the
// matching Read methods, with a world whose tables translate local numbers into global ones.
// Writer and reader must agree on the leading tag, the 133 argument and the order of cell and
// layer.
constexpr int kSide = 35;

// Every cell: floor, ceiling, centre with texture, wall, four sides (12 numbers), and every fourth a
// layer with a centre and a side.
std::vector<uint8_t> CellsRecord(int localCount) {
  SArchive archive(nullptr);
  archive.BeginWrite();
  archive.SerializeTag('H');
  for (int i = 0; i < kSide * kSide; ++i) {
    SMapCell cell;
    // Yields 1 to localCount - 1 and never 0, the entry the tables map to 0xFFFF. With 2000
    // locals, i = 1 and k = 2 give 1 + 33 % 1999 = 34. localCount must be at least 2, or the
    // divisor is zero.
    auto number = [&](int k) { return uint16_t(1 + (i * 7 + k * 13) % (localCount - 1)); };
    cell.section1Object = number(0);
    cell.section1Object2 = number(1);
    cell.section2Object = number(2);
    cell.section2Object2 = number(3);
    cell.section3Object = number(4);
    cell.section3Texture = number(5);
    cell.section4Object = number(6);
    cell.section4Texture = number(7);
    for (int s = 0; s < 4; ++s) {
      cell.sideObject[s] = number(8 + s);
      cell.sideTexture[s] = number(12 + s);
    }
    const bool layered = i % 4 == 0;
    // 0x8000 is added just for the cells that have a layer written straight after them, 307 of the
    // 1225.
    cell.Write(archive, uint16_t(0x40FF | (layered ? 0x8000 : 0)), 133);
    if (layered) {
      SMapCellLayer layer;
      layer.section3Object = number(16);
      layer.sideObject[0] = number(17);
      layer.sideTexture[0] = number(18);
      layer.Write(archive, 0x0014, 133);
    }
  }
  return {archive.GetBuffer(), archive.GetBuffer() + archive.GetSize()};
}

void BM_ReadFullDungeonCells(benchmark::State& state) {
  const int localCount = 2000;
  SDungeonWorld world;
  world.mapObjectIndexes.resize(size_t(localCount));
  world.mediaVariantIndexes.resize(size_t(localCount));
  for (int i = 0; i < localCount; ++i) {
    // Local 34 becomes 102 here and 170 in the media table. The largest results, 5997 and 9995,
    // fit 16 bits and stay clear of 0xFFFF.
    world.mapObjectIndexes[size_t(i)] = uint16_t(i == 0 ? 0xFFFF : 3 * i);
    world.mediaVariantIndexes[size_t(i)] = uint16_t(i == 0 ? 0xFFFF : 5 * i);
  }
  const std::vector<uint8_t> bytes = CellsRecord(localCount);
  PdbRecord record;
  record.size = uint32_t(bytes.size());
  record.data = std::make_unique<uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), record.data.get());
  record.name = "Bench record 4100";
  std::vector<SMapCell> cells(kSide * kSide);
  std::vector<SMapCellLayer> layers(kSide * kSide);
  SArchive archive(nullptr);
  for (auto _ : state) {
    // Attached again on each pass, because the pass before has read the record through.
    archive.AttachRecord(record);
    archive.SerializeTag('H');
    for (size_t i = 0; i < cells.size(); ++i) {
      // Cells and layers are reused between passes, which keeps their allocation out of the
      // timing, so old contents are cleared first.
      cells[i].Clear();
      if (cells[i].Read(archive, world, 133) & SMapCell::kHasLayer)
        layers[i].Read(archive, world, 133);
      else
        layers[i].Clear();
    }
    benchmark::DoNotOptimize(cells.data());
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_ReadFullDungeonCells);

}  // namespace
