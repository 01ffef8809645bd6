#include "Game/SWorldList.h"

#include <cstring>

#include "Core/PdbFile.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGameContext.h"

namespace {

SWorldList::WorldReader worldReader = nullptr;
SWorldList::WorldOpener worldOpener = nullptr;

}  // namespace

void SWorldList::SetWorldReader(WorldReader reader) {
  worldReader = reader;
}

void SWorldList::SetWorldOpener(WorldOpener opener) {
  worldOpener = opener;
}

SWorldList::SWorldList() = default;

SWorldList::~SWorldList() = default;

SDungeonWorld* SWorldList::AddWorld(std::unique_ptr<SDungeonWorld> world) {
  SDungeonWorld* added = world.get();
  worlds.push_back(std::move(world));
  if (game != nullptr) SGameContext(game).SetCurrentWorld(added);
  return added;
}

void SWorldList::OpenWorld(const char* packageName) {
  if (worldOpener != nullptr) {
    worldOpener(*this, packageName);
    return;
  }
  if (game == nullptr || SGameContext(game).FileStore() == nullptr) return;
  auto database = std::make_unique<PdbFile>(game, SGameContext(game).FileStore());
  if (!database->Open(packageName, "Orva", false)) return;
  Read(*AddWorld(std::make_unique<SDungeonWorld>()), std::move(database));
}

void SWorldList::Read(SDungeonWorld& world, std::unique_ptr<PdbFile> database) {
  // Until every table reads its chunk, a package is named by its header alone; the world loader
  // is installed as the reader where the tables can take a whole world.
  if (worldReader != nullptr)
    worldReader(game, *database, world);
  else
    world.ReadInfo(*database);
  world.database = std::move(database);
}

void SWorldList::OpenWorldFile(const SWorldFileEntry& entry) {
  if (worldOpener != nullptr) {
    worldOpener(*this, entry.fileName);
    return;
  }
  if (game == nullptr || SGameContext(game).FileStore() == nullptr) return;
  auto database = std::make_unique<PdbFile>(game, SGameContext(game).FileStore());
  if (!database->OpenData(entry)) return;
  Read(*AddWorld(std::make_unique<SDungeonWorld>()), std::move(database));
}

void SWorldList::ScanWorldFiles() {
  if (game == nullptr || SGameContext(game).FileStore() == nullptr) return;
  PdbFile scanner(game, SGameContext(game).FileStore());
  scanner.ListWorldFiles(fileEntries);
}

SDungeonWorld* SWorldList::FindWorld(const char* id) const {
  if (id == nullptr) return nullptr;
  for (const auto& world : worlds) {
    if (std::strncmp(world->id, id, 4) == 0) return world.get();
  }
  return nullptr;
}

SDungeonMap* SWorldList::FindMap(const char* name) const {
  for (const auto& world : worlds)
    if (SDungeonMap* map = world->FindMap(name)) return map;
  return nullptr;
}

void SWorldList::DeleteWorlds() {
  worlds.clear();
}
