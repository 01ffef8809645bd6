#pragma once

#include <string>
#include <vector>

namespace OrvaneTools {

// What a name in a world's sources names, as play looks it up.
enum class NameKind {
  kNothing,
  kSound,
  kSpell,
  kNpc,
  kTopic,              // a conversation of the world table's topic list
  kNamedConversation,  // one of its named list: greetings
  kFace,
  kLook,
  kPortrait,  // a face or a monster look
  kInterior,
  kMapObject,
  kSpellEffect,
  kItemAnimation,
  kItemPicture,
  kItemClass,
  kItemType,
  kVariant,
  kProgram,
  kDisease,
  kAbility,
  kPicture,  // of a world's media chunk
  kScene,
  kGlobal,
  kQuest,
  kMonsterType,
  kSky,
  kWorld,        // a world, by its id
  kMap,          // a map of any world, by its name
  kDestination,  // an entry a script moves the party to, found as a passage's destination
  kEntry,        // an entry of a map of any world, by its name
  kPile,         // a pile of the map whose line names it, by its id
  kSkill,        // by its key, or by a name in any letter case
  kAttribute,    // by its key, or by a name or an abbreviation in any letter case
};

// Every field the sources of the sample data give, by the section or line that holds it, with what its
// value names: a key no row lists is one nothing reads, and a name field is looked up from its row alone,
// so a field is not read without its look-up. Sections of the world texts go by their kind ("monster");
// the lines of a map by "map " and their first word ("map entry"); the rows of the other texts by their
// file ("surface.txt", "pictures.txt picture"). The key "" stands for the section's or line's own name.
class SourceFields {
 public:
  // How a value holds its names.
  enum class Shape {
    kText,           // no name: a number, a text, a flag
    kName,           // the whole value
    kWords,          // blank-separated names
    kList,           // comma-separated names
    kFirstWord,      // the first word
    kEffect,         // "TYPE STRENGTH ... name=N": N by the effect's type
    kMonsterEffect,  // as kEffect; one a monster uses (mode=2) names the spell it casts
    kIngredient,     // "TYPE [key=K] [name=N]": N by the effect type
    kCondition,      // "KIND OP VALUE [key=K] [text=T]": T by the condition's kind
    kAnswer,         // "CONDITION | TEXT"
    kPart,           // "OBJECT[/VARIANT][@ENTRY]": the entry is one of the map's own, which its reader finds
    kOwnEntry,       // an entry of the same map, which the map's reader finds
    kByObjects,      // what the objects on an entry take it for: a destination, a key, an NPC
  };
  struct Field {
    const char* section;
    const char* key;
    Shape shape;
    NameKind kind = NameKind::kNothing;  // for kName to kFirstWord
    bool repeats = false;                // the key may stand more than once
    bool openedBefore = false;           // found among the worlds the game opens up to the one that names it
    const char* when = nullptr;          // "KEY=VALUE" ("KEY!=VALUE"): it names only in a section whose
                                         // field of the key has (has not) the value; a missing one has not
    const char* none = nullptr;          // a value that names nothing
    bool orItsConversation = false;      // found, else the named conversation of the section's own name
                                         // answers, under the prefix of any world it may be met in
    bool unlessAnimated = false;         // names nothing on a cut-scene page that the screen shows as its
                                         // own animation
  };
  struct Name {
    NameKind kind;
    std::string name;
    bool operator==(const Name&) const = default;
  };

  // The row of a key of a section or line of a kind; null for a key it does not have.
  static const Field* Find(const std::string& section, const std::string& key);
  // Whether the table has a section or line of the kind.
  static bool Knows(const std::string& section);
  // The names a value of the row gives; "" and "-" name nothing, nor a value the row's reader finds
  // itself. A malformed value gives what can be read of it: its reader refuses it.
  static std::vector<Name> NamesOf(const Field& field, const std::string& value);
  // What a conversation condition's text names, by the condition's kind.
  static NameKind ConditionText(int kind);
  // Why play never reads a conversation condition of a kind, op and key as its author meant: a kind
  // nothing reads or an op that compares nothing (always false), a key no row of its table has;
  // empty when play reads it.
  static std::string ConditionFault(int kind, int op, int key);
  // The effect type of a name or number (1..58); an unknown one throws std::runtime_error.
  static int EffectType(const std::string& word);
};

}  // namespace OrvaneTools
