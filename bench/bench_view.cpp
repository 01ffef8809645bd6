// The first-person view of the sample dungeon at 1920 x 1080 through the OpenGL driver, offscreen.
// Every frame ends with a 1 x 1 capture read, which waits for the GL to finish, so the figures are
// whole frames; compare each with EmptyFrame.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchFrames.h"
#include "BenchScreen.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "common/ViewScene.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

struct Bench : BenchScreen {
  OrvaneTools::ViewScene scene;

  Bench() : BenchScreen(kWidth, kHeight) {
    display->view.camera.SetViewWidth(0);
    scene.MakeDungeon();
    scene.view.viewWidth = kWidth;
    scene.view.viewHeight = kHeight;
    display->dungeonView = &scene.view;
  }
};

Bench& Get() {
  static Bench bench;
  return bench;
}

void EmptyFrame(benchmark::State& state) {
  Bench& b = Get();
  BenchFrames::Empty(state, [&] {
    b.driver->BeginScene();
    b.Finish();
  });
}
BENCHMARK(EmptyFrame)->Apply(BenchFrames::Frame);

// One view frame from a cell and facing of the dungeon: build, sort, occlusion and draw.
void DungeonViewFrame(benchmark::State& state) {
  Bench& b = Get();
  struct Spot {
    int32_t column;
    int32_t row;
    int32_t facing;
    const char* label;
  };
  static const Spot spots[] = {
      {3, 7, 0, "corridor looking into the room"},
      {3, 3, 0, "room looking at the pit and the creature"},
      {3, 6, 20, "corridor while turning"},
  };
  const Spot& spot = spots[state.range(0)];
  b.scene.Place(spot.column, spot.row, spot.facing);
  size_t polygons = 0;
  BenchFrames::Measure(state, [&] {
    b.driver->BeginScene();
    b.display->RenderDungeonView();
    b.Finish();
    polygons = b.display->view.drawList.polygons.size();
  });
  state.SetLabel(std::string(spot.label) + ", " + std::to_string(polygons) + " polygons");
}
BENCHMARK(DungeonViewFrame)->ArgName("spot")->DenseRange(0, 2)->Apply(BenchFrames::Frame);

}  // namespace
