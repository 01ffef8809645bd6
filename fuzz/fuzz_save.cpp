// A save file from outside: its slot summary, then a full load into a running game. A load that
// fails must leave the game as it was, unless a saved world is missing (that failure empties the
// game by design and names the world).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Core/SFileStore.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SGame.h"
#include "States/SStateDialog.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "support/Fuzz.h"
#include "support/TempDir.h"
#include "support/TestWorlds.h"

namespace {

struct Fixture {
  Fixture() {
    // A game reset asks the resource system for creature frames.
    Daxo::ResourceSystem::Initialize();
    Daxo::Folders::SetSavedGamesOverride(folder.path());
    game.fileStore = std::make_unique<SFileStore>(&game, folder.path());
    game.AttachModel();
    game.viewRadius = 7;
    game.stateGame = std::make_unique<SStateGame>();
    game.stateGame->Attach(&game);
    game.stateInventory = std::make_unique<SStateInventory>();
    game.stateInventory->Attach(&game);
    game.stateDialog = std::make_unique<SStateDialog>();
    game.stateDialog->Attach(&game);
    OrvaneTest::TestWorlds::Install(game);
    Restart();
  }
  ~Fixture() { OrvaneTest::TestWorlds::Remove(); }

  // A running game with something in every record.
  void Restart() {
    game.saveManager.StartNewGame();
    game.player.name = "Fuzz";
    game.player.health = 12;
    game.GetMapNotes("base_town")[4] = SMapNote{4, 0, "note"};
    game.stateGame->gameMinutes = 777;
    game.stateGame->cellX = 9;
    game.stateInventory->mode = 3;
  }

  std::string Fingerprint() const {
    std::string print =
        game.player.name + "|" + std::to_string(game.player.health) + "|" +
        std::to_string(game.worldList.worlds.size()) + "|" +
        std::to_string(reinterpret_cast<uintptr_t>(game.currentWorld)) + "|" +
        std::to_string(game.mapNotes.size()) + "|" + std::to_string(game.stateGame->gameMinutes) + "|" +
        std::to_string(game.stateGame->cellX) + "|" + std::to_string(game.stateInventory->mode);
    return print;
  }

  OrvaneTest::TempDir folder;
  SGame game;
};

Fixture& GetFixture() {
  static Fixture* fixture = new Fixture();
  return *fixture;
}

}  // namespace

ORVANE_FUZZ_TARGET(data, size) {
  Fixture& fixture = GetFixture();
  SGame& game = fixture.game;
  std::FILE* out = std::fopen((fixture.folder.path() + "/Save1.save").c_str(), "wb");
  if (out == nullptr) std::abort();
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  std::unique_ptr<SSaveSlotInfo> info = game.saveManager.ReadSlotInfo(1);
  if (info != nullptr && info->thumbnailPixels != nullptr) {
    // Every pixel of the summary's thumbnail lies inside its record.
    size_t bytes = size_t{info->thumbnailWidth} * info->thumbnailHeight * 2;
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum = uint8_t(sum + info->thumbnailPixels[i]);
  }

  const std::string before = fixture.Fingerprint();
  const std::string sentinel = "\x01untouched";
  game.missingWorldName = sentinel;
  bool loaded = game.saveManager.LoadFromSlot(1);
  if (!loaded && game.missingWorldName == sentinel && fixture.Fingerprint() != before) {
    std::fprintf(stderr, "a failed load changed the game\n");
    std::abort();
  }
  if (loaded || game.missingWorldName != sentinel) fixture.Restart();
}
