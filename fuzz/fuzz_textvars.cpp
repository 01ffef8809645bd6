// Texts and global values from outside through the text-variable expander: the input is split at
// NUL bytes into the text, the player's name and the values of four globals (a value starting with
// '#' is stored as an integer). The expansion must end and stay in bounds whatever the values hold.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Script/SScriptGlobal.h"
#include "Script/SScriptGlobals.h"
#include "support/Fuzz.h"

namespace {

struct TextGame {
  TextGame() {
    Daxo::ResourceSystem::Initialize();
    game = std::make_unique<SGame>();
    game->races.Init(game.get());
    game->player.AttachGame(game.get());
    game->worldList.SetGame(game.get());
    SDungeonWorld* world = game->worldList.AddWorld(std::make_unique<SDungeonWorld>());
    std::memcpy(world->id, "base", 4);
    engine.game = game.get();
    for (const char* name : {"g0", "g1", "g2", "g3"}) {
      auto global = std::make_unique<SScriptGlobal>();
      global->name.SetName(name);
      globals.push_back(global.get());
      game->scriptGlobals.records.Add(std::move(global));
    }
  }
  std::unique_ptr<SGame> game;
  SEngineManager engine;
  std::vector<SScriptGlobal*> globals;
};

}  // namespace

ORVANE_FUZZ_TARGET(data, size) {
  static TextGame* shared = new TextGame();
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      parts.emplace_back();
    else
      parts.back().push_back(char(data[i]));
  }
  parts.resize(6);
  shared->game->player.name = parts[1];
  shared->game->player.gold = uint32_t(size) * 7919u;
  for (size_t i = 0; i < shared->globals.size(); ++i) {
    const std::string& value = parts[2 + i];
    if (!value.empty() && value[0] == '#')
      shared->globals[i]->value = SScriptValue(int32_t(value.size()) * 1000003);
    else
      shared->globals[i]->value = SScriptValue::FromText(value);
  }
  std::string text = parts[0];
  shared->engine.ExpandTextVariables(text);
}
