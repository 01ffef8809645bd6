#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace OrvaneData {

// A world of packages.txt or worlds.txt: "NAME ID TITLE...", its database written as pdbs/NAME.pdb.
struct ListedWorld {
  std::string name;
  std::string id;
  std::string title;
};

// The worlds of the two lists in the order a new game opens them: the built-in packages as the game
// names them, then the extra worlds in the order the game's scan of "pdbs" lists their databases, by
// name. A package the game never opens, a malformed row, and a name or id given twice are refused.
std::vector<ListedWorld> GameOrder(const std::vector<std::vector<std::string>>& packages,
                                   const std::vector<std::vector<std::string>>& worlds);

// Opens the databases built under `out` as a new game opens them, with the game's own world loader and
// in its order, and resolves their pictures as the game does next. A fatal report of the game (naming
// the world file, the record and the cause) is thrown as std::runtime_error. Nothing outside a
// temporary folder is written.
void OpenAsTheGameDoes(const std::filesystem::path& out);

}  // namespace OrvaneData
