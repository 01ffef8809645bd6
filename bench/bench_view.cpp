// The first-person view of the sample dungeon at 1920 x 1080 through the OpenGL driver, offscreen.
// Every frame ends with a 1 x 1 capture read, which waits for the GL to finish, so the figures are
// whole frames; compare each with EmptyFrame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Display/Display.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "Platform/Window/Window.h"
#include "common/ViewScene.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

struct Bench {
  std::unique_ptr<Platform::Window> window;
  std::unique_ptr<Display> display;
  DisplayDriverGL* driver = nullptr;
  OrvaneTools::ViewScene scene;

  Bench() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    window = std::make_unique<Platform::Window>("bench", kWidth, kHeight, Platform::Window::kWindowed);
    display = std::make_unique<Display>(nullptr, [](Display* owner) -> std::unique_ptr<DisplayDriver> {
      return std::make_unique<DisplayDriverGL>(owner);
    });
    driver = static_cast<DisplayDriverGL*>(display->driver.get());
    driver->CreateDeviceOnWindow(window.get(), false);
    driver->CreateCaptureSurfaces(1, 1, 3);
    display->camera.SetViewWidth(0);
    scene.MakeDungeon();
    scene.view.viewWidth = kWidth;
    scene.view.viewHeight = kHeight;
    display->dungeonView = &scene.view;
  }

  void Finish() {
    driver->EndScene();
    driver->Present();
    CaptureLock lock{};
    driver->LockCapture(&lock, 0, 0, 1, 1);
    benchmark::DoNotOptimize(lock.pixels);
    driver->UnlockCapture();
  }
};

Bench& Get() {
  static Bench bench;
  return bench;
}

void EmptyFrame(benchmark::State& state) {
  Bench& b = Get();
  for (auto _ : state) {
    b.driver->BeginScene();
    b.Finish();
  }
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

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
  for (auto _ : state) {
    b.driver->BeginScene();
    b.display->RenderDungeonView();
    b.Finish();
    polygons = b.display->drawList.polygons.size();
  }
  state.SetLabel(std::string(spot.label) + ", " + std::to_string(polygons) + " polygons");
}
BENCHMARK(DungeonViewFrame)->ArgName("spot")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
