// The shop's selling grid: refilling it from an inventory of 500 items (cells, prices, the first
// cell's description).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchScreen.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Daxo/ResourceSystem/FontBuilder.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Objects/SItemList.h"
#include "Objects/SItemTypes.h"
#include "Objects/SNpcType.h"
#include "States/SStateShop.h"
#include "common/DisplayFontHost.h"

namespace {

// Times how long a shop screen takes to rebuild its grid from what the player carries; nothing is
// drawn. ShopBench assembles the scene by hand once: a font, a game with item types, the player's
// inventory, a merchant and the shop state that points to them. Get() builds it on first use,
// before the timed loop, and the benchmark then calls RefillGrid repeatedly on unchanged data. The
// shop holds plain pointers to members of the same struct, so they must live as long as it does.
constexpr int kItems = 500;
constexpr int kTypes = 80;

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Stored size and visible size are set equal, so the image has no padding, and the buffer is
// exactly width * height * 4 bytes.
void Solid(Daxo::Image& image, int32_t width, int32_t height, uint8_t shade) {
  image.format = Daxo::kImageBgra8;
  image.width = image.storedWidth = width;
  image.height = image.storedHeight = height;
  image.pixels.assign(size_t(width) * size_t(height) * 4, shade);
}

// A merchant who buys every kind, and a player carrying 500 items of 80 types in several conditions,
// two of them worn; the shop's grid and description panel set up as the 16:9 layout sets them.
struct ShopBench : BenchScreen {
  std::unique_ptr<Daxo::Font> engineFont;
  Daxo::Image glyphs[SFont::kPictureCount];
  SFont font;
  OrvaneTools::DisplayFontHost host{display, &font};
  std::unique_ptr<SGame> game;
  std::vector<std::string> names;
  Daxo::Image icon;
  Daxo::Image line;
  SBorderSet lines;
  SNpcType merchant;
  SItemList stock;
  std::unique_ptr<SStateShop> shop;

  ShopBench() : BenchScreen(1920, 1080) {
    const std::string typeface = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Daxo::FontBuilder builder;
    builder.AddBasicLatinRange();
    Daxo::FontDescription description;
    description.size = 16;
    description.subPixelPositions = 8;
    builder.Configure(description);
    engineFont = builder.Build(reinterpret_cast<const uint8_t*>(typeface.data()), typeface.size());
    for (Daxo::Image& glyph : glyphs) Solid(glyph, 16, 16, 200);
    Solid(icon, 100, 100, 180);
    Solid(line, 8, 8, 90);
    Daxo::Image* const pictures[SFont::kPictureCount] = {&glyphs[0], &glyphs[1], &glyphs[2], &glyphs[3]};
    font.Bind(&host, nullptr);
    font.InstallFont(engineFont.get(), pictures);

    Daxo::ResourceSystem::Initialize();
    game = std::make_unique<SGame>();
    game->mediaStore.Init(game.get());
    game->itemTypes.Init(game.get());
    game->player.AttachGame(game.get());
    auto itemClass = std::make_unique<SItemClass>();
    itemClass->name.SetName("bench_wares");
    itemClass->iconName = "bench_wareicon";
    game->itemTypes.classes.Add(std::move(itemClass));
    auto picture = std::make_unique<SMediaObject>();
    picture->name = "bench_wareicon";
    picture->image = &icon;
    game->mediaStore.AddImage(std::move(picture));
    // Each class gets one of the bits 0 to 14, and class 15 starts again at bit 0. The merchant's
    // 0x7fff has all fifteen set, so each class shares a bit with it.
    for (int k = 0; k < SItemTypes::kClasses; ++k)
      game->itemTypes.classShopBits[k] = uint16_t(1u << (k % 15));

    const uint8_t classes[] = {1, 2, 3, 4, 5, 7, 8, 13};
    // The numbers fall from 2000 to 1131 and all have four digits, so sorting by name gives the
    // reverse of the order in which the types are added.
    for (int i = 0; i < kTypes; ++i) names.push_back("Ware " + std::to_string(2000 - i * 11));
    for (int i = 0; i < kTypes; ++i) {
      auto type = std::make_unique<SItemType>();
      type->game = game.get();
      type->itemClass = classes[i % 8];
      type->subclass = uint8_t(1 + i % 3);
      type->displayName = names[size_t(i)].c_str();
      type->className = "bench_wares";
      type->price = 40 + i * 977;
      type->weight = 150;
      type->maxCondition = 1000;
      game->itemTypes.types.Add(std::move(type));
    }
    for (int i = 0; i < kItems; ++i) {
      auto entry = std::make_unique<SItemEntry>();
      // 13 and 80 share no factor, so each run of 80 entries covers every type once, and 500
      // entries give a type 6 or 7. Since 80 is a multiple of 4, entries of one type also share
      // one value: entries 1 and 81 are both type 13 at 900.
      entry->type = game->itemTypes.types[(i * 13) % kTypes];
      entry->value = uint16_t(1000 - (i % 4) * 100);
      game->player.inventory.AddEntry(std::move(entry));
    }
    // The worn items are entries of the inventory itself, not extra ones, so they can be set only
    // after the loop has filled it.
    game->player.equipment[1] = game->player.inventory.GetEntry(0);
    game->player.equipment[5] = game->player.inventory.GetEntry(3);
    for (int i = 0; i < 13; ++i) lines.pieces[i] = &line;

    merchant.displayName = "Bench";
    merchant.valueA = 500;
    merchant.shopCategories = 0x7fff;
    shop = std::make_unique<SStateShop>();
    shop->game = game.get();
    shop->font = &font;
    shop->display = display;
    shop->npcType = &merchant;
    shop->stock = &stock;
    // Selects the selling side, where the grid shows the player's goods; the merchant's stock
    // stays empty.
    shop->buying = false;
    // The two controls aren't given these pointers by the shop's own assignments above, so both
    // are wired here before their Setup calls.
    for (SCtrl* control : std::initializer_list<SCtrl*>{&shop->itemGrid, &shop->descriptionPanel}) {
      control->game = game.get();
      control->font = &font;
      control->display = display;
    }
    shop->itemGrid.x = 17;
    shop->itemGrid.y = 88;
    // Ten columns of 120 with eleven 8-pixel lines make 1288, so from x = 17 the grid ends at
    // 1305, short of the panel at 1330. The one border set serves for both the selection and the
    // lines.
    shop->itemGrid.Setup(0xa0000000u, &lines, &lines, 120, 136, 10, 5, 0, 10, true);
    shop->descriptionPanel.x = 1330;
    shop->descriptionPanel.y = 212;
    shop->descriptionPanel.width = 566;
    shop->descriptionPanel.height = 795;
    shop->descriptionPanel.Setup(0xffffffffu, 0xffc8c8c8u, 0xff000000u, false, 2, 2, 0xffff6464u,
                                 0xff64c8c8u);
  }
};

// Allocated on the first call and never deleted, so no destructor of the scene runs at exit.
ShopBench& Get() {
  static ShopBench* bench = new ShopBench;  // lives until the process ends
  return *bench;
}

void ShopRefillGrid500(benchmark::State& state) {
  ShopBench& b = Get();
  // The first call to Get() lies before this loop, so building the font and the 500 entries isn't
  // timed.
  for (auto _ : state) {
    b.shop->RefillGrid();
    benchmark::DoNotOptimize(b.shop->itemGrid.entries.data());
  }
  // Taken after the last refill, it shows how many cells the timed work produced, which helps when
  // comparing runs after a change to the item data.
  state.counters["cells"] = static_cast<double>(b.shop->itemGrid.entries.size());
}
BENCHMARK(ShopRefillGrid500)->Unit(benchmark::kMicrosecond);

}  // namespace
