#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/SourceText.h"

namespace OrvaneData {

// A world of packages.txt or worlds.txt: "NAME ID TITLE...", its database written as pdbs/NAME.pdb.
struct ListedWorld {
  std::string name;
  std::string id;
  std::string title;
  std::string list;  // "packages.txt" or "worlds.txt"
  int line = 0;      // of the list
};

// The worlds of the two lists in the order a new game opens them: the built-in packages as the game
// names them, then the extra worlds in the order the game's scan of "pdbs" lists their databases, by
// name. A package the game never opens, a malformed row, and a name or id given twice are refused,
// naming the list's line.
std::vector<ListedWorld> GameOrder(const std::vector<OrvaneTools::SourceRow>& packages,
                                   const std::vector<OrvaneTools::SourceRow>& worlds);

// Where the author wrote what a record of a built database holds: a source file, with its line when
// one line gives the record.
struct RecordSource {
  std::string file;
  int line = 0;
  // Without a line: the files searched for the first name the report quotes (the file itself when none).
  std::vector<std::string> searched;
};
// The records of the databases of a build, by database name ("OrvaneBase") and record id. A record
// missing from it is named by the first record of the same database below it: a chunk's records follow
// its first, and a map's follow its base.
using RecordSources = std::map<std::string, std::map<uint16_t, RecordSource>>;

// Opens the databases built under `out` as a new game opens them, with the game's own world loader and
// in its order, and resolves their pictures as the game does next. A fatal report of the game is thrown
// as std::runtime_error naming the source that wrote the record the report names (found in `sources`),
// the game's cause, and the database and record. Nothing outside a temporary folder is written.
void OpenAsTheGameDoes(const std::filesystem::path& out, const RecordSources& sources);

// The refusal of a fatal report of the game's open: each "DIR/pdbs/NAME.pdb record N" it names becomes
// "pdbs/NAME.pdb record N", led by the source file (and line) that wrote that record.
std::string NameTheSource(const std::string& report, const RecordSources& sources);

}  // namespace OrvaneData
