// One second of the exploration update on the sample village at draw distance 21: every ticker, the
// villagers walking, the monsters' turns, the light and the animations, in frames of 10 ms of game
// clock (nothing is drawn).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchFrames.h"
#include "Game/SGame.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"
#include "common/TempDir.h"

namespace {

struct UpdateBench {
  OrvaneTools::TempDir user{"orvane-bench-"};
  std::unique_ptr<OrvaneTools::PlayDriver> driver;
  SGame* game = nullptr;

  UpdateBench() {
    // The user's own config.ini asks for the widest window.
    user.WriteFile("saved/Orvane/config.ini", "drawDistance=21\n");
    OrvaneTools::PlayDriver::Options options;
    options.data = std::string(ORVANE_BINARY_DIR) + "/sampledata-out";
    options.user = user.path();
    driver = std::make_unique<OrvaneTools::PlayDriver>(options);
    driver->Start();
    BenchFrames::EndOnTerminate();
    OrvaneTools::PlayScript script;
    std::string error;
    if (!script.Parse("newgame\nwait 10\nkey Return\nwait 5\n", "bench", &error) ||
        !driver->Run(script, &error))
      return;
    game = driver->game();
  }
};

void BM_UpdateOneSecondInTheVillageAtRadius21(benchmark::State& st) {
  static UpdateBench bench;
  if (bench.game == nullptr || bench.game->stateGame == nullptr || bench.game->stateGame->radius != 21) {
    st.SkipWithError("the sample game at draw distance 21 could not be started");
    return;
  }
  SGame& game = *bench.game;
  SStateGame& s = *game.stateGame;
  for (auto _ : st) {
    for (int frame = 0; frame < 100; ++frame) {
      game.previousGameTime = game.gameTime;
      game.gameTime += 10;
      benchmark::DoNotOptimize(s.Update());
    }
  }
  st.counters["townsfolk"] = double(s.townsfolk.size());
}
BENCHMARK(BM_UpdateOneSecondInTheVillageAtRadius21)->Unit(benchmark::kMillisecond);

}  // namespace
