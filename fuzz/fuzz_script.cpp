// A named script program from outside: the input's first byte picks the world version, the rest is a
// program record (tag, name, kind, length, program), so the program lies at any offset. The chunk is
// read through SScripts::Load and every program runs twice through the real engine manager, in the
// context of an entry of a small world that has an object, a monster and two globals.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/Random.h"
#include "Core/SArchive.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMapEntryNames.h"
#include "Game/SMonster.h"
#include "Objects/SItemTypes.h"
#include "Script/SEngineRun.h"
#include "Script/SScriptGlobal.h"
#include "Script/SScripts.h"
#include "support/Fuzz.h"
#include "support/WorldFixtures.h"

namespace {

// Builds one small game on the first input and keeps it for the life of the process, since setting
// up its tables for each input would be repeated work. An input then becomes an in-memory
// database, its programs are loaded into the shared game and run there, and a scope guard takes
// them out again. The engine manager's object context has to be set before the programs run. The
// game outlives each input's database, so what an input loads must be cleared before that database
// closes.
struct ScriptWorld {
  ScriptWorld() {
    Daxo::ResourceSystem::Initialize();
    game = std::make_unique<SGame>();
    game->random = std::make_unique<Random>();
    // A fixed seed makes the sequence of random draws the same in every process.
    game->random->SeedWith(7);
    game->races.Init(game.get());
    game->attributes.Init(game.get());
    game->skills.Init(game.get());
    game->monsterTypes.Init(game.get());
    game->itemTypes.Init(game.get());
    game->player.AttachGame(game.get());
    game->worldList.SetGame(game.get());
    game->engineRun = std::make_unique<SEngineRun>();
    game->engineRun->Init(game.get());
    game->engineManager = std::make_unique<SEngineManager>();
    game->engineManager->Init(game.get());
    game->scripts.Init(game.get());
    game->player.InitLevelTable();
    SDungeonWorld* world = game->worldList.AddWorld(std::make_unique<SDungeonWorld>());
    std::memcpy(world->id, "base", 4);
    auto map = std::make_unique<SDungeonMap>();
    map->game = game.get();
    map->world = world;
    map->name = "base_d1";
    for (auto [name, flags] : {std::pair<const char*, uint8_t>{"door1", SMapEntry::kFlagMapObject},
                               {"rat1", SMapEntry::kFlagMonster}}) {
      auto entry = std::make_unique<SMapEntry>();
      entry->names = std::make_unique<SMapEntryNames>();
      entry->names->name = name;
      entry->flags = flags;
      entry->x = entry->y = 3;
      // The size is read before the push, so ids start at 1: door1 gets 1 and rat1 gets 2.
      entry->id = uint8_t(map->entries.size() + 1);
      map->entries.push_back(std::move(entry));
    }
    // Taken while map still owns the entries. Moving the map into the world leaves the entry at
    // the same address, so the pointer stays valid.
    context = map->entries[0].get();
    world->maps.push_back(std::move(map));
    world->currentMap = world->maps[0].get();
    for (const char* name : {"g1", "g2"}) {
      auto global = std::make_unique<SScriptGlobal>();
      global->name.SetName(name);
      game->scriptGlobals.records.Add(std::move(global));
    }
  }
  std::unique_ptr<SGame> game;
  SMapEntry* context = nullptr;
};

}  // namespace

ORVANE_FUZZ_TARGET(data, size) {
  if (size < 1) return;
  static ScriptWorld* shared = new ScriptWorld();
  SGame& game = *shared->game;
  // Only the lowest bit counts: 3 gives version 52, 4 gives 51.
  const int version = data[0] & 1 ? 52 : 51;
  // An input of one byte leaves the second record empty.
  OrvaneTest::OpenedWorld world(
      OrvaneTest::DatabaseImage({{39, 0, 1, 0}, OrvaneTest::Bytes(data + 1, data + size)}));
  PdbFile& file = world.file();
  if (!file.IsOpen()) return;

  SDungeonMap* map = game.currentWorld->currentMap;
  game.engineManager->SetObjectContext(SEngineManager::kEventUse, shared->context, map, nullptr, nullptr, 3,
                                       3, -1, 1, SEngineManager::kContextGame);
  uint32_t cursor = 4000;
  SArchive archive(nullptr);
  game.scripts.Load(file, cursor, archive, version);
  // Declared after world and archive, so it is destroyed before them: the programs go while the
  // database is still open. The return above needs no cleanup because nothing has been loaded by
  // then.
  struct Cleanup {
    SGame& game;
    ~Cleanup() {
      game.scripts.Clear();
      game.currentWorld->currentMap->monsters.clear();
      game.currentWorld->currentMap->nextMonsterId = 1;
      game.engineManager->pendingRefreshes.clear();
    }
  } cleanup{game};
  // The answer is 0 in the first pass and 1 in the second, which also meets whatever state the
  // first left behind.
  for (int pass = 0; pass < 2; ++pass) {
    game.engineManager->currentAnswer = pass;
    for (const SScriptProgram* program : game.scripts.programs) game.scripts.Run(program->GetName());
  }
}
