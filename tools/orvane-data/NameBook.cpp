#include "NameBook.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "Core/String.h"
#include "Game/SCharacterCreationHost.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMapEntryNames.h"
#include "Game/SPlayer.h"
#include "Game/SWorldNames.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SAttributes.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SRaces.h"
#include "Objects/SScenes.h"
#include "Objects/SSkills.h"
#include "Script/SScriptFunction.h"
#include "common/ScriptCheck.h"
#include "common/SourceText.h"

namespace OrvaneData {

namespace {

// The map objects that talk as the NPC their entry is named after.
constexpr uint8_t kShopDoorKind = 11;
constexpr uint8_t kPersonKind = 12;

// What a name of each kind is, in a refusal.
const char* KindWords(NameBook::Kind kind) {
  switch (kind) {
    case NameBook::Kind::kSound:
      return "sound";
    case NameBook::Kind::kSpell:
      return "spell";
    case NameBook::Kind::kNpc:
      return "NPC";
    case NameBook::Kind::kTopic:
      return "topic of a conversations.txt";
    case NameBook::Kind::kNamedConversation:
      return "named conversation of a conversations.txt";
    case NameBook::Kind::kFace:
      return "face";
    case NameBook::Kind::kLook:
      return "monster look";
    case NameBook::Kind::kPortrait:
      return "face or monster look";
    case NameBook::Kind::kInterior:
      return "interior";
    case NameBook::Kind::kMapObject:
      return "map object";
    case NameBook::Kind::kSpellEffect:
      return "spell effect";
    case NameBook::Kind::kItemAnimation:
      return "item animation";
    case NameBook::Kind::kItemPicture:
      return "item picture";
    case NameBook::Kind::kItemClass:
      return "item class";
    case NameBook::Kind::kItemType:
      return "item type";
    case NameBook::Kind::kVariant:
      return "media variant";
    case NameBook::Kind::kProgram:
      return "program of a scripts folder";
    case NameBook::Kind::kDisease:
      return "disease";
    case NameBook::Kind::kAbility:
      return "ability";
    case NameBook::Kind::kPicture:
      return "picture";
    case NameBook::Kind::kScene:
      return "cut-scene";
    case NameBook::Kind::kGlobal:
      return "global";
    case NameBook::Kind::kQuest:
      return "quest";
    case NameBook::Kind::kMonsterType:
      return "monster type";
    case NameBook::Kind::kSky:
      return "sky";
    case NameBook::Kind::kWorld:
      return "world";
    case NameBook::Kind::kMap:
      return "map";
    case NameBook::Kind::kDestination:
      return "entry";
    case NameBook::Kind::kEntry:
      return "entry of a map";
    case NameBook::Kind::kSkill:
      return "skill";
    case NameBook::Kind::kAttribute:
      return "attribute";
    case NameBook::Kind::kPile:
      return "pile";
    case NameBook::Kind::kNothing:
      break;
  }
  return "name";
}

// The script functions whose argument names a record of a world, as play looks it up; play does nothing
// (or answers nothing) for a name that finds none.
struct ScriptNameUse {
  int function;
  int argument;
  NameBook::Kind kind;
};
constexpr ScriptNameUse kScriptNameUses[] = {
    {100, 0, NameBook::Kind::kGlobal},      {101, 0, NameBook::Kind::kGlobal},
    {252, 0, NameBook::Kind::kGlobal},      {253, 0, NameBook::Kind::kGlobal},
    {129, 0, NameBook::Kind::kSpell},       {154, 0, NameBook::Kind::kSpell},
    {155, 0, NameBook::Kind::kSpell},       {156, 0, NameBook::Kind::kSpell},
    {195, 0, NameBook::Kind::kSpell},       {131, 0, NameBook::Kind::kQuest},
    {132, 0, NameBook::Kind::kQuest},       {133, 0, NameBook::Kind::kQuest},
    {134, 0, NameBook::Kind::kQuest},       {135, 0, NameBook::Kind::kQuest},
    {136, 0, NameBook::Kind::kQuest},       {137, 0, NameBook::Kind::kQuest},
    {138, 0, NameBook::Kind::kItemType},    {139, 0, NameBook::Kind::kItemType},
    {140, 0, NameBook::Kind::kItemType},    {141, 0, NameBook::Kind::kItemType},
    {142, 0, NameBook::Kind::kItemType},    {157, 0, NameBook::Kind::kAbility},
    {158, 0, NameBook::Kind::kAbility},     {159, 0, NameBook::Kind::kAbility},
    {173, 0, NameBook::Kind::kDisease},     {174, 0, NameBook::Kind::kDisease},
    {175, 0, NameBook::Kind::kDisease},     {189, 0, NameBook::Kind::kNpc},
    {206, 0, NameBook::Kind::kMonsterType}, {207, 0, NameBook::Kind::kMonsterType},
    {208, 0, NameBook::Kind::kMonsterType}, {209, 0, NameBook::Kind::kMonsterType},
    {211, 0, NameBook::Kind::kSound},       {219, 0, NameBook::Kind::kScene},
    {203, 0, NameBook::Kind::kSky},         {168, 0, NameBook::Kind::kMap},
    {190, 0, NameBook::Kind::kMap},         {191, 0, NameBook::Kind::kMap},
    {151, 0, NameBook::Kind::kDestination}, {162, 0, NameBook::Kind::kDestination},
    {163, 0, NameBook::Kind::kDestination}, {228, 0, NameBook::Kind::kDestination},
    {254, 0, NameBook::Kind::kDestination}, {152, 0, NameBook::Kind::kSkill},
    {153, 0, NameBook::Kind::kSkill},       {160, 0, NameBook::Kind::kAttribute},
    {161, 0, NameBook::Kind::kAttribute},   {207, 1, NameBook::Kind::kEntry},
};

// The party's move to a cell of the map it stands on, a monster made on one, and the party's moves that
// may take it to another map (to an entry, with or without a question, by a spell, to a prison, by ship).
constexpr int kMovePos = 165;
constexpr int kCreateMonsterPos = 208;
constexpr int kLeavingMoves[] = {151, 162, 163, 195, 228, 234, 254};

std::string MapFileName(const OrvaneTools::MapSource& map) {
  return std::filesystem::path(map.file).filename().string();
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The function's name in the script function table.
std::string FunctionName(int id) {
  for (const SScriptFunction& function : SEngineManager::FunctionRows())
    if (function.id == id) return function.name;
  return std::to_string(id);
}

}  // namespace

std::vector<WorldTextSection> NameBook::ReadText(const std::filesystem::path& file) {
  std::vector<WorldTextSection> sections = ReadWorldTextFile(file);
  // A page belongs to the scene above it.
  const char* scene = nullptr;
  size_t page = 0;
  for (const WorldTextSection& section : sections) {
    if (section.kind == "scene") {
      scene = section.name.c_str();
      page = 0;
    }
    UseFields(section, section.kind == "page" && page++ < SScenes::AnimatedPages(scene));
  }
  return sections;
}

void NameBook::UseFields(const WorldTextSection& section, bool animated) {
  using OrvaneTools::SourceFields;
  // A kind of section no table has is its reader's to refuse.
  if (!SourceFields::Knows(section.kind)) return;
  const std::string head = "[" + section.kind + " " + section.name + "]";
  const auto use = [&](const SourceFields::Field& row, const std::string& value, int line,
                       const std::string& field) {
    if (row.when != nullptr) {
      const std::string when = row.when;
      const size_t equals = when.find('=');
      const bool unless = equals > 0 && when[equals - 1] == '!';
      const std::string* other = section.Find(when.substr(0, unless ? equals - 1 : equals));
      if ((other != nullptr && *other == when.substr(equals + 1)) == unless) return;
    }
    if (row.unlessAnimated && animated) return;
    for (const SourceFields::Name& name : SourceFields::NamesOf(row, value))
      Use(name.kind, name.name, OrvaneTools::AtLine(section.file, line, head), field, row.openedBefore,
          nullptr, row.orItsConversation ? section.name : std::string());
  };
  if (const SourceFields::Field* own = SourceFields::Find(section.kind, ""))
    use(*own, section.name, section.line, "its name");
  std::map<std::string, int> given;
  for (const WorldTextField& field : section.fields) {
    const SourceFields::Field* row = SourceFields::Find(section.kind, field.key);
    if (row == nullptr) section.FailField(field, "unknown key: nothing reads it");
    if (const auto [first, added] = given.emplace(field.key, field.line); !added && !row->repeats)
      section.FailField(
          field, "given twice, first at line " + std::to_string(first->second) + ": only that one is read");
    use(*row, field.value, field.line, field.key);
  }
}

void NameBook::UseField(const OrvaneTools::SourceFields::Field& row, const std::string& value,
                        const std::string& where, const OrvaneTools::MapSource* map) {
  for (const OrvaneTools::SourceFields::Name& name : OrvaneTools::SourceFields::NamesOf(row, value))
    Use(name.kind, name.name, where, row.key, row.openedBefore, map);
}

void NameBook::BeginWorld(const std::string& id) {
  worlds_.push_back({id, {}});
}

void NameBook::Define(Kind kind, const std::string& name) {
  if (worlds_.empty() || name.empty()) return;
  const bool anyCase = kind == Kind::kSkill || kind == Kind::kAttribute;
  defined_.emplace(std::make_pair(kind, anyCase ? Lower(name) : name), worlds_.size() - 1);
}

void NameBook::Use(Kind kind, const std::string& name, const std::string& where, const std::string& field,
                   bool openedBefore, const OrvaneTools::MapSource* map, const std::string& owner) {
  if (worlds_.empty() || name.empty()) return;
  uses_.push_back({kind, name, where, field, openedBefore, worlds_.size() - 1, map, owner});
}

void NameBook::UseScript(const std::vector<uint8_t>& block, uint32_t recordOffset, const std::string& file,
                         const std::function<int(int line)>& lines, const std::string& program) {
  for (const OrvaneTools::ScriptCheck::LiteralArgument& literal :
       OrvaneTools::ScriptCheck::LiteralArguments(block, recordOffset)) {
    // The entry of the current world a call goes to; the interpreter ends the program at one it lacks.
    if (literal.argument < 0) {
      if (String::StrCmpNoCase(literal.text.c_str(), "player") != 0 &&
          String::StrCmpNoCase(literal.text.c_str(), "(this)") != 0)
        Use(Kind::kEntry, literal.text, file + " line " + std::to_string(lines(literal.line)) + ":",
            "the object of " + FunctionName(literal.function));
      continue;
    }
    for (const ScriptNameUse& use : kScriptNameUses) {
      if (use.function != literal.function || use.argument != literal.argument) continue;
      // The ship's way home is the game's own.
      if (use.function == 254 && literal.text == "expback") continue;
      Use(use.kind, literal.text, file + " line " + std::to_string(lines(literal.line)) + ":",
          FunctionName(use.function) + "'s argument");
    }
  }
  // Play finds a program by name in the first world that has it.
  if (program.empty() || programMoves_.count(program) != 0) return;
  std::vector<CellMove>& moves = programMoves_[program];
  for (const OrvaneTools::ScriptCheck::Call& call : OrvaneTools::ScriptCheck::Calls(block, recordOffset)) {
    const bool player = call.object && String::StrCmpNoCase(call.object->c_str(), "player") == 0;
    // After a move to an entry, a voyage, a prison or a spell the party may stand on another map.
    if (player && std::find(std::begin(kLeavingMoves), std::end(kLeavingMoves), call.function) !=
                      std::end(kLeavingMoves))
      break;
    // The party's cell is the first two arguments, a new monster's the second and third.
    size_t first = 0;
    if (call.function == kCreateMonsterPos)
      first = 1;
    else if (call.function != kMovePos || !player)
      continue;
    if (call.arguments.size() >= first + 2 && call.arguments[first].isNumber &&
        call.arguments[first + 1].isNumber)
      moves.push_back({call.function, call.arguments[first].number, call.arguments[first + 1].number,
                       file + " line " + std::to_string(lines(call.line)) + ":"});
  }
}

void NameBook::CheckMoves() const {
  for (const World& world : worlds_)
    for (const OrvaneTools::WorldMaps* maps : world.maps)
      for (const OrvaneTools::MapSource& map : maps->maps)
        for (size_t i = 0; i < map.contents.entries.size() && i < map.entryLines.size(); ++i) {
          const SMapEntryNames* names = map.contents.entries[i]->names.get();
          if (names == nullptr || names->scriptProgram == nullptr) continue;
          const auto moves = programMoves_.find(names->scriptProgram);
          if (moves != programMoves_.end())
            CheckMoves(moves->second, map,
                       "the entry " + std::string(names->name != nullptr ? names->name : "") + " (" +
                           MapFileName(map) + ":" + std::to_string(map.entryLines[i].line) +
                           ") runs the program there");
        }
  // A race's start program runs once the new game has put the party on its start.
  const std::string start = SGame::kStartEntryName;
  const OrvaneTools::MapSource* map = nullptr;
  if (FindEntry(WorldOf(start), start, &map) == nullptr) return;
  for (int32_t race = 0; race < SPlayer::kRaceCount; ++race) {
    const auto moves = programMoves_.find(SPlayer::StartProgram(race));
    if (moves != programMoves_.end())
      CheckMoves(moves->second, *map,
                 "a new game runs the program there, on its start " + start + " (" + MapFileName(*map) + ":" +
                     std::to_string(map->entryLineByName.at(start)) + ")");
  }
}

void NameBook::CheckMoves(const std::vector<CellMove>& moves, const OrvaneTools::MapSource& map,
                          const std::string& runner) const {
  // The cell is the map's own, on a surface tile as in a dungeon; beyond the stored cells play puts
  // the party or the monster in rock, or on a tile does nothing.
  for (const CellMove& move : moves) {
    const bool party = move.function == kMovePos;
    const bool stored =
        move.x >= 0 && move.y >= 0 && move.x < map.contents.area.width && move.y < map.contents.area.height;
    const std::string fault = !stored ? SDungeonMap::BeyondText()
                              : party ? map.PartyFault(move.x, move.y)
                                      : map.RockFault(move.x, move.y);
    if (fault.empty()) continue;
    throw std::runtime_error(move.where + (party ? " player." : " ") + FunctionName(move.function) +
                             " puts " + (party ? "the party" : "its monster") + " at (" +
                             std::to_string(move.x) + ", " + std::to_string(move.y) + ") of the map " +
                             map.name + ", " + fault + ": " + runner);
  }
}

void NameBook::AddMaps(const OrvaneTools::WorldMaps& maps) {
  if (worlds_.empty()) return;
  worlds_.back().maps.push_back(&maps);
  for (const OrvaneTools::MapSource& map : maps.maps)
    for (const OrvaneTools::MapSource::LineField& field : map.fields) {
      // As the map's own refusals name a line: "FILE:LINE: entry NAME", "FILE:LINE: 'CODE':".
      const std::string line = field.section.substr(4);
      const std::string what = line == "legend"                          ? "'" + field.name + "':"
                               : field.key.empty() || line == "defaults" ? line
                                                                         : line + " " + field.name;
      UseField(*field.row, field.value, map.file + ":" + std::to_string(field.line) + ": " + what, &map);
    }
}

void NameBook::AddPicture(const std::string& name, const std::string& where) {
  Define(Kind::kPicture, name);
  pictures_.emplace_back(name, where);
}

void NameBook::SetRaceName(int race, const std::string& name) {
  raceNames_[race] = name;
}

bool NameBook::Defined(Kind kind, const std::string& name, size_t upTo,
                       const OrvaneTools::MapSource* map) const {
  if (kind == Kind::kPile) {
    // Pile 0 is none.
    const std::optional<long> id = OrvaneTools::WholeNumber(name, 0);
    if (id && *id == 0) return true;
    if (map != nullptr)
      for (const auto& pile : map->contents.piles)
        if (id && pile->id == *id) return true;
    return false;
  }
  if (kind == Kind::kWorld) {
    for (const World& world : worlds_)
      if (world.id == name) return true;
    return false;
  }
  if (kind == Kind::kMap) {
    for (const World& world : worlds_)
      for (const OrvaneTools::WorldMaps* maps : world.maps)
        for (const OrvaneTools::MapSource& map : maps->maps)
          if (map.name == name) return true;
    return false;
  }
  if (kind == Kind::kEntry) return !Holder(name).empty();
  if (kind == Kind::kSkill || kind == Kind::kAttribute) {
    // The compiled-in rows answer their keys and names; a world's texts give other names.
    static SSkills skills;
    static SAttributes attributes;
    static const bool ready = (skills.Init(nullptr), attributes.Init(nullptr), true);
    (void)ready;
    const bool compiled = kind == Kind::kSkill ? skills.FindByName(name.c_str()) != 0
                                               : attributes.FindByName(name.c_str()) != 0;
    return compiled || defined_.count({kind, Lower(name)}) != 0;
  }
  if (kind == Kind::kPortrait) return Defined(Kind::kFace, name, upTo) || Defined(Kind::kLook, name, upTo);
  const auto found = defined_.find({kind, name});
  return found != defined_.end() && found->second <= upTo;
}

std::string NameBook::WorldOf(const std::string& name) const {
  for (const World& world : worlds_)
    if (name.compare(0, 4, world.id) == 0) return world.id;
  return std::string();
}

const SMapEntry* NameBook::FindEntry(const std::string& id, const std::string& name,
                                     const OrvaneTools::MapSource** in) const {
  for (const World& world : worlds_) {
    if (world.id != id) continue;
    for (const OrvaneTools::WorldMaps* maps : world.maps)
      for (const OrvaneTools::MapSource& map : maps->maps)
        for (const auto& entry : map.contents.entries)
          if (entry->names != nullptr && entry->names->name != nullptr && name == entry->names->name) {
            if (in != nullptr) *in = &map;
            return entry.get();
          }
    return nullptr;
  }
  return nullptr;
}

bool NameBook::Holds(const std::string& id, const std::string& name) const {
  return FindEntry(id, name, nullptr) != nullptr;
}

std::string NameBook::Holder(const std::string& name) const {
  for (const World& world : worlds_)
    if (Holds(world.id, name)) return world.id;
  return std::string();
}

bool NameBook::TalksAs(const std::string& name) const {
  for (const World& world : worlds_)
    if (Defined(Kind::kNamedConversation,
                SNpcConversations::NameUnder(name.c_str(), (world.id + "_").c_str()), worlds_.size()))
      return true;
  return false;
}

std::string NameBook::ArrivalFault(const std::string& destination) const {
  std::string target, question;
  SMapObject::SplitTarget(destination.c_str(), target, question);
  const OrvaneTools::MapSource* map = nullptr;
  const SMapEntry* entry = FindEntry(WorldOf(target), target, &map);
  if (entry == nullptr) return std::string();
  // A script's move puts the party on the entry's cell, as a passage's key does.
  const std::string fault = map->PartyFault(entry->x, entry->y);
  if (fault.empty()) return fault;
  return "leads to \"" + target + "\" (" + map->file + ":" + std::to_string(map->entryLineByName.at(target)) +
         "), which puts the party at (" + std::to_string(entry->x) + ", " + std::to_string(entry->y) + "), " +
         fault;
}

void NameBook::Check(const OrvaneTools::MapObjectsByName& objects) const {
  const auto worldOf = [&](const std::string& name) { return WorldOf(name); };
  const auto holds = [&](const std::string& id, const std::string& name) { return Holds(id, name); };
  const auto holder = [&](const std::string& name) { return Holder(name); };
  for (const Use_& use : uses_) {
    if (use.kind == Kind::kDestination) {
      // As a passage without a question leads there from any world.
      const std::string fault = SWorldNames::PassageFault(use.name.c_str(), "", worldOf, holds, holder);
      if (!fault.empty()) throw std::runtime_error(use.where + " " + use.field + " " + fault);
      const std::string arrival = ArrivalFault(use.name);
      if (!arrival.empty()) throw std::runtime_error(use.where + " " + use.field + " " + arrival);
      continue;
    }
    if (Defined(use.kind, use.name, use.openedBefore ? use.world : worlds_.size(), use.map)) continue;
    if (!use.owner.empty() && TalksAs(use.owner)) continue;
    throw std::runtime_error(use.where + (use.field.empty() ? "" : " " + use.field) + " \"" + use.name +
                             "\" is no " + KindWords(use.kind) +
                             (use.map != nullptr && use.kind == Kind::kPile ? " of its map"
                              : use.openedBefore ? " of its world or of one the game opens before it"
                                                 : " of any world of the game") +
                             (use.owner.empty() ? ""
                                                : ", and no world has a named conversation of the name \"" +
                                                      use.owner + "\" for it to speak"));
  }
  CheckEntries(objects);
  CheckCreation();
  CheckMoves();
}

void NameBook::CheckEntries(const OrvaneTools::MapObjectsByName& objects) const {
  const auto worldOf = [&](const std::string& name) { return WorldOf(name); };
  const auto holds = [&](const std::string& id, const std::string& name) { return Holds(id, name); };
  const auto holder = [&](const std::string& name) { return Holder(name); };
  for (const World& world : worlds_) {
    for (const OrvaneTools::WorldMaps* maps : world.maps) {
      for (const OrvaneTools::MapSource& map : maps->maps) {
        for (size_t i = 0; i < map.contents.entries.size() && i < map.entryLines.size(); ++i) {
          const SMapEntryNames* names = map.contents.entries[i]->names.get();
          const std::string where = map.file + ":" + std::to_string(map.entryLines[i].line) + ": entry " +
                                    (names != nullptr && names->name != nullptr ? names->name : "");
          const char* key = names != nullptr ? names->npcKey : nullptr;
          // A monster's entry, or a person's, gives its scripts and its talk the NPC its key names.
          bool person = (map.contents.entries[i]->flags & SMapEntry::kFlagMonster) != 0;
          for (const std::string& name : map.entryLines[i].objects)
            if (const auto object = objects.find(name);
                object != objects.end() && object->second->kind == kPersonKind)
              person = true;
          if (person && key != nullptr && key[0] != 0 && !Defined(Kind::kNpc, key, worlds_.size()))
            throw std::runtime_error(where + ": key=" + key +
                                     " is no NPC of any world of the game: the scripts of the monster or "
                                     "person on it would find no NPC");
          // A program runs in place of the objects' own rules; it is looked up with the line's other names.
          const char* program = names != nullptr ? names->scriptProgram : nullptr;
          if (program != nullptr && program[0] != 0) continue;
          for (const std::string& name : map.entryLines[i].objects) {
            const auto object = objects.find(name);
            if (object == objects.end()) continue;
            // A shop door and a person talk as the NPC of the entry's own name.
            const uint8_t kind = object->second->kind;
            const std::string talker = names != nullptr && names->name != nullptr ? names->name : "";
            if ((kind == kShopDoorKind || kind == kPersonKind) &&
                !Defined(Kind::kNpc, talker, worlds_.size()))
              throw std::runtime_error(where + ": its " + name + " talks as the NPC \"" + talker +
                                       "\" of its name, which is no NPC of any world of the game: it would "
                                       "answer nothing");
            const SMapObject::KeyUse use = object->second->GetKeyUse();
            if (use == SMapObject::KeyUse::kDestination) {
              const std::string fault = SWorldNames::PassageFault(key, world.id, worldOf, holds, holder);
              if (!fault.empty()) throw std::runtime_error(where + ": its " + name + " " + fault);
            } else if (use == SMapObject::KeyUse::kKeyItem && key != nullptr &&
                       !Defined(Kind::kItemType, key, worlds_.size())) {
              throw std::runtime_error(
                  where + ": the door " + name + " opens with the key \"" + key +
                  "\", which is no item type of any world of the game: no key would open it");
            }
          }
        }
      }
    }
  }
}

void NameBook::CheckCreation() const {
  // A portrait shows in play only as a face: creation's own heads must be faces.
  const char* first = SCharacterCreationHost::kFirstPortrait;
  // The heads are named after the world whose faces.txt lists them.
  const std::string faces = "worlds/" + std::string(first, 4) + "/faces.txt";
  if (!Defined(Kind::kFace, first, worlds_.size()))
    throw std::runtime_error(faces + std::string(": the portrait character creation shows first, \"") +
                             first +
                             "\", is no face of any world of the game: a new character would wear it black");
  SRaces races;
  races.Init(nullptr);
  for (int race = 1; race < SRaces::kCount; ++race) {
    const auto given = raceNames_.find(race);
    const std::string name = given != raceNames_.end() ? given->second : races.GetName(race);
    const std::string head = SCharacterCreationHost::RaceHead(race, name);
    if (!Defined(Kind::kFace, head, worlds_.size()))
      throw std::runtime_error(faces + ": the portrait character creation shows for the race " + name +
                               ", \"" + head +
                               "\", is no face of any world of the game: a character of that race would "
                               "wear it black");
  }
  bool isle = false;
  for (const World& world : worlds_) isle = isle || world.id == "isle";
  for (const auto& [name, where] : pictures_) {
    if (!SCharacterCreationHost::IsHead(name.c_str()) &&
        !SCharacterCreationHost::IsNpcFace(name.c_str(), isle))
      continue;
    if (!Defined(Kind::kFace, name, worlds_.size()))
      throw std::runtime_error(
          where + ": the picture " + name +
          " is one character creation offers as a portrait, but no face of any world of the "
          "game: a character who took it would wear it black");
  }
}

}  // namespace OrvaneData
