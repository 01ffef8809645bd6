// A monster turn around the player: 30 monsters within seven cells planned (decisions, line
// searches, step choice and start) and carried one step, on the sample game's first dungeon level.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchFrames.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Objects/SMonsterTypes.h"
#include "States/SStateGame.h"
#include "support/SampleGame.h"

namespace {

constexpr int kMonsters = 30;

struct CombatBench {
  std::unique_ptr<OrvaneTools::PlayDriver> driver;
  SStateGame* state = nullptr;
  std::vector<SMonster*> monsters;

  CombatBench() {
    if (!OrvaneTest::SampleDataIsBuilt()) return;
    driver = OrvaneTest::StartSampleGame(1920, 1080);
    BenchFrames::EndOnTerminate();
    SGame& game = *driver->game();
    if (!game.saveManager.StartNewGame()) return;
    state = game.stateGame.get();
    state->Enter(1, 0, 0, 0);
    SDungeonMap* level = game.currentWorld != nullptr ? game.currentWorld->FindMap("base_d1") : nullptr;
    if (level == nullptr) return;
    state->MoveToMapPosition(game.currentWorld, level, 2, 3, 0, 0);
    state->MoveToPosition(2, 3);
    state->events.clear();
    const SMonsterType* rat = game.monsterTypes.FindType("base_rat");
    // Two to a cell in the square around the player, walls or not: the planning reads every one.
    for (int32_t dy = -3; dy <= 3 && int(monsters.size()) < kMonsters; ++dy) {
      for (int32_t dx = -3; dx <= 3 && int(monsters.size()) < kMonsters; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const int32_t x = state->cellX + dx, y = state->cellY + dy;
        SMapCell* cell = state->GetCell(x, y);
        if (cell == nullptr || rat == nullptr) continue;
        cell->occupantSlots = 0;
        for (int slot = 0; slot < 2 && int(monsters.size()) < kMonsters; ++slot) {
          SMonster* m = level->SpawnMonster(rat, state->WindowToMapX(x, y), state->WindowToMapY(x, y));
          if (m == nullptr) break;
          m->flags |= SMonster::kFlagAggressive;
          m->displaySlot = state->NextMonsterDisplaySlot();
          SStateGame::SetOccupant(*cell, slot + 1, m->id);
          monsters.push_back(m);
        }
      }
    }
    state->UpdateOccupantPositions();
  }
};

void BM_MonsterTurn30(benchmark::State& st) {
  static CombatBench bench;
  if (bench.state == nullptr || int(bench.monsters.size()) < kMonsters) {
    st.SkipWithError("the sample game or its 30 monsters could not be set up");
    return;
  }
  SStateGame& s = *bench.state;
  for (auto _ : st) {
    s.PlanMonsterTurn(false, 0, 0);
    s.MonsterTurn();
    benchmark::DoNotOptimize(s.activeMonsterList.size());
    // Back to rest so that every iteration plans a full turn.
    s.ClearMonsterTurns();
    for (SMonster* m : bench.monsters) {
      m->actionTimer = 0;
      m->flags &= 0x1F;
    }
  }
  st.counters["monsters"] = double(bench.monsters.size());
}
BENCHMARK(BM_MonsterTurn30)->Unit(benchmark::kMicrosecond);

}  // namespace
