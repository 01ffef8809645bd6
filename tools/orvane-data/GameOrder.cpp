#include "GameOrder.h"

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>

#include "Core/PdbFile.h"
#include "Core/SFileStore.h"
#include "Core/SWorldFileEntry.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SSaveManager.h"
#include "Main/GameSetup.h"
#include "common/TempDir.h"

namespace OrvaneData {

std::vector<ListedWorld> GameOrder(const std::vector<std::vector<std::string>>& packages,
                                   const std::vector<std::vector<std::string>>& worlds) {
  std::vector<ListedWorld> listed;
  std::set<std::string> names, ids;
  const auto read = [&](const std::vector<std::vector<std::string>>& rows, const char* list) {
    std::vector<ListedWorld> result;
    for (const auto& row : rows) {
      if (row.size() < 3 || row[1].size() != 4)
        throw std::runtime_error(std::string(list) + ": expected NAME ID TITLE...");
      ListedWorld world{row[0], row[1], ""};
      for (size_t i = 2; i < row.size(); ++i) world.title += (i > 2 ? " " : "") + row[i];
      // The game finds a database by its name and a world by its id: a second one would be left out.
      if (!names.insert(world.name).second)
        throw std::runtime_error(std::string(list) + ": the name " + world.name + " is given twice");
      if (!ids.insert(world.id).second)
        throw std::runtime_error(std::string(list) + ": the world id " + world.id + " is given twice");
      result.push_back(std::move(world));
    }
    return result;
  };
  std::vector<ListedWorld> listedPackages = read(packages, "packages.txt");
  for (const ListedWorld& package : listedPackages) {
    const auto& opened = SSaveManager::kPackages;
    const auto found = std::find(std::begin(opened), std::end(opened), package.name);
    if (found == std::end(opened))
      throw std::runtime_error("packages.txt: the game opens no package named " + package.name);
    // The game finds each package by its world id, compared as written.
    const std::string id = SSaveManager::kPackageIds[found - std::begin(opened)];
    if (package.id != id)
      throw std::runtime_error("packages.txt: the package " + package.name + " has the world id " +
                               package.id + ", but the game finds it by the id " + id);
  }
  for (const char* name : SSaveManager::kPackages)
    for (const ListedWorld& package : listedPackages)
      if (package.name == name) listed.push_back(package);
  std::vector<ListedWorld> extra = read(worlds, "worlds.txt");
  std::sort(extra.begin(), extra.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  listed.insert(listed.end(), extra.begin(), extra.end());
  return listed;
}

void OpenAsTheGameDoes(const std::filesystem::path& out) {
  // The game object keeps its options and logs in the user's folders: a temporary one stands in.
  const OrvaneTools::TempDir user("orvane-data-");
  Daxo::Folders::SetSavedGamesOverride(user.path());
  Daxo::Folders::SetDocumentsOverride(user.path());
  Daxo::ResourceSystem::Initialize();
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  resources.RemovePaths();
  resources.ClearCache();
  GameSetup::RegisterResourceFactories();
  resources.AddPath(out.string());
  PdbFile::SetWorldInfoReader(&SDungeonWorld::ReadFileInfo);

  std::string report;
  bool opened = false;
  {
    SGame game;
    game.fileStore = std::make_unique<SFileStore>(&game, user.path() + "/Orvane");
    game.AttachModel();
    // Cells find their objects and textures through the shared tables, as the start-up shares them;
    // the game object takes them back when it goes.
    SGame::mapObjectTable = &game.mapObjects;
    SGame::mediaStoreTable = &game.mediaStore;
    opened = Daxo::RunRecoverable(
        [&] {
          // As a new game: the tables emptied, the packages and then every world file the scan finds.
          game.ResetGameData();
          for (const char* package : SSaveManager::kPackages) game.worldList.OpenWorld(package);
          game.worldList.ScanWorldFiles();
          for (const SWorldFileEntry& entry : game.worldList.fileEntries)
            if (entry.loadWithGame != 0) game.worldList.OpenWorldFile(entry);
          game.ResolveMedia();
          // Every name the worlds' records use, as play looks it up with all of them open.
          game.worldList.CheckNames();
        },
        &report);
  }
  resources.RemovePaths();
  resources.ClearCache();
  Daxo::Folders::SetDocumentsOverride("");
  Daxo::Folders::SetSavedGamesOverride("");
  if (!opened) throw std::runtime_error("the game does not open what was built: " + report);
}

}  // namespace OrvaneData
