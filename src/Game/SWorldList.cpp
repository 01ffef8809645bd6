/*
 * Keeps the loaded worlds in the order they were added and answers lookups by walking that order,
 * so the first match wins. Opening goes from the database through AddWorld to Read, so a world is
 * already listed and current while its records load. Two function pointers can take over: one the
 * loading of an opened database, the other the opening as a whole. Without an opener, opening and
 * scanning need both a game and its file store, and otherwise return without effect.
 */
#include "Game/SWorldList.h"

#include <cstring>
#include <iterator>

#include "Core/PdbFile.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SConversationHost.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SSaveManager.h"
#include "Game/SWorldNames.h"

namespace {

// Shared by all lists in the process rather than kept per list; null selects the built-in path.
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
  // Taken before the move, which empties `world`. The pointer survives growth of the vector, since
  // only the owning pointers are moved.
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
  // Nothing is appended before this point, so a database that does not open leaves the list and
  // the current world unchanged.
  if (!database->Open(packageName, "Orva", false)) return;
  SDungeonWorld& world = *AddWorld(std::make_unique<SDungeonWorld>());
  Read(world, std::move(database));
  // The game finds its packages by their world ids.
  for (size_t i = 0; i < std::size(SSaveManager::kPackages); ++i) {
    if (std::strcmp(packageName, SSaveManager::kPackages[i]) != 0) continue;
    const char* id = SSaveManager::kPackageIds[i];
    if (std::strncmp(world.id, id, sizeof(world.id)) != 0)
      FATAL_ERROR_DETAIL(
          "Game/SWorldList", 61,
          "The package \"%s\" has the world id \"%.4s\", but the game finds it by the id \"%s\" "
          "(world ids are compared as written), in \"%s record %u\"",
          packageName, world.id, id, world.database != nullptr ? world.database->GetName().c_str() : "",
          unsigned(PdbFile::kWorldHeaderRecord));
  }
}

void SWorldList::Read(SDungeonWorld& world, std::unique_ptr<PdbFile> database) {
  if (worldReader != nullptr) {
    // The reader only borrows the database; the world becomes its owner after the reader returns,
    // whereas Load takes ownership at once.
    worldReader(game, *database, world);
    world.database = std::move(database);
  } else {
    world.Load(game, std::move(database));
  }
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
  std::vector<std::string> gameFiles(std::begin(SSaveManager::kPackages), std::end(SSaveManager::kPackages));
  gameFiles.emplace_back(SGame::kGameDatabase);
  scanner.ListWorldFiles(fileEntries, gameFiles);
}

SDungeonWorld* SWorldList::FindWorld(const char* id) const {
  if (id == nullptr) return nullptr;
  for (const auto& world : worlds) {
    // Compares at most four characters, so a whole entry name works as well: "isle_STARTGAME"
    // finds the world "isle". The comparison is case-sensitive.
    if (std::strncmp(world->id, id, 4) == 0) return world.get();
  }
  return nullptr;
}

SDungeonMap* SWorldList::FindMap(const char* name) const {
  for (const auto& world : worlds)
    if (SDungeonMap* map = world->FindMap(name)) return map;
  return nullptr;
}

void SWorldList::AddStartGameItems(uint8_t kind, std::vector<Choice>* list) {
  for (const SWorldFileEntry& entry : fileEntries) {
    if (entry.loadWithGame == 0 || entry.kind != kind) continue;
    // Kind 1 gives 50, kind 2 gives 100 and any other kind 200. A kind 2 entry titled "Isle"
    // becomes "Isle (100", a tab and ")".
    const int level = kind == 1 ? 50 : kind == 2 ? 100 : 200;
    Choice choice{entry.worldId + "_STARTGAME", entry.title + " (" + std::to_string(level) + "\t)"};
    if (list != nullptr) {
      list->push_back(std::move(choice));
    } else if (game != nullptr) {
      if (SConversationHost* conversation = game->Conversation())
        conversation->AddAnswer(choice.id, choice.text);
    }
  }
}

void SWorldList::CheckNames() const {
  if (game == nullptr) return;
  // Run this once all worlds are loaded, since a name in one world may be defined by another.
  for (const auto& world : worlds) SWorldNames::Check(*game, *world);
  SWorldNames::CheckCreation(*game);
}

void SWorldList::DeleteWorlds() {
  // Ends the life of the worlds AddWorld and FindWorld pointed to; fileEntries is kept.
  worlds.clear();
}
