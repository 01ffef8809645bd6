// The front end on the sample data at 1920 x 1080: the save screen's entry with all twenty slots
// saved (each summary read and its thumbnail copied), and whole frames of the first introduction page
// and of the death screen through the OpenGL driver offscreen. EmptyFrame is a frame of the same game
// with nothing drawn; every frame ends with a 1 x 1 capture read, so compare the frames with it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchFrames.h"
#include "BenchGame.h"
#include "Core/SFileStore.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriver.h"
#include "Game/SGame.h"
#include "Game/SSaveManager.h"
#include "States/SStateGame.h"
#include "States/SStateLoadSave.h"
#include "States/SStateMain.h"
#include "States/SStateScene.h"

namespace {

struct FrontEnd : BenchGame {
  FrontEnd() : BenchGame("bench_frontend") {
    for (uint32_t slot = 1; slot <= 20; ++slot)
      if (!game->saveManager.SaveToSlot(slot)) {
        std::fprintf(stderr, "bench_frontend: slot %u not saved\n", slot);
        std::abort();
      }
    // The menu over the running game, as Esc leaves it.
    game->stateGame->suspended = 1;
    game->SwitchState(SGame::kStateMain);
  }

  // From the menu to a screen, its pictures loaded and the first frames drawn.
  void Open(int32_t code, int32_t p1, int32_t p2) {
    SStateMain& menu = *game->stateMain;
    menu.entryParams[0] = p1;
    menu.entryParams[1] = p2;
    menu.suspended = 0;
    game->SwitchState(code);
    driver->RunFrames(5);
  }
  void BackToMenu() { game->SwitchState(SGame::kStateMain); }
};

FrontEnd& Get() {
  static FrontEnd frontEnd;
  return frontEnd;
}

void EmptyFrame(benchmark::State& state) {
  Get().EmptyFrames(state);
}
BENCHMARK(EmptyFrame)->Apply(BenchFrames::Frame);

void IntroFrame(benchmark::State& state) {
  FrontEnd& f = Get();
  f.Open(SGame::kStateScene, 0, SStateScene::SceneParam(f.game->scenes, "bres_intro"));
  BenchFrames::Measure(state, [&] {
    f.game->Render();
    f.Finish();
  });
  f.BackToMenu();
}
BENCHMARK(IntroFrame)->Apply(BenchFrames::Frame);

void DeathFrame(benchmark::State& state) {
  FrontEnd& f = Get();
  f.Open(SGame::kStateDeath, 0, 0);
  BenchFrames::Measure(state, [&] {
    f.game->Render();
    f.Finish();
  });
  f.BackToMenu();
}
BENCHMARK(DeathFrame)->Apply(BenchFrames::Frame);

// Entering reads the twenty summaries and copies their thumbnails; leaving releases them.
void SaveScreenEnter(benchmark::State& state) {
  FrontEnd& f = Get();
  SStateLoadSave& screen = *f.game->stateLoadSave;
  for (auto _ : state) {
    screen.Enter(1, 0, 0, 0);
    state.PauseTiming();
    screen.Leave();
    state.ResumeTiming();
  }
  uintmax_t bytes = 0;
  for (uint32_t slot = 1; slot <= 20; ++slot)
    bytes += std::filesystem::file_size(f.game->fileStore->GetPath(SSaveManager::SlotFileName(slot)));
  state.SetLabel(std::to_string(bytes / 20 / 1024) + " KiB a save");
}
BENCHMARK(SaveScreenEnter)->Unit(benchmark::kMillisecond);

}  // namespace
