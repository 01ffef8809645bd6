#include "GameOrder.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <regex>
#include <sstream>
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

std::vector<ListedWorld> GameOrder(const std::vector<OrvaneTools::SourceRow>& packages,
                                   const std::vector<OrvaneTools::SourceRow>& worlds) {
  std::vector<ListedWorld> listed;
  std::map<std::string, std::string> names, ids;  // with where each was first given
  const auto read = [&](const std::vector<OrvaneTools::SourceRow>& rows, const char* list) {
    std::vector<ListedWorld> result;
    for (const OrvaneTools::SourceRow& row : rows) {
      const std::string where = std::string(list) + " line " + std::to_string(row.line);
      if (row.words.size() < 3 || row.words[1].size() != 4)
        throw std::runtime_error(where + ": expected NAME ID TITLE..., the ID of four characters");
      ListedWorld world{row.words[0], row.words[1], "", list, row.line};
      for (size_t i = 2; i < row.words.size(); ++i) world.title += (i > 2 ? " " : "") + row.words[i];
      // The game finds a database by its name and a world by its id: a second one would be left out.
      if (const auto [first, added] = names.emplace(world.name, where); !added)
        throw std::runtime_error(where + ": the name " + world.name + " is given twice, first at " +
                                 first->second);
      if (const auto [first, added] = ids.emplace(world.id, where); !added)
        throw std::runtime_error(where + ": the world id " + world.id + " is given twice, first at " +
                                 first->second);
      result.push_back(std::move(world));
    }
    return result;
  };
  std::vector<ListedWorld> listedPackages = read(packages, "packages.txt");
  for (size_t i = 0; i < listedPackages.size(); ++i) {
    const auto& opened = SSaveManager::kPackages;
    const ListedWorld& package = listedPackages[i];
    const std::string where = "packages.txt line " + std::to_string(packages[i].line) + ": ";
    const auto found = std::find(std::begin(opened), std::end(opened), package.name);
    if (found == std::end(opened))
      throw std::runtime_error(where + "the game opens no package named " + package.name);
    // The game finds each package by its world id, compared as written.
    const std::string id = SSaveManager::kPackageIds[found - std::begin(opened)];
    if (package.id != id)
      throw std::runtime_error(where + "the package " + package.name + " has the world id " + package.id +
                               ", but the game finds it by the id " + id);
  }
  for (const char* name : SSaveManager::kPackages)
    for (const ListedWorld& package : listedPackages)
      if (package.name == name) listed.push_back(package);
  std::vector<ListedWorld> extra = read(worlds, "worlds.txt");
  std::sort(extra.begin(), extra.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  listed.insert(listed.end(), extra.begin(), extra.end());
  return listed;
}

namespace {

// The first line of a file that holds the word, or 0.
int LineOfWord(const std::string& file, const std::string& word) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return 0;
  std::istringstream lines(OrvaneTools::ReadSourceText(file));
  const auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1)) {
      const size_t end = at + word.size();
      if ((at == 0 || !isWordChar(line[at - 1])) && (end == line.size() || !isWordChar(line[end])))
        return number;
    }
  }
  return 0;
}

}  // namespace

std::string NameTheSource(const std::string& report, const RecordSources& sources) {
  // The game's report: "PROGRAM: Error in SOURCE at line N. [CAUSE]"; the cause is what the author needs.
  std::string cause = report;
  const size_t open = report.find(". [");
  if (open != std::string::npos && !report.empty() && report.back() == ']')
    cause = report.substr(open + 3, report.size() - open - 4);
  // The databases by the name the build gave them, not by the folder they were opened from.
  static const std::regex database(R"re((?:[^"\s]*/)?pdbs/([^/"\s]+)\.pdb)re");
  static const std::regex record(R"re(record (\d+))re");
  std::smatch found;
  std::string name;
  if (std::regex_search(cause, found, database)) name = found[1].str();
  cause = std::regex_replace(cause, database, "pdbs/$1.pdb");
  const auto world = sources.find(name);
  if (world == sources.end() || world->second.empty())
    return "the game does not open what was built: " + cause;
  uint32_t id = 0;
  if (std::regex_search(cause, found, record)) id = uint32_t(std::stoul(found[1].str()));
  auto at = world->second.upper_bound(uint16_t(std::min<uint32_t>(id, 0xFFFF)));
  const RecordSource& source = at == world->second.begin() ? world->second.begin()->second : (--at)->second;
  std::string file = source.file;
  int line = source.line;
  // A record of many named things: the line of the first name the cause quotes that its sources give.
  if (line == 0) {
    static const std::regex quoted(R"re("([A-Za-z0-9_]+)")re");
    const std::vector<std::string> searched = source.searched.empty() ? std::vector{file} : source.searched;
    for (auto it = std::sregex_iterator(cause.begin(), cause.end(), quoted);
         it != std::sregex_iterator() && line == 0; ++it)
      for (const std::string& candidate : searched) {
        if (const int hit = LineOfWord(candidate, (*it)[1].str())) {
          file = candidate;
          line = hit;
          break;
        }
      }
  }
  return (line != 0 ? OrvaneTools::AtLine(file, line, "") : file + ": ") +
         "the game does not open what was built: " + cause;
}

void OpenAsTheGameDoes(const std::filesystem::path& out, const RecordSources& sources) {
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
  if (!opened) throw std::runtime_error(NameTheSource(report, sources));
}

}  // namespace OrvaneData
