// The item grid of the inventory: filling a 10 x 7 page from 200 items and drawing it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchFrames.h"
#include "BenchScreen.h"
#include "Controls/SItemGridCtrl.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Daxo/ResourceSystem/FontBuilder.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Objects/SItemList.h"
#include "Objects/SItemTypes.h"
#include "common/DisplayFontHost.h"

namespace {

// Times two costs of an item grid: filling it from an inventory, and drawing a page of it as part
// of a whole frame. GridBench builds the shared scene once: font, one-colour images, a game with
// its item types, and the inventory. Get() hands that scene to each benchmark before its measuring
// starts, so the setup stays out of the figures. Both the fill and the draw benchmark work on the
// same grid object, and each fills it for itself, so either can run alone.
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int kItems = 200;
constexpr int kTypes = 60;

// A file that can't be opened gives an empty string, not an error: the stream iterators then
// compare equal at once.
std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shade goes into all four bytes of a pixel, alpha included, so 200 gives a light grey that is
// also partly transparent. The casts to size_t come before the multiplication, which keeps it out
// of 32-bit arithmetic.
void MakeImage(Daxo::Image& image, int32_t width, int32_t height, uint8_t shade) {
  image.format = Daxo::kImageBgra8;
  image.width = image.storedWidth = width;
  image.height = image.storedHeight = height;
  image.pixels.assign(size_t(width) * size_t(height) * 4, shade);
}

// A game with item types of every wearable and stackable class, an inventory of 200 items of which
// some are worn, and the grid drawn through the OpenGL driver with the game's font.
struct GridBench : BenchScreen {
  std::unique_ptr<Daxo::Font> engineFont;
  Daxo::Image icons[SFont::kPictureCount];
  SFont font;
  OrvaneTools::DisplayFontHost host{display, &font};
  std::unique_ptr<SGame> game;
  std::vector<std::string> names;
  Daxo::Image picture;
  Daxo::Image lineImage;
  Daxo::Image selectImage;
  SBorderSet lines;
  SBorderSet selection;
  SItemList inventory;
  SItemGridCtrl grid;

  GridBench() : BenchScreen(kWidth, kHeight) {
    const std::string typeface = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Daxo::FontBuilder builder;
    builder.AddBasicLatinRange();
    Daxo::FontDescription description;
    description.size = 16;
    description.subPixelPositions = 8;
    builder.Configure(description);
    engineFont = builder.Build(reinterpret_cast<const uint8_t*>(typeface.data()), typeface.size());
    for (Daxo::Image& icon : icons) MakeImage(icon, 16, 16, 200);
    MakeImage(picture, 100, 100, 180);
    MakeImage(lineImage, 8, 8, 90);
    MakeImage(selectImage, 8, 8, 250);
    Daxo::Image* const pictures[SFont::kPictureCount] = {&icons[0], &icons[1], &icons[2], &icons[3]};
    font.Bind(&host, nullptr);
    font.InstallFont(engineFont.get(), pictures);

    Daxo::ResourceSystem::Initialize();
    game = std::make_unique<SGame>();
    game->mediaStore.Init(game.get());
    game->itemTypes.Init(game.get());
    game->player.AttachGame(game.get());
    auto itemClass = std::make_unique<SItemClass>();
    // Three equal strings tie the picture to the items: a type's className matches this class's
    // name, and the class's iconName matches the media object's name. Change one and its partner
    // must change too.
    itemClass->name.SetName("bench_things");
    itemClass->iconName = "bench_icon";
    game->itemTypes.classes.Add(std::move(itemClass));
    auto icon = std::make_unique<SMediaObject>();
    icon->name = "bench_icon";
    icon->image = &picture;
    game->mediaStore.AddImage(std::move(icon));

    const uint8_t classes[] = {1, 2, 3, 4, 7, 8, 13, 15};
    // The names are finished before the next loop takes c_str() from them. The vector no longer
    // grows then, so those pointers stay valid.
    for (int i = 0; i < kTypes; ++i) names.push_back("Item " + std::to_string(1000 - i * 7));
    for (int i = 0; i < kTypes; ++i) {
      auto type = std::make_unique<SItemType>();
      type->game = game.get();
      // Class repeats every 8 types and subclass every 3, so 24 combinations occur before the
      // first returns.
      type->itemClass = classes[i % 8];
      type->subclass = uint8_t(1 + i % 3);
      type->displayName = names[size_t(i)].c_str();
      type->className = "bench_things";
      type->price = 25 + i * 1111;
      type->maxCondition = 1000;
      game->itemTypes.types.Add(std::move(type));
    }
    for (int i = 0; i < kItems; ++i) {
      auto entry = std::make_unique<SItemEntry>();
      // 7 and 60 share no factor, so 60 entries in a row visit each type once, and 200 entries
      // give a type 3 or 4 entries. As 60 is also a multiple of 3, entries 0, 60, 120 and 180
      // agree in both type and value (1000).
      entry->type = game->itemTypes.types[(i * 7) % kTypes];
      entry->value = uint16_t(1000 - (i % 3) * 100);
      inventory.AddEntry(std::move(entry));
    }
    game->player.equipment[4] = inventory.GetEntry(1);
    game->player.equipment[5] = inventory.GetEntry(0);

    for (int i = 0; i < 13; ++i) lines.pieces[i] = &lineImage;
    for (int i = 0; i < 8; ++i) selection.pieces[i] = &selectImage;
    grid.game = game.get();
    grid.display = display;
    grid.font = &font;
    grid.x = 300;
    grid.y = 100;
    // The size follows from the cells and the 8-pixel line image: 10 * 116 + 11 * 8 = 1248 across
    // and 7 * 116 + 8 * 8 = 876 down.
    grid.width = 1248;
    grid.height = 876;
    grid.id = 1;
    grid.Setup(0xA0000000u, &selection, &lines, 116, 116, 10, 7, 0, 10, false);
  }

  bool Begin() {
    const bool began = driver->BeginScene();
    driver->SetSampling2D();
    return began;
  }
};

GridBench& Get() {
  static GridBench* bench = new GridBench;  // lives until the process ends
  return *bench;
}

void ItemGridFill200(benchmark::State& state) {
  GridBench& b = Get();
  for (auto _ : state) {
    b.grid.Fill(b.inventory, 0, nullptr);
    benchmark::DoNotOptimize(b.grid.entries.data());
  }
  state.counters["cells"] = static_cast<double>(b.grid.entries.size());
}
BENCHMARK(ItemGridFill200)->Unit(benchmark::kMicrosecond);

// A whole frame with the grid's first page; compare with EmptyGridFrame.
void ItemGridDrawPage(benchmark::State& state) {
  GridBench& b = Get();
  // Filled outside the measured lambda, so the frame time holds drawing alone.
  b.grid.Fill(b.inventory, 0, nullptr);
  b.grid.SetSelection(3);
  BenchFrames::Measure(state, [&] {
    b.Begin();
    b.grid.Draw();
    b.Finish();
  });
}

void EmptyGridFrame(benchmark::State& state) {
  GridBench& b = Get();
  // The same Begin and Finish pair without Draw, so the difference between the two frame figures
  // is the cost of the grid.
  BenchFrames::Empty(state, [&] {
    b.Begin();
    b.Finish();
  });
}

BENCHMARK(EmptyGridFrame)->Apply(BenchFrames::Frame);
BENCHMARK(ItemGridDrawPage)->Apply(BenchFrames::Frame);

}  // namespace
