/*
 * Builds a card table that can be played and drawn without the game's own artwork. SetUp writes
 * plain coloured pictures as files, opens the screen, puts those pictures into the game's slots
 * and then attaches a card state. After that a test picks a layout, enters a match and moves the
 * game clock by hand; the table advances only through the updates made here.
 */
#include "States/CardTableFixture.h"

#include <filesystem>
#include <vector>

#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "States/SStateGame.h"
#include "common/BmpWriter.h"
#include "common/Canvas.h"

namespace OrvaneTest {

namespace {

using OrvaneTools::Canvas;

// A rounded panel of one colour with a lighter rim, or a disc on a clear ground.
OrvaneTools::RgbaImage Picture(int width, int height, unsigned rgb, bool disc = false) {
  OrvaneTools::RgbaImage image(width, height);
  Canvas canvas(image);
  const Canvas::Colour colour = Canvas::Colour::Hex(rgb);
  const float w = float(width);
  const float h = float(height);
  if (disc) {
    // The radius follows the shorter side: a 72 by 72 picture gets a disc of about 26, which
    // leaves a clear margin for the rim.
    const float r = (w < h ? w : h) * 0.36f;
    canvas.Fill(Canvas::Circle(w / 2, h / 2, r), colour);
    canvas.Outline(Canvas::Circle(w / 2, h / 2, r), 2, colour.Mix(Canvas::Colour(1, 1, 1), 0.5f));
  } else {
    canvas.Fill(Canvas::RoundRect(0, 0, w, h, 6), colour);
    canvas.Outline(Canvas::RoundRect(1, 1, w - 1, h - 1, 6), 2, colour.Mix(Canvas::Colour(1, 1, 1), 0.45f));
  }
  return image;
}

}  // namespace

void CardTableFixture::SetUp() {
  // The base goes first, because the pictures are written into its `fonts.dir` and the rest of the
  // set-up fills its `game`.
  GameGLFixture::SetUp();
  auto write = [this](const std::string& name, const OrvaneTools::RgbaImage& image) {
    // The names hold slashes, so the folders on the way have to exist before the file is written.
    std::filesystem::create_directories(std::filesystem::path(fonts.dir / (name + ".bmp")).parent_path());
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(image, 32);
    fonts.dir.WriteFile(name + ".bmp", std::string(bmp.begin(), bmp.end()));
  };
  for (const char* shape : {"16x9", "16x10", "3x4", "4x3", "9x16", "10x16", "I9x16", "I16x9"})
    write(std::string("controls/interior/background") + shape, Picture(64, 64, 0x2b3a2f));
  write("controls/cards/frame", Picture(152, 152, 0x6b5a33));
  write("controls/cards/mark-background", Picture(76, 76, 0x3b3f46));
  write("controls/general/cancel", Picture(96, 76, 0x8a2f2f));
  write("controls/general/cancelp", Picture(96, 76, 0x5a1f1f));
  write("controls/cards/card", Picture(116, 144, 0xd8cfb0));
  write("controls/cards/card-mark", Picture(116, 144, 0xb8c8d8));
  write("controls/cards/card-empty", Picture(116, 144, 0x1f2a22));
  write("controls/cards/cardback-warrior", Picture(116, 144, 0x7a2a1a));
  write("controls/cards/cardback-sorcerer", Picture(116, 144, 0x1a3a7a));
  write("controls/cards/cardback-necromancer", Picture(116, 144, 0x3a1a4a));
  write("controls/cards/mark-empty", Picture(72, 72, 0x262a30));
  write("controls/cards/mark-damage", Picture(72, 72, 0xd02020, true));
  write("controls/cards/mark-attack", Picture(72, 72, 0x20c040, true));
  write("controls/game/damaged", Picture(128, 128, 0xc01010, true));
  // Every face its own hue, so a golden frame tells the cards apart.
  const unsigned hues[3] = {0xc04030, 0x3070c0, 0x70a040};
  for (int deck = 0; deck < 3; ++deck) {
    for (int i = 0; i < 25; ++i) {
      const unsigned shade = unsigned(40 + i * 8);
      // The mask clears the lowest bit of each channel, so halving the hue carries nothing into
      // the channel below. Card 0 of deck 0 has shade 40: 0x602018 + 0x0a0000 + 0x000d55 + 0x14
      // gives 0x6a2d81.
      const unsigned rgb = (hues[deck] & 0xfefefe) / 2 + (shade << 16) / 4 + (shade << 8) / 3 + shade / 2;
      // The decks take the ids 3570 to 3594, 3600 to 3624 and 3630 to 3654.
      write(SMediaStore::FindControlImageOverride(uint16_t((deck == 0   ? 3570
                                                            : deck == 1 ? 3600
                                                                        : 3630) +
                                                           i)),
            Picture(72, 72, rgb & 0xffffff, true));
    }
  }

  OpenScreen(1920, 1080, 1920, 1080, 19);
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  // The slot is a reference to the game's own pointer: the object it held is deleted and a new one
  // takes its place. The picture must have been written above for the lookup to find it.
  auto give = [&resources](SMediaObject*& slot, const char* name) {
    delete slot;
    slot = new SMediaObject();
    slot->image = resources.GetOrFail<Daxo::Image>(name);
  };
  give(game->cardPictures[0], "controls/cards/card-mark");
  give(game->cardPictures[1], "controls/cards/card");
  give(game->cardBacks[0], "controls/cards/cardback-warrior");
  give(game->cardBacks[1], "controls/cards/cardback-sorcerer");
  give(game->cardBacks[2], "controls/cards/cardback-necromancer");
  give(game->cardEmpty, "controls/cards/card-empty");
  give(game->markEmpty, "controls/cards/mark-empty");
  give(game->markDamage, "controls/cards/mark-damage");
  give(game->markAttack, "controls/cards/mark-attack");
  give(game->damagedOverlay, "controls/game/damaged");

  // An opponent without a portrait of its own shows the conversation partner's.
  game->engineManager = std::make_unique<SEngineManager>();
  game->random = std::make_unique<Random>();
  // A fixed seed makes the generator give the same sequence in each run, which golden frames need.
  game->random->SeedWith(1234);
  gameData = std::make_unique<PdbFile>(game.get(), nullptr);
  // The game gets a bare pointer while the fixture keeps ownership, so TearDown has to clear it.
  game->gameData = gameData.get();
  game->cards.Init(game.get());
  game->npcTypes.records.Add(std::make_unique<SNpcType>());
  // The message boxes wrap to the exploration view's share.
  game->stateGame->viewWidth = 1600;
  table = std::make_unique<SStateCard>();
  table->Attach(game.get());
}

void CardTableFixture::TearDown() {
  // The table goes first, while the game it is attached to still exists. The game's pointer is
  // then cleared before the file behind it is freed. `game` may be null if the set-up stopped
  // early.
  table.reset();
  if (game != nullptr) game->gameData = nullptr;
  gameData.reset();
  GameGLFixture::TearDown();
}

void CardTableFixture::Screen(int32_t code, int32_t width, int32_t height) {
  // Changes just the layout values the game holds; the screen itself isn't opened again.
  game->screenLayoutCode = code;
  game->logicalWidth = width;
  game->logicalHeight = height;
}

void CardTableFixture::EnterMatch(uint32_t stake, int32_t deckChoice) {
  // The choice is stored before Enter(), which isn't given it as an argument.
  game->cardDeckChoice = deckChoice;
  table->Enter(int32_t(stake), 0, 0, 0);
}

int32_t CardTableFixture::Step(uint32_t ms) {
  // The old time is kept first, so the update sees a difference of exactly `ms`: from 100,
  // Step(10) leaves 100 and 110.
  game->previousGameTime = game->gameTime;
  game->gameTime += ms;
  return table->Update();
}

void CardTableFixture::Settle(uint32_t limit) {
  // The default limit allows at most 1000 steps. A table already at rest gets none, and reaching
  // the limit isn't reported to the caller.
  for (uint32_t t = 0; t < limit && (!table->flyingCards.Empty() || table->waiting); t += 10) Step(10);
}

}  // namespace OrvaneTest
