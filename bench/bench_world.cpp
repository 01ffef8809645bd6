// Opening the sample packages as a new game does, and reading a dungeon level's cells into a grid.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchFrames.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SControlPictures.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SSaveManager.h"
#include "support/ExplorationRecorder.h"
#include "support/SampleGame.h"

namespace {

OrvaneTools::PlayDriver& Driver() {
  static std::unique_ptr<OrvaneTools::PlayDriver> driver = [] {
    auto started = OrvaneTest::StartSampleGame(1920, 1080);
    BenchFrames::EndOnTerminate();
    return started;
  }();
  return *driver;
}

// One package opened after the ones it builds on, from emptied tables: 0 "OrvaneRes", 1 "OrvaneBase".
// Its picture files are checked at the first opening in a run (second argument 1); later openings find
// them checked (0).
void BM_OpenPackage(benchmark::State& state) {
  static const char* const kOrder[] = {"OrvaneSound", "OrvaneRes", "OrvaneBase"};
  const int timed = int(state.range(0)) + 1;
  const bool first = state.range(1) != 0;
  SGame& game = *Driver().game();
  for (auto _ : state) {
    state.PauseTiming();
    game.ResetGameData();
    for (int i = 0; i < timed; ++i) game.worldList.OpenWorld(kOrder[i]);
    if (first) Daxo::ResourceSystem::Instance().ForgetMarks();
    state.ResumeTiming();
    game.worldList.OpenWorld(kOrder[timed]);
  }
  state.SetLabel(std::string(kOrder[timed]) + (first ? ", first opening" : ""));
}
BENCHMARK(BM_OpenPackage)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The check at start of every picture file the game names itself, none of them checked before.
void BM_CheckGamePictureFiles(benchmark::State& state) {
  Driver();
  for (auto _ : state) {
    state.PauseTiming();
    Daxo::ResourceSystem::Instance().ForgetMarks();
    state.ResumeTiming();
    SControlPictures::CheckGamePictureFiles();
  }
}
BENCHMARK(BM_CheckGamePictureFiles)->Unit(benchmark::kMillisecond);

// A new game's whole opening: every package, sounds and items, media resolved, the new character.
void BM_StartNewGame(benchmark::State& state) {
  SGame& game = *Driver().game();
  for (auto _ : state) benchmark::DoNotOptimize(game.saveManager.StartNewGame());
}
BENCHMARK(BM_StartNewGame)->Unit(benchmark::kMillisecond);

// The first dungeon level of the sample: cells, monsters and piles placed, loot generated.
void BM_LoadDungeonWindow(benchmark::State& state) {
  SGame& game = *Driver().game();
  game.saveManager.StartNewGame();
  SDungeonMap* map = game.worldList.FindMap("base_d1");
  if (map == nullptr) {
    state.SkipWithError("no base_d1 in the sample data");
    return;
  }
  OrvaneTest::ExplorationRecorder recorder;
  map->exploration = &recorder;
  std::vector<SMapCell> cells(size_t(map->width) * map->height);
  std::vector<SMapCellLayer> layers(cells.size());
  recorder.grid = cells.data();
  recorder.gridSize = map->width;
  for (auto _ : state) {
    map->LoadDungeonCells(cells.data(), layers.data());
    benchmark::DoNotOptimize(cells.data());
  }
  map->exploration = nullptr;
}
BENCHMARK(BM_LoadDungeonWindow)->Unit(benchmark::kMicrosecond);

// The 3 x 3 surface tiles around the village square into one window (a border of 21 cells), the
// townsfolk placed: what a step across a tile edge reloads.
void BM_LoadVillageWindow(benchmark::State& state) {
  SGame& game = *Driver().game();
  game.saveManager.StartNewGame();
  constexpr int kTile = 21, kWindow = 3 * kTile;
  std::vector<SDungeonMap*> tiles;
  for (int ty = 3; ty <= 5; ++ty)
    for (int tx = 7; tx <= 9; ++tx) {
      const std::string name = "base_s0" + std::to_string(tx) + "0" + std::to_string(ty);
      tiles.push_back(game.worldList.FindMap(name.c_str()));
      if (tiles.back() == nullptr) {
        state.SkipWithError("a tile around base_s0804 is missing from the sample data");
        return;
      }
    }
  OrvaneTest::ExplorationRecorder recorder;
  std::vector<SMapCell> cells(size_t(kWindow) * kWindow);
  std::vector<SMapCellLayer> layers(cells.size());
  recorder.grid = cells.data();
  recorder.gridSize = kWindow;
  for (SDungeonMap* tile : tiles) tile->exploration = &recorder;
  for (auto _ : state) {
    for (size_t i = 0; i < tiles.size(); ++i) {
      const int dx = int(i % 3) * kTile, dy = int(i / 3) * kTile;
      tiles[i]->LoadSurfaceTile(0, 0, kTile, kTile, dx, dy, cells.data(), layers.data(), kWindow);
      tiles[i]->PlaceNpcMonstersInRect(0, 0, kTile, kTile);
    }
    benchmark::DoNotOptimize(cells.data());
  }
  for (SDungeonMap* tile : tiles) tile->exploration = nullptr;
}
BENCHMARK(BM_LoadVillageWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
