#include "Game/SWorldList.h"

#include <cstring>

#include "Core/PdbFile.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"

SWorldList::SWorldList() = default;

SWorldList::~SWorldList() = default;

SDungeonWorld* SWorldList::FindWorld(const char* id) const {
  if (id == nullptr) return nullptr;
  for (const auto& world : worlds) {
    if (std::strncmp(world->id, id, 4) == 0) return world.get();
  }
  return nullptr;
}

void SWorldList::DeleteWorlds() {
  worlds.clear();
}

void SWorldList::OpenWorld(const char* packageName) {
  auto database = std::make_unique<PdbFile>(game, game != nullptr ? game->fileStore : nullptr);
  if (!database->Open(packageName, "Orva")) return;
  auto world = std::make_unique<SDungeonWorld>();
  // The header is all a package needs until the world loader reads the rest.
  world->ReadInfo(*database);
  world->database = std::move(database);
  AddWorld(std::move(world));
}

void SWorldList::ScanWorldFiles() {
  PdbFile scanner(game, game != nullptr ? game->fileStore : nullptr);
  scanner.ListWorldFiles(fileEntries);
}

SDungeonWorld* SWorldList::AddWorld(std::unique_ptr<SDungeonWorld> world) {
  worlds.push_back(std::move(world));
  if (game != nullptr) game->currentWorld = worlds.back().get();
  return worlds.back().get();
}
