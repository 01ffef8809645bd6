/*
 * Collects the names that a game's texts, maps and scripts define and use, and refuses a use that
 * nothing answers. BeginWorld starts a world, and the definitions, uses and maps that follow
 * belong to the world begun last. Uses are only recorded at first, because a later world may
 * define the name; Check resolves them once everything is in. UseScript throws at once for faults
 * a call shows by itself, such as a wrong number of arguments, and keeps the calls whose outcome
 * depends on where their program runs. CheckPrograms then sets those against the entries that run
 * the program.
 */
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
#include "Script/SScriptValue.h"
#include "common/ScriptCheck.h"
#include "common/SourceText.h"

namespace OrvaneData {

namespace {

// The map objects that talk as the NPC their entry is named after.
constexpr uint8_t kShopDoorKind = 11;
constexpr uint8_t kPersonKind = 12;

// What a name of each kind is, in a refusal.
const char* KindWords(NameBook::Kind kind) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point at a
  // new kind without words here. Such a kind, like kNothing, falls through to the plain word after
  // the switch.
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
  // Compared letter by letter with the name in the game's function row, so it has to be spelled
  // exactly as there.
  const char* function;
  // Counted from 0 among the arguments the call gives.
  int argument;
  NameBook::Kind kind;
};
// A function may have several rows: createmonsterobj names a monster type in its first argument
// and an entry in its second. UseScript therefore goes through the whole table and does not stop
// at the first match.
constexpr ScriptNameUse kScriptNameUses[] = {
    {"getglobal", 0, NameBook::Kind::kGlobal},
    {"setglobal", 0, NameBook::Kind::kGlobal},
    {"getglobalstr", 0, NameBook::Kind::kGlobal},
    {"setglobalstr", 0, NameBook::Kind::kGlobal},
    {"isspell", 0, NameBook::Kind::kSpell},
    {"addspell", 0, NameBook::Kind::kSpell},
    {"removespell", 0, NameBook::Kind::kSpell},
    {"knowsspell", 0, NameBook::Kind::kSpell},
    {"executespell", 0, NameBook::Kind::kSpell},
    {"addquest", 0, NameBook::Kind::kQuest},
    {"solvequest", 0, NameBook::Kind::kQuest},
    {"failquest", 0, NameBook::Kind::kQuest},
    {"hasquest", 0, NameBook::Kind::kQuest},
    {"isquestsolved", 0, NameBook::Kind::kQuest},
    {"isquestfailed", 0, NameBook::Kind::kQuest},
    {"removequest", 0, NameBook::Kind::kQuest},
    {"finditem", 0, NameBook::Kind::kItemType},
    {"receiveitem", 0, NameBook::Kind::kItemType},
    {"removeitem", 0, NameBook::Kind::kItemType},
    {"hasitem", 0, NameBook::Kind::kItemType},
    {"itemvalue", 0, NameBook::Kind::kItemType},
    {"addability", 0, NameBook::Kind::kAbility},
    {"removeability", 0, NameBook::Kind::kAbility},
    {"hasability", 0, NameBook::Kind::kAbility},
    {"infectdisease", 0, NameBook::Kind::kDisease},
    {"curedisease", 0, NameBook::Kind::kDisease},
    {"isdiseased", 0, NameBook::Kind::kDisease},
    {"talknpc", 0, NameBook::Kind::kNpc},
    {"removemonstertypes", 0, NameBook::Kind::kMonsterType},
    {"createmonsterobj", 0, NameBook::Kind::kMonsterType},
    {"createmonsterpos", 0, NameBook::Kind::kMonsterType},
    {"createmonsterdir", 0, NameBook::Kind::kMonsterType},
    {"playsound", 0, NameBook::Kind::kSound},
    {"playscene", 0, NameBook::Kind::kScene},
    {"setweathercloud", 0, NameBook::Kind::kSky},
    {"iscurrentmap", 0, NameBook::Kind::kMap},
    {"setmapfog", 0, NameBook::Kind::kMap},
    {"resetmapfog", 0, NameBook::Kind::kMap},
    {"movemode", 0, NameBook::Kind::kDestination},
    {"move", 0, NameBook::Kind::kDestination},
    {"movequestion", 0, NameBook::Kind::kDestination},
    {"movequestionmode", 0, NameBook::Kind::kDestination},
    {"movebyship", 0, NameBook::Kind::kDestination},
    {"getskillvalue", 0, NameBook::Kind::kSkill},
    {"addskillvalue", 0, NameBook::Kind::kSkill},
    {"getattributevalue", 0, NameBook::Kind::kAttribute},
    {"addattributevalue", 0, NameBook::Kind::kAttribute},
    {"createmonsterobj", 1, NameBook::Kind::kEntry},
};

// The arguments play reads as numbers (a text by its leading digits), by function, one bit an argument
// from the first; the others are read as texts.
struct ScriptNumbers {
  const char* function;
  // Bit i stands for argument i, counted from 0. For createmonsterpos 0b110 marks the second and
  // third arguments, the cell, and leaves the first, the monster type, to be read as a text.
  unsigned arguments;
};
constexpr ScriptNumbers kScriptNumbers[] = {
    {"setglobal", 0b10},
    {"getdaydiff", 0b1},
    {"gethourdiff", 0b1},
    {"getminutediff", 0b1},
    {"passtime", 0b111},
    {"setdamage", 0b1},
    {"random", 0b1},
    {"setmapfog", 0b10},
    {"setweathercloud", 0b10},
    {"setweatherrain", 0b1},
    {"createmonsterpos", 0b110},
    {"createmonsterdir", 0b100},
    {"attractmonsters", 0b1},
    {"calmmonsters", 0b1},
    {"playsound", 0b10},
    {"setlockedstate", 0b1},
    {"settrappedstate", 0b1},
    {"setstate", 0b1},
    {"finditem", 0b10},
    {"receiveitem", 0b10},
    {"removeitem", 0b10},
    {"hasitem", 0b10},
    {"addxp", 0b1},
    {"removexp", 0b11},
    {"findgold", 0b1},
    {"receivegold", 0b1},
    {"removegold", 0b1},
    {"addskillvalue", 0b10},
    {"addattributevalue", 0b10},
    {"movepos", 0b11},
    {"sethp", 0b1},
    {"addhp", 0b1},
    {"setsp", 0b1},
    {"addsp", 0b1},
    {"executespell", 0b10},
    {"addfame", 0b1},
    {"addcrime", 0b1},
};

// Trailing arguments a call may leave out, which play reads as meant: a move without its mode is a
// plain move, a prison without its name the current map's.
struct ScriptOptional {
  const char* function;
  // Index of the first argument that may be missing, which is also the least number of arguments a
  // call has to give: 1 for movemode, 0 for movetojail.
  int from;
};
constexpr ScriptOptional kScriptOptional[] = {{"movemode", 1}, {"movetojail", 0}};

// The party's move to a cell of the map it stands on, a monster made on one; the party's moves that may
// take it to another map (to an entry, with or without a question, by a spell, to a prison, by ship), of
// which those to an entry go only within the world it stands in.
constexpr const char* kMovePos = "movepos";
constexpr const char* kCreateMonsterPos = "createmonsterpos";
// After one of these, UseScript no longer knows which map the party is on and stops keeping cells
// for the rest of the program.
constexpr const char* kLeavingMoves[] = {"movemode",         "move",       "movequestion", "executespell",
                                         "movequestionmode", "movetojail", "movebyship"};
constexpr const char* kMovesInItsWorld[] = {"movemode", "move", "movequestion", "movequestionmode"};

// A function's row of the game's script function table, by its name.
const SScriptFunction& Function(const char* name) {
  const SScriptFunction* row = SEngineManager::FindFunctionRow(name);
  // The names asked for here are constants of this code, so a miss means that they and the game's
  // table disagree. That is a fault of the program and not of the data, hence logic_error where
  // refusals of data throw runtime_error.
  if (row == nullptr) throw std::logic_error(std::string("no script function ") + name);
  return *row;
}

// The length of the list is deduced from the array, so lists of different sizes need neither a
// count nor an end mark. Rows are compared by id, and a listed name the function table lacks
// throws when the search reaches it.
template <size_t N>
bool IsOneOf(int id, const char* const (&names)[N]) {
  for (const char* name : names)
    if (Function(name).id == id) return true;
  return false;
}

// Drops the folders. The refusals that use it begin with the script's own place and mention the
// map only in brackets, where the bare file name is enough.
std::string MapFileName(const OrvaneTools::MapSource& map) {
  return std::filesystem::path(map.file).filename().string();
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, and a byte outside ASCII is negative where char is signed.
std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// What stands for an object of the target kinds of a function's row, in a refusal.
std::string TargetWords(int flags) {
  // The kinds are gathered first because the joining word depends on how many there are: three
  // give "a map object, a monster or the player", two give "a map object or a monster", and none
  // gives an empty text.
  std::vector<std::string> kinds;
  if ((flags & SScriptFunction::kMapObject) != 0) kinds.push_back("a map object");
  if ((flags & SScriptFunction::kMonster) != 0) kinds.push_back("a monster");
  if ((flags & SScriptFunction::kPlayer) != 0) kinds.push_back("the player");
  std::string words;
  for (size_t i = 0; i < kinds.size(); ++i)
    words += (i == 0 ? "" : i + 1 == kinds.size() ? " or " : ", ") + kinds[i];
  return words;
}

}  // namespace

// Reads a text file and records the names its sections use before handing the sections back, so a
// caller that gets them knows that their keys have passed UseFields.
std::vector<WorldTextSection> NameBook::ReadText(const std::filesystem::path& file) {
  std::vector<WorldTextSection> sections = ReadWorldTextFile(file);
  // A page belongs to the scene above it.
  const char* scene = nullptr;
  // Counts the pages of the current scene and starts again at each scene. If AnimatedPages answers
  // 2, the pages counted 0 and 1 are animated and the third is not.
  size_t page = 0;
  for (const WorldTextSection& section : sections) {
    if (section.kind == "scene") {
      // Points into the vector of sections, which does not change during the loop, so the pointer
      // stays valid for the pages that follow.
      scene = section.name.c_str();
      page = 0;
    }
    // The increment stands behind the test for a page, so other sections between two pages do not
    // move the count.
    UseFields(section, section.kind == "page" && page++ < SScenes::AnimatedPages(scene));
  }
  return sections;
}

// Records the names one section uses: its own name, if the table has a row for it, and then those
// in its fields. Unknown keys and forbidden repeats are refused here at once, while the names
// themselves wait for Check. For an animated page, rows marked unlessAnimated are passed over.
void NameBook::UseFields(const WorldTextSection& section, bool animated) {
  using OrvaneTools::SourceFields;
  // A kind of section no table has is its reader's to refuse.
  if (!SourceFields::Knows(section.kind)) return;
  const std::string head = "[" + section.kind + " " + section.name + "]";
  // Shared by the section's name and its fields: it first decides whether the row applies, then
  // splits the value, which may hold several names, and records each of them at the given line.
  const auto use = [&](const SourceFields::Field& row, const std::string& value, int line,
                       const std::string& field) {
    if (row.when != nullptr) {
      // A condition is written "key=value" or "key!=value". In "a!=b" the '=' is at 2 and the '!'
      // at 1, so `unless` is true, the key is cut to "a" and the value is "b".
      const std::string when = row.when;
      const size_t equals = when.find('=');
      const bool unless = equals > 0 && when[equals - 1] == '!';
      const std::string* other = section.Find(when.substr(0, unless ? equals - 1 : equals));
      // With "=" the row counts only if the section gives exactly that value, so an absent key
      // switches it off. With "!=" the row counts unless the section gives that value, so an
      // absent key leaves it on.
      if ((other != nullptr && *other == when.substr(equals + 1)) == unless) return;
    }
    if (row.unlessAnimated && animated) return;
    for (const SourceFields::Name& name : SourceFields::NamesOf(row, value))
      Use(name.kind, name.name, OrvaneTools::AtLine(section.file, line, head), field, row.openedBefore,
          nullptr, row.orItsConversation ? section.name : std::string());
  };
  // The empty key in the table stands for the name in the section's head, which is no field and so
  // is not met in the loop below.
  if (const SourceFields::Field* own = SourceFields::Find(section.kind, ""))
    use(*own, section.name, section.line, "its name");
  // Maps each key to the line it first stood on. emplace leaves an existing element alone, so a
  // second appearance still finds the first line and the refusal can name it.
  std::map<std::string, int> given;
  for (const WorldTextField& field : section.fields) {
    const SourceFields::Field* row = SourceFields::Find(section.kind, field.key);
    // The steps below rely on FailField not returning, since `row` is dereferenced there.
    if (row == nullptr) section.FailField(field, "unknown key: nothing reads it");
    if (const auto [first, added] = given.emplace(field.key, field.line); !added && !row->repeats)
      section.FailField(
          field, "given twice, first at line " + std::to_string(first->second) + ": only that one is read");
    use(*row, field.value, field.line, field.key);
  }
}

// The way in for map fields, whose table row the caller already holds. It looks at neither the
// row's condition nor its animated mark, and it passes the map along, without which a pile other
// than 0 cannot be resolved.
void NameBook::UseField(const OrvaneTools::SourceFields::Field& row, const std::string& value,
                        const std::string& where, const OrvaneTools::MapSource* map) {
  for (const OrvaneTools::SourceFields::Name& name : OrvaneTools::SourceFields::NamesOf(row, value))
    Use(name.kind, name.name, where, row.key, row.openedBefore, map);
}

// Worlds have to be begun in the order the game opens them, because a use marked openedBefore is
// judged by comparing positions in this list.
void NameBook::BeginWorld(const std::string& id) {
  worlds_.push_back({id, {}});
}

// Records that the current world gives a name. Nothing is recorded before the first world or for
// an empty name, so an empty name is never found in defined_.
void NameBook::Define(Kind kind, const std::string& name) {
  if (worlds_.empty() || name.empty()) return;
  // Skills and attributes are stored in lower case, and Defined lowers the name it looks for in
  // the same way. Names of the other kinds have to match letter by letter.
  const bool anyCase = kind == Kind::kSkill || kind == Kind::kAttribute;
  // emplace keeps the first world that defines a name. If worlds 0 and 2 both define it, position
  // 0 stays, and the name counts as known from world 0 on.
  defined_.emplace(std::make_pair(kind, anyCase ? Lower(name) : name), worlds_.size() - 1);
}

// Only records the use, with its place already worded for a refusal, and leaves the lookup to
// Check. An empty name counts as naming nothing and is dropped.
void NameBook::Use(Kind kind, const std::string& name, const std::string& where, const std::string& field,
                   bool openedBefore, const OrvaneTools::MapSource* map, const std::string& owner) {
  if (worlds_.empty() || name.empty()) return;
  uses_.push_back({kind, name, where, field, openedBefore, worlds_.size() - 1, map, owner});
}

// Goes through the calls of one script block, refuses those that are wrong wherever they run and
// records the names they give. For a named program it also keeps the calls that CheckPrograms has
// to judge by the entry running it. `lines` turns a line of the block into a line of the source
// file for the messages.
void NameBook::UseScript(const std::vector<uint8_t>& block, uint32_t recordOffset, const std::string& file,
                         const std::function<int(int line)>& lines, const std::string& program) {
  using OrvaneTools::ScriptCheck;
  // Play finds a program by name in the first world that has it.
  std::vector<ProgramCall>* calls = nullptr;
  // Making the empty list also marks the name as taken. For a block without a name, or a later
  // program of the same name, `calls` stays null: its arguments are still checked, but nothing is
  // kept for CheckPrograms.
  if (!program.empty() && programCalls_.count(program) == 0) calls = &programCalls_[program];
  // After a move to an entry, a voyage, a prison or a spell the party may stand on another map.
  bool left = false;
  for (const ScriptCheck::Call& call : ScriptCheck::Calls(block, recordOffset)) {
    // The id serves as an index, which relies on the rows standing in the order of their ids,
    // counted from kFirstId.
    const SScriptFunction& function =
        SEngineManager::FunctionRows()[size_t(call.function - SScriptFunction::kFirstId)];
    const std::string where = file + " line " + std::to_string(lines(call.line)) + ":";
    const std::string name = function.name;
    // A call may have no object, "(this)", "player" or the name of an entry. The first two are
    // treated alike, and the two fixed words are matched whatever their case.
    const bool player = call.object && String::StrCmpNoCase(call.object->c_str(), "player") == 0;
    const bool withoutObject = !call.object || String::StrCmpNoCase(call.object->c_str(), "(this)") == 0;
    // A global function needs no object, so leaving one out is neither refused here nor kept for
    // the check against the entry.
    const bool global = (function.targetFlags & SScriptFunction::kGlobal) != 0;
    // Without an object a call goes to what runs the script, never to the player.
    if (withoutObject && !global &&
        (function.targetFlags & (SScriptFunction::kMapObject | SScriptFunction::kMonster)) == 0)
      throw std::runtime_error(
          where + " " + name +
          " is called without an object, so it goes to what runs the script, and only the "
          "player answers it: player." +
          name);
    // Play reads each argument left out as an empty text (0 as a number) and drops those past the ones
    // a function reads.
    int optional = function.argumentCount;
    // Without a row here `optional` stays equal to the argument count, and the test below asks for
    // exactly that many. With a row, any count from `from` up to the full one passes.
    for (const ScriptOptional& row : kScriptOptional)
      if (name == row.function) optional = row.from;
    const int given = int(call.arguments.size());
    if (given < optional || given > function.argumentCount)
      throw std::runtime_error(
          where + " " + name + " takes " + std::to_string(function.argumentCount) +
          (function.argumentCount == 1 ? " argument" : " arguments") +
          (function.argumentText[0] != 0 ? std::string(" (") + function.argumentText + ")" : std::string()) +
          ", not " + std::to_string(given));
    // The numbers the literals give where play reads numbers: a text by its leading digits.
    std::vector<std::optional<int32_t>> numbers(call.arguments.size());
    // An element of `numbers` stays empty where play reads a text or the argument is no literal,
    // so the cell check further down can tell an unknown value from a 0.
    for (const ScriptNumbers& row : kScriptNumbers) {
      if (name != row.function) continue;
      for (size_t i = 0; i < call.arguments.size(); ++i) {
        const ScriptCheck::Call::Argument& argument = call.arguments[i];
        // Passes over arguments that play reads as texts, and those that are neither a text nor a
        // number literal, whose value the script alone does not show.
        if ((row.arguments & (1u << i)) == 0 || (!argument.isText && !argument.isNumber)) continue;
        numbers[i] = argument.isNumber ? argument.number : SScriptValue::ReadInt(argument.text);
        // A text passes only if it is the plain decimal form of the number read from it. "12"
        // passes; "12a" reads as 12 and is refused, since play would silently drop the rest.
        if (argument.isText && argument.text != std::to_string(*numbers[i]))
          throw std::runtime_error(file + " line " + std::to_string(lines(argument.line)) + ": " + name +
                                   "'s argument " + std::to_string(i + 1) + " is the text \"" +
                                   argument.text + "\", which play reads as the number " +
                                   std::to_string(*numbers[i]));
      }
    }
    // The entry of the current world a call goes to; the interpreter ends the program at one it lacks.
    if (!withoutObject && !player)
      Use(Kind::kEntry, *call.object, file + " line " + std::to_string(lines(call.objectLine)) + ":",
          "the object of " + name);
    // An argument that is no literal is left out here as well: its name is known only when the
    // script runs.
    for (const ScriptNameUse& use : kScriptNameUses) {
      if (name != use.function || size_t(use.argument) >= call.arguments.size()) continue;
      const ScriptCheck::Call::Argument& argument = call.arguments[size_t(use.argument)];
      if (!argument.isText && !argument.isNumber) continue;
      // The ship's way home is the game's own.
      if (name == "movebyship" && argument.text == "expback") continue;
      // A number is looked up by its text.
      Use(use.kind, argument.isText ? argument.text : std::to_string(argument.number),
          file + " line " + std::to_string(lines(argument.line)) + ":", name + "'s argument");
    }
    // What follows only feeds CheckPrograms, so without a list to fill it is skipped, the tracking
    // of `left` included.
    if (calls == nullptr) continue;
    ProgramCall made;
    made.function = &function;
    made.where = where;
    made.withoutObject = withoutObject && !global;
    // The party's cell is the first two arguments, a new monster's the second and third.
    const size_t first = name == kCreateMonsterPos ? 1 : 0;
    // A cell is kept only while no earlier call of the block may have taken the party to another
    // map, and only when both numbers are known. The size test guards the two accesses after it:
    // for createmonsterpos `first` is 1, so at least three arguments are needed.
    if (!left && ((name == kMovePos && player) || name == kCreateMonsterPos) && numbers.size() >= first + 2 &&
        numbers[first] && numbers[first + 1]) {
      made.hasCell = true;
      made.x = *numbers[first];
      made.y = *numbers[first + 1];
    }
    // Only a text literal can be compared with the runner's world later; otherwise the destination
    // stays empty, which CheckProgram takes as nothing to test.
    if (player && IsOneOf(function.id, kMovesInItsWorld) && !call.arguments.empty() &&
        call.arguments[0].isText)
      made.destination = call.arguments[0].text;
    // Set after the call's own destination is kept, so that the leaving move itself is still
    // checked. It is not reset within the block, so the cells of later calls go unchecked whether
    // or not play reaches this move.
    if (player && IsOneOf(function.id, kLeavingMoves)) left = true;
    // A call with none of the three has nothing that depends on the runner and is dropped.
    if (made.withoutObject || made.hasCell || !made.destination.empty()) calls->push_back(std::move(made));
  }
}

// Judges the kept calls once for each place a program runs from, first the map entries that name
// it and then the start of a new game. The same program may pass at one entry and be refused at
// another, for instance because a cell is floor on one map and rock on the next.
void NameBook::CheckPrograms() const {
  for (const World& world : worlds_)
    for (const OrvaneTools::WorldMaps* maps : world.maps)
      for (const OrvaneTools::MapSource& map : maps->maps)
        for (size_t i = 0; i < map.contents.entries.size() && i < map.entryLines.size(); ++i) {
          // entries and entryLines run in parallel, element i of one describing element i of the
          // other, and the loop ends with the shorter.
          const SMapEntry& entry = *map.contents.entries[i];
          const SMapEntryNames* names = entry.names.get();
          if (names == nullptr || names->scriptProgram == nullptr) continue;
          // A program without a list is passed over, because whether the name exists is settled
          // among the recorded uses.
          const auto calls = programCalls_.find(names->scriptProgram);
          if (calls != programCalls_.end())
            CheckProgram(calls->second,
                         {&map, &entry, world.id,
                          "the entry " + std::string(names->name != nullptr ? names->name : "") + " (" +
                              MapFileName(map) + ":" + std::to_string(map.entryLines[i].line) +
                              ") runs the program there"});
        }
  // A race's start program runs once the new game has put the party on its start, with no entry.
  const std::string start = SGame::kStartEntryName;
  const OrvaneTools::MapSource* map = nullptr;
  // If no map holds the start entry there is no place to judge the start programs from, so they
  // are left unchecked.
  if (FindEntry(WorldOf(start), start, &map) == nullptr) return;
  for (int32_t race = 0; race < SPlayer::kRaceCount; ++race) {
    // The runner made below has a null entry, which tells CheckProgram that nothing can answer a
    // call without an object. Its world is the one the start entry's name begins with.
    const auto calls = programCalls_.find(SPlayer::StartProgram(race));
    if (calls != programCalls_.end())
      CheckProgram(calls->second,
                   {map, nullptr, WorldOf(start),
                    "a new game runs the program there, on its start " + start + " (" + MapFileName(*map) +
                        ":" + std::to_string(map->entryLineByName.at(start)) + ")"});
  }
}

// Throws for the first kept call that would go wrong with this runner, testing in turn the missing
// object, the world of the destination and the cell. The messages end with the runner's words,
// because the script's line alone does not tell which entry makes the call fail.
void NameBook::CheckProgram(const std::vector<ProgramCall>& calls, const Runner& runner) const {
  const OrvaneTools::MapSource& map = *runner.map;
  for (const ProgramCall& call : calls) {
    const std::string name = call.function->name;
    // The entry that runs the program answers a call without an object by its kind.
    if (call.withoutObject) {
      // 0 means that there is no entry, and -1 an entry that is neither monster nor map object,
      // for which nothing is refused. The monster flag is tested first, so an entry with both
      // flags is judged as a monster.
      const int kind = runner.entry == nullptr                                  ? 0
                       : (runner.entry->flags & SMapEntry::kFlagMonster) != 0   ? SScriptFunction::kMonster
                       : (runner.entry->flags & SMapEntry::kFlagMapObject) != 0 ? SScriptFunction::kMapObject
                                                                                : -1;
      if (kind == 0)
        throw std::runtime_error(call.where + " " + name +
                                 " is called without an object, and no entry stands for it, so play ends the "
                                 "program there: " +
                                 runner.words);
      // targetFlags is a set of bits, so a function that both monsters and map objects answer
      // passes for either.
      if (kind > 0 && (call.function->targetFlags & kind) == 0)
        throw std::runtime_error(call.where + " " + name + " is called without an object, so it goes to " +
                                 (kind == SScriptFunction::kMonster ? "a monster" : "a map object") +
                                 ", which does not answer it (" + TargetWords(call.function->targetFlags) +
                                 " does): " + runner.words);
    }
    // An entry's name begins with the id of its world, so comparing that many characters is
    // enough: in the world "isle" a destination has to begin with "isle". A destination shorter
    // than the id fails as well.
    if (!call.destination.empty() && call.destination.compare(0, runner.world.size(), runner.world) != 0)
      throw std::runtime_error(call.where + " player." + name + " leads to \"" + call.destination +
                               "\", outside the world " + runner.world +
                               " the party stands in, and play moves it only within that: " + runner.words);
    if (!call.hasCell) continue;
    // The cell is the map's own, on a surface tile as in a dungeon; beyond the stored cells play puts
    // the party or the monster in rock, or on a tile does nothing.
    const bool party = name == kMovePos;
    // Tested before the map is asked, so PartyFault and RockFault get only cells inside the area.
    // With a width of 32, x may run from 0 to 31.
    const bool stored =
        call.x >= 0 && call.y >= 0 && call.x < map.contents.area.width && call.y < map.contents.area.height;
    // The party is held to the map's rule for the party, a monster only to the one for rock. An
    // empty text means that the cell will do.
    const std::string fault = !stored ? SDungeonMap::BeyondText()
                              : party ? map.PartyFault(call.x, call.y)
                                      : map.RockFault(call.x, call.y);
    if (fault.empty()) continue;
    throw std::runtime_error(call.where + (party ? " player." : " ") + name + " puts " +
                             (party ? "the party" : "its monster") + " at (" + std::to_string(call.x) + ", " +
                             std::to_string(call.y) + ") of the map " + map.name + ", " + fault + ": " +
                             runner.words);
  }
}

// Adds maps to the current world and records the names in their fields. Pointers to the maps are
// kept here and in the uses, so the WorldMaps object has to stay alive and unchanged until Check
// has run.
void NameBook::AddMaps(const OrvaneTools::WorldMaps& maps) {
  if (worlds_.empty()) return;
  worlds_.back().maps.push_back(&maps);
  for (const OrvaneTools::MapSource& map : maps.maps)
    for (const OrvaneTools::MapSource::LineField& field : map.fields) {
      // As the map's own refusals name a line: "FILE:LINE: entry NAME", "FILE:LINE: 'CODE':".
      const std::string line = field.section.substr(4);
      // `line` is the section's name without its first four characters, which leaves the kind of
      // the line. substr throws if a section name is shorter than that.
      const std::string what = line == "legend"                          ? "'" + field.name + "':"
                               : field.key.empty() || line == "defaults" ? line
                                                                         : line + " " + field.name;
      UseField(*field.row, field.value, map.file + ":" + std::to_string(field.line) + ": " + what, &map);
    }
}

// Besides defining the picture, this keeps its place, which CheckCreation needs for its message
// when a picture offered as a portrait is no face.
void NameBook::AddPicture(const std::string& name, const std::string& where) {
  Define(Kind::kPicture, name);
  pictures_.emplace_back(name, where);
}

// A second name for the same race replaces the first. CheckCreation takes the name from SRaces for
// a race without one here.
void NameBook::SetRaceName(int race, const std::string& name) {
  raceNames_[race] = name;
}

// Tells whether some world gives the name. `upTo` is the last world position that counts, and
// worlds_.size() sets no limit, since no position reaches it. The limit matters only to kinds that
// end in the lookup in defined_; piles, worlds, maps, entries, skills and attributes are answered
// without regard to it.
bool NameBook::Defined(Kind kind, const std::string& name, size_t upTo,
                       const OrvaneTools::MapSource* map) const {
  if (kind == Kind::kPile) {
    // Pile 0 is none.
    const std::optional<long> id = OrvaneTools::WholeNumber(name, 0);
    if (id && *id == 0) return true;
    // Pile numbers belong to one map, so without a map only pile 0 can be answered. A name that is
    // no whole number leaves `id` empty and matches no pile.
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
    // The comma expression runs both Init calls when the first skill or attribute is looked up. A
    // local static is initialized once, so later lookups reuse the filled tables.
    static const bool ready = (skills.Init(nullptr), attributes.Init(nullptr), true);
    (void)ready;
    const bool compiled = kind == Kind::kSkill ? skills.FindByName(name.c_str()) != 0
                                               : attributes.FindByName(name.c_str()) != 0;
    return compiled || defined_.count({kind, Lower(name)}) != 0;
  }
  // A portrait needs no definition of its own kind: a face or a monster look of that name answers
  // it, under the same limit.
  if (kind == Kind::kPortrait) return Defined(Kind::kFace, name, upTo) || Defined(Kind::kLook, name, upTo);
  const auto found = defined_.find({kind, name});
  // If world 2 was the first to define a name, a use limited to world 1 fails and one limited to
  // world 2 passes.
  return found != defined_.end() && found->second <= upTo;
}

// Goes by the name alone and not by the maps: its first four characters have to equal a world's
// whole id, so "isle" answers for a name that begins with "isle". The result is empty if no world
// fits, which FindEntry then finds no world for.
std::string NameBook::WorldOf(const std::string& name) const {
  for (const World& world : worlds_)
    if (name.compare(0, 4, world.id) == 0) return world.id;
  return std::string();
}

// Searches the maps of the one world `id` in the order they were added and returns the first entry
// of that name. The map it lies on is written to `in` if the caller gave a pointer; on a miss `in`
// is left as it was. The entry still belongs to its map.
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
    // The world was found but lacks the entry, and no second world of the same id is tried.
    return nullptr;
  }
  return nullptr;
}

bool NameBook::Holds(const std::string& id, const std::string& name) const {
  return FindEntry(id, name, nullptr) != nullptr;
}

// Gives the first world whose maps really hold the entry, or an empty text. WorldOf, in contrast,
// trusts the beginning of the name, so the two can differ.
std::string NameBook::Holder(const std::string& name) const {
  for (const World& world : worlds_)
    if (Holds(world.id, name)) return world.id;
  return std::string();
}

// A named conversation is looked up under each world's own prefix, the id and an underscore, for
// example "isle_". One world that has it is enough, whatever its position.
bool NameBook::TalksAs(const std::string& name) const {
  for (const World& world : worlds_)
    if (Defined(Kind::kNamedConversation,
                SNpcConversations::NameUnder(name.c_str(), (world.id + "_").c_str()), worlds_.size()))
      return true;
  return false;
}

// Gives the rest of a message if the destination's entry lies on a cell the party cannot be put
// on, and an empty text if nothing is wrong.
std::string NameBook::ArrivalFault(const std::string& destination) const {
  std::string target, question;
  SMapObject::SplitTarget(destination.c_str(), target, question);
  const OrvaneTools::MapSource* map = nullptr;
  const SMapEntry* entry = FindEntry(WorldOf(target), target, &map);
  // An unknown entry is no fault of the arrival. Check calls this after PassageFault has judged
  // whether the destination leads anywhere.
  if (entry == nullptr) return std::string();
  // A script's move puts the party on the entry's cell, as a passage's key does.
  const std::string fault = map->PartyFault(entry->x, entry->y);
  if (fault.empty()) return fault;
  return "leads to \"" + target + "\" (" + map->file + ":" + std::to_string(map->entryLineByName.at(target)) +
         "), which puts the party at (" + std::to_string(entry->x) + ", " + std::to_string(entry->y) + "), " +
         fault;
}

// To be called once all worlds, texts, scripts and maps are in, since a name defined later would
// otherwise be refused. It throws at the first fault. The recorded names come first, so the checks
// after them can pass over a missing program without a message.
void NameBook::Check(const OrvaneTools::MapObjectsByName& objects) const {
  // These hand the book's own lookups to SWorldNames, so the rule for passages stays in the game's
  // code and only the data comes from here.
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
    // A use marked openedBefore accepts names from its own world or an earlier one; for other uses
    // a name from any world will do.
    if (Defined(use.kind, use.name, use.openedBefore ? use.world : worlds_.size(), use.map)) continue;
    // An owner is recorded only for rows that let a named conversation stand in. The missing name
    // is then accepted if some world has a conversation under the owner's name.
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
  CheckPrograms();
}

// Checks what each map entry needs from the rest of the game: the NPC its key names, the NPC it
// talks as, the place its passage leads to and the item that opens its door. Objects that
// `objects` does not know are passed over.
void NameBook::CheckEntries(const OrvaneTools::MapObjectsByName& objects) const {
  const auto worldOf = [&](const std::string& name) { return WorldOf(name); };
  const auto holds = [&](const std::string& id, const std::string& name) { return Holds(id, name); };
  const auto holder = [&](const std::string& name) { return Holder(name); };
  for (const World& world : worlds_) {
    for (const OrvaneTools::WorldMaps* maps : world.maps) {
      for (const OrvaneTools::MapSource& map : maps->maps) {
        for (size_t i = 0; i < map.contents.entries.size() && i < map.entryLines.size(); ++i) {
          // An entry may have no record of names at all, so each access below tests for null
          // first.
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
          // A null or empty key names no NPC and is let through; only a key that names a missing
          // one is refused.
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
            // An entry without a name gives an empty talker. Define stores no empty names, so a
            // shop door or a person on such an entry is refused.
            const std::string talker = names != nullptr && names->name != nullptr ? names->name : "";
            if ((kind == kShopDoorKind || kind == kPersonKind) &&
                !Defined(Kind::kNpc, talker, worlds_.size()))
              throw std::runtime_error(where + ": its " + name + " talks as the NPC \"" + talker +
                                       "\" of its name, which is no NPC of any world of the game: it would "
                                       "answer nothing");
            // The object decides what the entry's key means: a passage takes it as a destination,
            // a door as the item type that opens it. A door without a key is let through, while a
            // passage's key goes to PassageFault even when it is null.
            const SMapObject::KeyUse use = object->second->GetKeyUse();
            if (use == SMapObject::KeyUse::kDestination) {
              // The entry's own world is passed as the place the passage starts from, where Check
              // passes an empty one for a script's move.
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

// Makes sure that the heads character creation can show are faces: its first portrait, the head of
// each race in the loop and those pictures it would offer besides. It runs after the texts are
// read, as it needs the race names and pictures they give.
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
    // RaceHead works from the name as well as the number, so a name given by the texts has to win
    // over the one in SRaces, or the wrong head would be checked.
    const std::string name = given != raceNames_.end() ? given->second : races.GetName(race);
    const std::string head = SCharacterCreationHost::RaceHead(race, name);
    if (!Defined(Kind::kFace, head, worlds_.size()))
      throw std::runtime_error(faces + ": the portrait character creation shows for the race " + name +
                               ", \"" + head +
                               "\", is no face of any world of the game: a character of that race would "
                               "wear it black");
  }
  bool isle = false;
  // IsNpcFace takes into account whether the game has a world "isle", so this has to be settled
  // before the first picture is judged.
  for (const World& world : worlds_) isle = isle || world.id == "isle";
  for (const auto& [name, where] : pictures_) {
    // Pictures that creation does not offer as portraits need no face and are passed over.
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
