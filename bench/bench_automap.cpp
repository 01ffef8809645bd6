// The map dialog's large automap over a 63 x 63 window (draw distance 21) with notes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchFrames.h"
#include "BenchScreen.h"
#include "Controls/FakeMapWindow.h"
#include "Controls/SGameMapCtrl.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kWindow = 63;

void MakeImage(Daxo::Image& image, int32_t size, uint8_t shade) {
  image.format = Daxo::kImageBgra8;
  image.width = image.storedWidth = size;
  image.height = image.storedHeight = size;
  image.pixels.assign(size_t(size) * size_t(size) * 4, shade);
}

// Every cell explored, walls on a grid, a note on every fifth cell of every fifth row; the control
// covers the whole screen, so most of the window is on it.
struct AutomapBench : BenchScreen {
  std::unique_ptr<SGame> game;
  Daxo::Image icons[SControlPictures::kMapIconCount];
  Daxo::Image marker;
  OrvaneTest::FakeMapWindow window{kWindow};
  std::unique_ptr<SGameMapCtrl> map;

  AutomapBench() : BenchScreen(kWidth, kHeight) {
    Daxo::ResourceSystem::Initialize();
    // The note and background pictures come from the sample data beside the program.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
    resources.RegisterFactory(".dds", &Daxo::Image::Create);
    resources.RegisterFactory(".bmp", &Daxo::Image::Create);
    resources.AddPath((self.parent_path() / "data.pak").string());
    game = std::make_unique<SGame>();
    game->mediaStore.Init(game.get());
    for (int code = 0; code < SControlPictures::kMapIconCount; ++code) {
      MakeImage(icons[code], 28, uint8_t(40 + code * 3));
      game->mapIcons[code] = new SMediaObject;
      game->mapIcons[code]->image = &icons[code];
    }
    MakeImage(marker, 28, 220);
    game->monsterMapIcon = &marker;
    window.px = window.py = kWindow / 2;
    for (int32_t row = 0; row < kWindow; ++row) {
      for (int32_t col = 0; col < kWindow; ++col) {
        SMapWindowIcons& icons = window.Icons(col, row);
        icons.ground = (row % 6 == 0 || col % 6 == 0) ? 41 : 54;
        if ((row + col) % 7 == 0) icons.side[(row + col) % 4] = 20;
        if (row % 5 == 0 && col % 5 == 0)
          game->GetMapNotes("cave")[(col + 100) + (row + 200) * 10000] =
              SMapNote{col + 100, row + 200, "note"};
      }
    }
    map = std::make_unique<SGameMapCtrl>();
    map->game = game.get();
    map->display = display;
    map->x = 0;
    map->y = 0;
    map->width = kWidth;
    map->height = kHeight;
    map->ResetView();
    map->viewX = map->centreCol * 28;
    map->viewY = map->centreRow * 28;
    map->draggable = 1;
    map->SetMapWindow(&window);
  }

  bool Begin() {
    const bool began = driver->BeginScene();
    driver->SetSampling2D();
    return began;
  }
};

AutomapBench& Get() {
  static AutomapBench* bench = new AutomapBench;  // lives until the process ends
  return *bench;
}

// A whole frame with the large map; compare with EmptyAutomapFrame.
void AutomapLargeMap63WithNotes(benchmark::State& state) {
  AutomapBench& b = Get();
  BenchFrames::Measure(state, [&] {
    b.Begin();
    b.map->Draw();
    b.Finish();
  });
}

void EmptyAutomapFrame(benchmark::State& state) {
  AutomapBench& b = Get();
  BenchFrames::Empty(state, [&] {
    b.Begin();
    b.Finish();
  });
}

BENCHMARK(EmptyAutomapFrame)->Apply(BenchFrames::Frame);
BENCHMARK(AutomapLargeMap63WithNotes)->Apply(BenchFrames::Frame);

}  // namespace
