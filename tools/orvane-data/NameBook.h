#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Script/SScriptFunction.h"
#include "WorldText.h"
#include "common/MapSource.h"
#include "common/SourceFields.h"

namespace OrvaneData {

// The names the worlds' sources define and the names their records use, gathered while the sources are
// read in the game's order of worlds, and looked up before anything is painted as play looks each one
// up: most among every world of the game, a conversation that an NPC stores by reference among those
// of its world and of the worlds opened before it, a passage's destination as the exploration follows
// it. A name that finds nothing where play would silently do nothing, draw nothing or play nothing
// refuses the build, naming the file and line that use it. The game checks those of them that play has
// no rule of its own for when a world opens (Game/SWorldNames): a door's key and a variant list, for two,
// are the author's to hear of here alone.
class NameBook {
 public:
  using Kind = OrvaneTools::NameKind;

  // The sections of a world's text, each given to UseFields.
  std::vector<WorldTextSection> ReadText(const std::filesystem::path& file);
  // A section's fields as the field table reads them: a key the section does not have, or one it reads
  // once given twice, is refused at its line; each name a field gives is looked up at the field's line.
  // `animated`: the section is a cut-scene page that the screen shows as its own animation.
  void UseFields(const WorldTextSection& section, bool animated = false);
  // A field of another source (a map's line, a row of a table) by the row of the field table its reader
  // found for its key: `where` is the file and line with the line's kind, `map` the map a pile of the
  // line is one of.
  void UseField(const OrvaneTools::SourceFields::Field& row, const std::string& value,
                const std::string& where, const OrvaneTools::MapSource* map = nullptr);
  // The world whose sources are read from now on.
  void BeginWorld(const std::string& id);
  void Define(Kind kind, const std::string& name);
  // A picture of a world's media chunk that its sources do not list.
  void DefinePicture(const std::string& name) { Define(Kind::kPicture, name); }
  // A record's use of a name: `where` is the file and line with the record ("FILE line N: [KIND NAME]"),
  // `field` the field that names it. `openedBefore`: only the worlds up to this one answer it. `owner`:
  // the record whose named conversation answers when the name finds nothing.
  void Use(Kind kind, const std::string& name, const std::string& where, const std::string& field,
           bool openedBefore = false, const OrvaneTools::MapSource* map = nullptr,
           const std::string& owner = std::string());
  // A compiled program's calls, each by its function's row of the game's script function table: as many
  // arguments as the row reads, a literal number where play reads one, an object where only the player
  // answers. The names it passes as literals to the functions that look up a world's records by name are
  // looked up with the others. `file` is the program's source, `lines` turns a program line into a
  // source line. `program` names a program of a scripts folder, whose calls are asked again on the maps
  // that run it: the literal cells the party or a new monster is put on, the entry that answers a call
  // without an object, the world a move of the party to an entry stays in. A call play cannot use
  // throws.
  void UseScript(const std::vector<uint8_t>& block, uint32_t recordOffset, const std::string& file,
                 const std::function<int(int line)>& lines, const std::string& program = std::string());
  // The maps of the world being read, with their entries' lines and the objects placed on them; the
  // fields of their lines are used as UseField does.
  void AddMaps(const OrvaneTools::WorldMaps& maps);
  // A picture of a world's pictures.txt, which character creation offers as a portrait when its name
  // is one of the heads (Game/SCharacterCreationHost).
  void AddPicture(const std::string& name, const std::string& where);
  // The display name of a race of the race table (1..5) as a world's races.txt gives it.
  void SetRaceName(int race, const std::string& name);
  // Throws std::runtime_error for the first name that finds nothing, in the game's order of worlds;
  // `objects` are the map objects of every world, by name.
  void Check(const OrvaneTools::MapObjectsByName& objects) const;

 private:
  struct Use_ {
    Kind kind;
    std::string name, where, field;
    bool openedBefore;
    size_t world;
    const OrvaneTools::MapSource* map;
    std::string owner;  // the record whose named conversation answers when the name finds nothing
  };
  struct World {
    std::string id;
    std::vector<const OrvaneTools::WorldMaps*> maps;
  };
  bool Defined(Kind kind, const std::string& name, size_t upTo,
               const OrvaneTools::MapSource* map = nullptr) const;
  // Which world's id a destination begins with, whether the world of an id holds an entry of a name, and
  // the first world that does.
  std::string WorldOf(const std::string& name) const;
  // The entry of a name in the maps of the world of an id, and the map that holds it.
  const SMapEntry* FindEntry(const std::string& id, const std::string& name,
                             const OrvaneTools::MapSource** in) const;
  bool Holds(const std::string& id, const std::string& name) const;
  std::string Holder(const std::string& name) const;
  // Whether a named conversation of the name answers in some world, as the talk looks for it under the
  // prefix of the world it is met in.
  bool TalksAs(const std::string& name) const;
  // What keeps the party from standing on the cell of the entry a destination names; empty when nothing.
  std::string ArrivalFault(const std::string& destination) const;
  void CheckEntries(const OrvaneTools::MapObjectsByName& objects) const;
  void CheckCreation() const;
  // A call of a program that what runs it decides: one without an object, which goes to the entry that
  // runs the program; a move of the party, or of a new monster, to a literal cell of the map it runs
  // on; a move of the party to a literal entry, which play makes only within the world it stands in.
  struct ProgramCall {
    const SScriptFunction* function = nullptr;
    std::string where;  // "FILE line N:"
    bool withoutObject = false;
    bool hasCell = false;
    int x = 0, y = 0;
    std::string destination;
  };
  // What runs a program: an entry of a map (null for a race's start program, run with no entry), the
  // world of that map, where the party stands, and the words that name it.
  struct Runner {
    const OrvaneTools::MapSource* map;
    const SMapEntry* entry;
    std::string world;
    std::string words;
  };
  void CheckPrograms() const;
  void CheckProgram(const std::vector<ProgramCall>& calls, const Runner& runner) const;

  std::vector<World> worlds_;
  // Each name's kinds, with the first world that defines it.
  std::map<std::pair<Kind, std::string>, size_t> defined_;
  std::vector<Use_> uses_;
  std::map<int, std::string> raceNames_;
  std::vector<std::pair<std::string, std::string>> pictures_;     // name, where
  std::map<std::string, std::vector<ProgramCall>> programCalls_;  // by program, the first of a name
};

}  // namespace OrvaneData
