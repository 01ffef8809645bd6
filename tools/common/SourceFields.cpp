/*
 * Knows which fields of the game's text sources name other things, and pulls those names out of a
 * field's value. A fixed table keyed by section and key gives each field a shape and a kind; Find
 * fetches the row, and NamesOf splits the value by the row's shape into pairs of kind and name.
 * For effects and conditions the kind depends on the value's first word, so it comes from
 * EffectType or ConditionText instead of the row. ConditionFault stands apart and tells why a
 * condition cannot work. No call changes any state.
 */
#include "common/SourceFields.h"

#include <sstream>
#include <stdexcept>

#include "Objects/SEnchantment.h"
#include "Objects/SNpcCondition.h"
#include "Objects/SRaces.h"
#include "common/SourceText.h"

namespace OrvaneTools {

namespace {

// These two names replace a bare true in the rows, where two bools stand side by side and are
// easily swapped: repeats is the fifth value of a row and openedBefore the sixth.
constexpr bool kFieldRepeats = true;
constexpr bool kFieldOpenedBefore = true;

// A row of a field that names nothing.
constexpr SourceFields::Field FieldText(const char* section, const char* key, bool repeats = false) {
  // Such a row gives no names, but it still makes the key a known one: Find("itemtype", "price")
  // returns a row, while a key that is not listed returns null.
  return {section, key, SourceFields::Shape::kText, NameKind::kNothing, repeats};
}
// A row of a field whose value is one name of a kind.
constexpr SourceFields::Field FieldNamed(const char* section, const char* key, NameKind kind,
                                         bool openedBefore = false) {
  // The repeats value is fixed to false here, so a field that names something and may stand
  // several times needs its row written out in full, as the greeting and topic of an NPC do.
  return {section, key, SourceFields::Shape::kName, kind, false, openedBefore};
}
// A row of a part of a map's legend or defaults: the world's local tables find its object and variant
// among the worlds opened so far.
constexpr SourceFields::Field FieldPart(const char* section, const char* key) {
  // The kind is kNothing because one value can name two things, an object and a variant; NamesOf
  // picks both kinds itself for this shape.
  return {section, key, SourceFields::Shape::kPart, NameKind::kNothing, false, kFieldOpenedBefore};
}

// A row is found by its section and key together, so the same key may mean different things:
// "sound" is a name under "spell", while "text" is plain text under "node" and a name under
// "mapobject". Each pair should stand once, since Find stops at the first match. An empty key is
// matched like any other and stands for the section's own name or value. Rows of effects and
// conditions carry kNothing because their kind is only known from the value. Rows that set a later
// member name their members, which spares them the ones between.
const SourceFields::Field kSourceFieldRows[] = {
    // items.txt: an item picture is a picture of its own name, unless it shows none.
    {"itempicture", "", SourceFields::Shape::kName, NameKind::kPicture, false, false, "noImage!=1"},
    FieldText("itempicture", "noImage"),
    {"itempicture", "variants", SourceFields::Shape::kWords, NameKind::kVariant},
    FieldText("itemanimation", "kind"),
    {"itemanimation", "frames", SourceFields::Shape::kWords, NameKind::kPicture},
    FieldText("itemanimation", "rest"),
    FieldText("itemanimation", "placeA"),
    FieldText("itemanimation", "placeB"),
    FieldText("itemanimation", "second"),
    FieldText("itemanimation", "choice"),
    FieldNamed("itemanimation", "variant", NameKind::kVariant),
    FieldNamed("itemanimation", "sound", NameKind::kSound),
    // The game reads a class's picture among the worlds opened so far.
    FieldNamed("itemclass", "picture", NameKind::kItemPicture, kFieldOpenedBefore),
    FieldNamed("itemclass", "icon", NameKind::kItemPicture),
    FieldNamed("itemclass", "animation", NameKind::kItemAnimation),
    FieldText("itemtype", "name"),
    // The game reads a world's classes before its types: a type may name a class further down.
    FieldNamed("itemtype", "class", NameKind::kItemClass, kFieldOpenedBefore),
    FieldText("itemtype", "text"),
    FieldNamed("itemtype", "iconVariant", NameKind::kVariant),
    FieldNamed("itemtype", "weaponSprite", NameKind::kVariant),
    FieldText("itemtype", "itemClass"),
    FieldText("itemtype", "subclass"),
    FieldText("itemtype", "price"),
    FieldText("itemtype", "weight"),
    FieldText("itemtype", "damage"),
    FieldText("itemtype", "armour"),
    FieldText("itemtype", "capacity"),
    FieldText("itemtype", "condition"),
    FieldText("itemtype", "workmanship"),
    FieldText("itemtype", "level"),
    FieldText("itemtype", "frequency"),
    FieldText("itemtype", "alignment"),
    FieldText("itemtype", "flags"),
    {"itemtype", "effect", SourceFields::Shape::kEffect, NameKind::kNothing, kFieldRepeats},
    FieldText("itemtype", "value"),
    // diseases.txt, abilities.txt, alchemy.txt
    FieldText("disease", "name"),
    FieldText("disease", "costFactor"),
    {"disease", "effect", SourceFields::Shape::kEffect, NameKind::kNothing, kFieldRepeats},
    FieldText("disease", "value"),
    FieldText("ability", "name"),
    {"ability", "effect", SourceFields::Shape::kEffect, NameKind::kNothing, kFieldRepeats},
    FieldText("ability", "value"),
    {"recipe", "condition", SourceFields::Shape::kIngredient, NameKind::kNothing, kFieldRepeats},
    // Play brews only a potion whose item type it finds.
    FieldNamed("recipe", "product", NameKind::kItemType),
    FieldText("recipe", "strengthBase"),
    FieldText("recipe", "strengthPerSkill"),
    FieldText("recipe", "durationBase"),
    FieldText("recipe", "durationPerSkill"),
    // spelleffects.txt, spells.txt
    {"effect", "frames", SourceFields::Shape::kList, NameKind::kPicture},
    FieldText("spell", "name"),
    FieldText("spell", "description"),
    FieldNamed("spell", "aimed", NameKind::kSpellEffect),
    FieldNamed("spell", "self", NameKind::kSpellEffect),
    FieldNamed("spell", "sound", NameKind::kSound),
    FieldText("spell", "school"),
    FieldText("spell", "target"),
    FieldText("spell", "value"),
    FieldText("spell", "mana"),
    FieldText("spell", "manaPerSkill"),
    {"spell", "effect", SourceFields::Shape::kEffect, NameKind::kNothing, kFieldRepeats},
    // looks.txt, monsters.txt
    {"look", "pictures", SourceFields::Shape::kList, NameKind::kPicture},
    FieldText("look", "category"),
    FieldNamed("look", "attackSound", NameKind::kSound),
    FieldNamed("look", "hurtSound", NameKind::kSound),
    FieldNamed("look", "deathSound", NameKind::kSound),
    FieldNamed("look", "idleSound", NameKind::kSound),
    FieldNamed("look", "paralysed", NameKind::kVariant),
    FieldNamed("look", "missile", NameKind::kItemAnimation),
    FieldText("look", "usage"),
    FieldText("look", "elevation"),
    FieldText("look", "attackKind"),
    {"look", "variants", SourceFields::Shape::kList, NameKind::kVariant},
    FieldText("look", "stats"),
    // The game draws a monster with a look of its package or of one it opens before.
    FieldNamed("monster", "look", NameKind::kLook, kFieldOpenedBefore),
    FieldText("monster", "name"),
    FieldNamed("monster", "variant", NameKind::kVariant),
    // Without its NPC a monster's talk speaks the conversation of its type's name.
    {.section = "monster",
     .key = "npc",
     .shape = SourceFields::Shape::kName,
     .kind = NameKind::kNpc,
     .orItsConversation = true},
    FieldText("monster", "category"),
    FieldText("monster", "level"),
    FieldText("monster", "flags"),
    FieldText("monster", "attackKind"),
    FieldText("monster", "perception"),
    FieldText("monster", "stats"),
    {"monster", "effect", SourceFields::Shape::kMonsterEffect, NameKind::kNothing, kFieldRepeats},
    FieldText("monster", "loot", kFieldRepeats),
    // npcs.txt: an NPC stores the world's conversations by reference, found among those read before.
    FieldText("npc", "name"),
    FieldNamed("npc", "portrait", NameKind::kPortrait),
    FieldNamed("npc", "interior", NameKind::kInterior),
    FieldText("npc", "welcome"),
    FieldNamed("npc", "priceGlobal", NameKind::kGlobal),
    FieldText("npc", "services"),
    FieldText("npc", "shopLevel"),
    FieldText("npc", "shopCategories"),
    FieldText("npc", "race"),
    FieldText("npc", "priceFactor"),
    FieldText("npc", "skill"),
    FieldText("npc", "trainingLimit"),
    FieldText("npc", "enchantLevel"),
    FieldText("npc", "cardPurse"),
    FieldText("npc", "hours"),
    FieldText("npc", "purse"),
    {"npc", "greeting", SourceFields::Shape::kName, NameKind::kNamedConversation, kFieldRepeats,
     kFieldOpenedBefore},
    {"npc", "topic", SourceFields::Shape::kName, NameKind::kTopic, kFieldRepeats, kFieldOpenedBefore},
    // conversations.txt, and an NPC's own in npcs.txt; a node script's names are its program's.
    FieldText("conversation", "list"),
    FieldText("conversation", "title"),
    FieldText("conversation", "opening"),
    {"conversation", "start", SourceFields::Shape::kCondition},
    FieldText("node", "text"),
    FieldText("node", "script", kFieldRepeats),
    {"node", "condition", SourceFields::Shape::kCondition, NameKind::kNothing, kFieldRepeats},
    FieldText("node", "answer", kFieldRepeats),
    {"node", "answerif", SourceFields::Shape::kAnswer, NameKind::kNothing, kFieldRepeats},
    // faces.txt, skies.txt, interiors.txt: a face and a sky show the picture of their own names.
    FieldNamed("face", "", NameKind::kPicture),
    FieldText("face", "flag"),
    FieldNamed("sky", "", NameKind::kPicture),
    FieldNamed("sky", "second", NameKind::kPicture),
    FieldText("sky", "period"),
    FieldText("sky", "clouds"),
    FieldText("sky", "light"),
    FieldText("sky", "drifting"),
    FieldText("sky", "colour"),
    // A music key the game does not know plays the tavern's tune.
    FieldText("interior", "music"),
    {"interior", "frame", SourceFields::Shape::kFirstWord, NameKind::kPicture, kFieldRepeats},
    // globals.txt, quests.txt, scenes.txt ("[page -]": a page without a picture), sounds.txt
    FieldText("global", ""),
    FieldText("quest", "title"),
    FieldText("quest", "description"),
    FieldText("scene", "textA"),
    FieldText("scene", "music"),
    // The screen draws its own animation in place of the first pages of some scenes.
    {.section = "page",
     .key = "",
     .shape = SourceFields::Shape::kName,
     .kind = NameKind::kPicture,
     .unlessAnimated = true},
    FieldText("page", "text"),
    FieldNamed("page", "script", NameKind::kProgram),
    FieldText("picture", "width"),
    FieldText("picture", "height"),
    FieldText("picture", "sky"),
    FieldText("picture", "horizon"),
    FieldText("picture", "land"),
    FieldText("picture", "light"),
    FieldText("picture", "hills"),
    FieldText("picture", "stars"),
    FieldText("sound", "kind"),
    FieldText("sound", "length"),
    FieldText("sound", "pitch"),
    FieldText("sound", "external"),
    // races.txt, skills.txt, attributes.txt: a new character of a race receives its ability.
    FieldText("race", "name"),
    FieldNamed("race", "ability", NameKind::kAbility),
    FieldText("race", "description"),
    FieldText("race", "extraName"),
    FieldText("skill", "name"),
    FieldText("skill", "listName"),
    FieldText("skill", "shortName"),
    FieldText("skill", "description"),
    FieldText("skill", "attribute"),
    FieldText("skill", "grade"),
    FieldText("attribute", "name"),
    FieldText("attribute", "abbreviation"),
    // mapobjects.txt: a plant gives the ingredient of its class.
    FieldText("mapobject", "kind"),
    FieldText("mapobject", "description"),
    FieldNamed("mapobject", "linked", NameKind::kMapObject),
    {"mapobject", "text", SourceFields::Shape::kName, NameKind::kItemClass, false, false, "kind=13"},
    FieldNamed("mapobject", "sound1", NameKind::kSound),
    FieldNamed("mapobject", "sound2", NameKind::kSound),
    FieldNamed("mapobject", "sound3", NameKind::kSound),
    FieldText("mapobject", "flags"),
    FieldText("mapobject", "entryBits"),
    FieldText("mapobject", "places"),
    FieldText("mapobject", "frameValues"),
    {"mapobject", "pictures", SourceFields::Shape::kList, NameKind::kPicture},
    // A map's lines. Its entries' names and keys mean what the objects on them take them for; the
    // world's local tables find a monster's type and a loot line's item type among the worlds opened so
    // far.
    {"map entry", "", SourceFields::Shape::kByObjects},
    FieldText("map entry", "state"),
    FieldText("map entry", "flags"),
    FieldText("map entry", "x"),
    FieldText("map entry", "y"),
    FieldNamed("map entry", "pile", NameKind::kPile),
    {"map entry", "key", SourceFields::Shape::kByObjects},
    FieldNamed("map entry", "program", NameKind::kProgram),
    FieldNamed("map monster", "", NameKind::kMonsterType, kFieldOpenedBefore),
    FieldText("map monster", "id"),
    FieldText("map monster", "x"),
    FieldText("map monster", "y"),
    FieldText("map monster", "flags"),
    {"map monster", "entry", SourceFields::Shape::kOwnEntry},
    FieldNamed("map monster", "pile", NameKind::kPile),
    FieldText("map pile", ""),
    FieldText("map pile", "x"),
    FieldText("map pile", "y"),
    FieldText("map pile", "flags"),
    {"map loot", "", SourceFields::Shape::kName, NameKind::kItemType, false, kFieldOpenedBefore, nullptr,
     "random"},
    FieldText("map loot", "count"),
    FieldText("map loot", "level"),
    FieldText("map loot", "chance"),
    FieldText("map loot", "quality"),
    FieldText("map next", "entry"),
    FieldText("map next", "monster"),
    FieldText("map next", "pile"),
    FieldPart("map legend", "floor"),
    FieldPart("map legend", "ceiling"),
    FieldPart("map legend", "centre"),
    FieldPart("map legend", "wall"),
    FieldPart("map legend", "side0"),
    FieldPart("map legend", "side1"),
    FieldPart("map legend", "side2"),
    FieldPart("map legend", "side3"),
    FieldPart("map legend", "overlay0"),
    FieldPart("map legend", "overlay1"),
    FieldPart("map legend", "overlay2"),
    FieldPart("map legend", "overlay3"),
    FieldText("map legend", "extra"),
    FieldPart("map legend", "layer.floor"),
    FieldPart("map legend", "layer.centre"),
    FieldPart("map legend", "layer.wall"),
    FieldPart("map legend", "layer.side0"),
    FieldPart("map legend", "layer.side1"),
    FieldPart("map legend", "layer.side2"),
    FieldPart("map legend", "layer.side3"),
    FieldPart("map legend", "layer.overlay0"),
    FieldPart("map legend", "layer.overlay1"),
    FieldPart("map legend", "layer.overlay2"),
    FieldPart("map legend", "layer.overlay3"),
    FieldPart("map defaults", "floor"),
    FieldPart("map defaults", "ceiling"),
    // The other texts' rows: the world map shows its picture; a variant recolours its base picture.
    FieldText("surface.txt", "prefix"),
    FieldText("surface.txt", "size"),
    FieldNamed("surface.txt", "worldmap", NameKind::kPicture),
    FieldText("surface.txt", "start"),
    FieldText("pictures.txt picture", "scale"),
    FieldText("pictures.txt picture", "scheme"),
    FieldText("pictures.txt picture", "frame"),
    FieldText("pictures.txt picture", "foot"),
    FieldNamed("pictures.txt variant", "base", NameKind::kPicture),
    FieldText("interface.txt", "scheme"),
    FieldText("interface.txt", "glyphs"),
    FieldText("interface.txt", "labels"),
    FieldText("interface.txt", "pressed"),
    FieldText("interface.txt", "inset"),
};

// Short names of the effect types, by number.
constexpr const char* kEffectNames[SEnchantment::kTypeCount + 1] = {"",
                                                                    "skill",
                                                                    "attribute",
                                                                    "heal",
                                                                    "healfully",
                                                                    "health",
                                                                    "healundead",
                                                                    "healundeadfully",
                                                                    "undeadhealth",
                                                                    "mana",
                                                                    "maxmana",
                                                                    "armour",
                                                                    "curepoison",
                                                                    "cureparalysis",
                                                                    "curedisease",
                                                                    "resistpoison",
                                                                    "resistparalysis",
                                                                    "resistdisease",
                                                                    "trait",
                                                                    "dispel",
                                                                    "feather",
                                                                    "removecurse",
                                                                    "resistmagic",
                                                                    "banekind",
                                                                    "banecategory",
                                                                    "damage",
                                                                    "poison",
                                                                    "curse",
                                                                    "paralyse",
                                                                    "drainlife",
                                                                    "drainmana",
                                                                    "spell",
                                                                    "transmitdisease",
                                                                    "resistdiseases",
                                                                    "resistspell",
                                                                    "strengthenspell",
                                                                    "fortifymagic",
                                                                    "unused37",
                                                                    "meleedamage",
                                                                    "spellshield",
                                                                    "crush",
                                                                    "calm",
                                                                    "unused42",
                                                                    "reveal",
                                                                    "disarm",
                                                                    "unlock",
                                                                    "mark",
                                                                    "recall",
                                                                    "portal",
                                                                    "recharge",
                                                                    "enchant",
                                                                    "enchant2",
                                                                    "createfood",
                                                                    "drainexperience",
                                                                    "unused54",
                                                                    "restoreallmana",
                                                                    "raiseattribute",
                                                                    "alcohol",
                                                                    "workmanship"};

// Splits in two ways. With a space as separator, runs of blanks count as one and no part is empty.
// With another separator, empty parts between two separators are kept, so "a, ,b" gives "a", ""
// and "b". An empty text gives no parts in either way.
std::vector<std::string> SplitValue(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  // Stream extraction skips tabs and line ends as well as spaces, so words come out bare and need
  // no trimming.
  if (separator == ' ') {
    for (std::string word; in >> word;) parts.push_back(word);
    return parts;
  }
  // A separator at the very end adds no empty part, because getline finds nothing left to read:
  // "a,b," gives two parts. One at the start does: ",a" gives "" and "a".
  for (std::string part; std::getline(in, part, separator);) {
    const size_t first = part.find_first_not_of(" \t");
    const size_t last = part.find_last_not_of(" \t");
    // A part of blanks alone has no first character to keep, and substr would throw on npos, so it
    // becomes an empty text. Otherwise both ends are kept: for " ab " first is 1 and last is 2,
    // which gives a length of 2.
    parts.push_back(first == std::string::npos ? std::string() : part.substr(first, last - first + 1));
  }
  return parts;
}

// What an effect's name names, by the effect's type; nothing for a type it does not read.
NameKind EffectNameKind(const std::string& typeWord) {
  int type = 0;
  try {
    // EffectType throws on a word it does not know. Here that only means there is no name to
    // report, so the error is turned into kNothing and the search for names goes on.
    type = SourceFields::EffectType(typeWord);
  } catch (const std::runtime_error&) {
    return NameKind::kNothing;
  }
  // The type has passed EffectType, so it is at least 1 and at most kTypeCount. The serializer's
  // own class decides what a type names, which keeps that knowledge out of this table; a type that
  // names none of the three leaves the switch and gives kNothing.
  switch (SEnchantment::NamedByType(uint8_t(type))) {
    case SEnchantment::Named::kSpell:
      return NameKind::kSpell;
    case SEnchantment::Named::kDisease:
      return NameKind::kDisease;
    case SEnchantment::Named::kLook:
      return NameKind::kLook;
    case SEnchantment::Named::kNothing:
      break;
  }
  return NameKind::kNothing;
}

}  // namespace

// The search is linear and compares case as well. The pointer leads into the fixed table, so it
// stays valid for the whole run and must not be freed; null means that the pair has no row.
const SourceFields::Field* SourceFields::Find(const std::string& section, const std::string& key) {
  for (const Field& field : kSourceFieldRows)
    if (section == field.section && key == field.key) return &field;
  return nullptr;
}

// Lets a caller tell an unknown section from an unknown key in a known one: for "spell" with the
// key "colour" Find gives null, yet Knows("spell") is true.
bool SourceFields::Knows(const std::string& section) {
  for (const Field& field : kSourceFieldRows)
    if (section == field.section) return true;
  return false;
}

// Gives the kind of thing a condition's text names, chosen by the condition's kind number. Kind 18
// with the text "sword" speaks of an item type, kind 19 with the same text of a disease. A new
// kind whose text is a name needs a case here, or NamesOf drops its text.
NameKind SourceFields::ConditionText(int kind) {
  switch (kind) {
    case 18:
      return NameKind::kItemType;
    case 19:
      return NameKind::kDisease;
    // The named entry, or the monster linked to it.
    case 20:
    case 22:
    case 28:
    case 40:
    case 41:
    case 48:
    case 50:
      return NameKind::kEntry;
    case 23:
      return NameKind::kSpell;
    case 26:
      return NameKind::kAbility;
    // The global's value, or the time it holds.
    case 35:
    case 36:
    case 39:
      return NameKind::kGlobal;
    case 42:
    case 43:
    case 44:
      return NameKind::kQuest;
    case 45:
      return NameKind::kMap;
    case 46:
      return NameKind::kWorld;
    // The context monster's look, its type.
    case 59:
      return NameKind::kLook;
    case 60:
      return NameKind::kMonsterType;
    // Numbers without a case, negative or too large ones among them, are not refused here; they
    // just name nothing.
    default:
      return NameKind::kNothing;
  }
}

// Returns the first reason found why a condition cannot work, in words for a message, or an empty
// text when there is none. An empty text does not promise that the condition will pass in play,
// only that its kind, op and key fit together.
std::string SourceFields::ConditionFault(int kind, int op, int key) {
  // Kind 0 passes whatever its op; the evaluator has no row for kinds 1 and 5.
  if (kind == 1 || kind == 5) return "kind " + std::to_string(kind) + " is read by nothing: it never passes";
  // Kind 0 skips this test but not the key test at the end. For another kind, such as 18, the ops
  // 0 and 7 are both reported.
  if (kind != 0 && (op < 1 || op > 6))
    return "op " + std::to_string(op) + " compares nothing: it never passes; ops go from 1 to 6";
  // The upper bound is exclusive, so the message names kCount - 1 as the last race. Key 0 is
  // refused too. This stands before the general key test so that kind 12 gets the message about
  // races.
  if (kind == 12 && (key < 1 || key >= SRaces::kCount))
    return "kind 12 compares the player's race with the key " + std::to_string(key) +
           ", and a player's race goes from 1 to " + std::to_string(SRaces::kCount - 1);
  // The game's own condition class judges the key, so its tables are not repeated here. Both
  // values are cut to 8 bits on the way in, so callers should pass numbers from 0 to 255.
  SNpcCondition condition;
  condition.kind = uint8_t(kind);
  condition.key = uint8_t(key);
  if (!condition.HasValidKey())
    return "kind " + std::to_string(kind) + " has the key " + std::to_string(key) + ", past its table";
  return std::string();
}

// Accepts a short name or the type's number, so "spell" and "31" both give 31. The result is at
// least 1 and at most kTypeCount; a word that fits neither way throws std::runtime_error.
int SourceFields::EffectType(const std::string& word) {
  // The index in kEffectNames is the type number, so the order of the names must not change.
  // Counting starts at 1 because entry 0 is only a placeholder. If kTypeCount grows, the array
  // needs a name for each new type: entries left out would be null pointers, which cannot be
  // compared with a string.
  for (int type = 1; type <= SEnchantment::kTypeCount; ++type)
    if (word == kEffectNames[type]) return type;
  const std::optional<long> type = WholeNumber(word);
  // The range is tested while the number is still a long, so the conversion to int below cannot
  // change it.
  if (!type || *type < 1 || *type > SEnchantment::kTypeCount)
    throw std::runtime_error("unknown effect type \"" + word + "\"");
  return int(*type);
}

// Collects the names in a value in the order they stand, without removing duplicates. Whether a
// name exists is not tested, and a value without names gives an empty list. Of the row only the
// shape, the kind and the none word are used; whether the field repeats, when its row applies and
// which worlds count are left to the caller.
std::vector<SourceFields::Name> SourceFields::NamesOf(const Field& field, const std::string& value) {
  std::vector<Name> names;
  const auto add = [&](NameKind kind, const std::string& name) {
    // Every name goes through this filter, so the cases below need no tests of their own: an empty
    // text, the "-" that stands for no name, and a kind that names nothing all drop out here.
    if (kind != NameKind::kNothing && !name.empty() && name != "-") names.push_back({kind, name});
  };
  const std::vector<std::string> words = SplitValue(value, ' ');
  // Finds the first word that begins with "key=" and returns the rest, so for "name" the word
  // "name=fire" gives "fire". The prefix must open the word, so "rename=fire" is passed over.
  // Words are split at blanks, so a value read this way cannot hold a space. A missing key gives
  // an empty text, which add drops.
  const auto subField = [&](const char* key) -> std::string {
    const std::string prefix = std::string(key) + "=";
    for (const std::string& word : words)
      if (word.compare(0, prefix.size(), prefix) == 0) return word.substr(prefix.size());
    return std::string();
  };
  switch (field.shape) {
    case SourceFields::Shape::kName:
      // The whole value is one name, spaces included. The none word must match all of it, so a
      // longer name that merely begins with that word is still reported.
      if (field.none == nullptr || value != field.none) add(field.kind, value);
      break;
    case SourceFields::Shape::kWords:
      for (const std::string& word : words) add(field.kind, word);
      break;
    case SourceFields::Shape::kList:
      // Commas part the names here, so a name may hold spaces: "big rat, -, bat" gives "big rat"
      // and "bat".
      for (const std::string& part : SplitValue(value, ',')) add(field.kind, part);
      break;
    case SourceFields::Shape::kFirstWord:
      // The words after the first are not names and are left out. The test guards words[0] against
      // a value that is empty or blank.
      if (!words.empty()) add(field.kind, words[0]);
      break;
    case SourceFields::Shape::kEffect:
    case SourceFields::Shape::kIngredient:
      // The type must be the first word, while "name=" may stand anywhere after it. With an
      // unknown type, or one that names nothing, the name is dropped.
      if (!words.empty()) add(EffectNameKind(words[0]), subField("name"));
      break;
    case SourceFields::Shape::kMonsterEffect: {
      if (words.empty()) break;
      // The type's own reading of the name is kept for the test below, because a monster's effect
      // can use one name in two ways.
      const NameKind byType = EffectNameKind(words[0]);
      add(byType, subField("name"));
      const std::optional<long> mode = WholeNumber(subField("mode"));
      // In this mode the name also stands for a spell, whatever the type makes of it. An effect
      // whose type names a disease therefore gives the same name twice, once as a disease and once
      // as a spell. The last test keeps a type that already names a spell from reporting it twice.
      if (mode && *mode == SEnchantment::kModeOnUse && byType != NameKind::kSpell)
        add(NameKind::kSpell, subField("name"));
      break;
    }
    case SourceFields::Shape::kCondition:
    case SourceFields::Shape::kAnswer: {
      // Only the part of an answer before the first bar is its condition. The rest must be cut
      // off, since a "text=" in it would be taken for the condition's own. Without a bar, find
      // gives npos and substr keeps the whole value.
      const std::string condition =
          field.shape == SourceFields::Shape::kAnswer ? value.substr(0, value.find('|')) : value;
      const std::vector<std::string> parts = SplitValue(condition, ' ');
      // The kind has to be the first word; for an empty condition there is none to read, and
      // nothing is added.
      const std::optional<long> kind = parts.empty() ? std::nullopt : WholeNumber(parts[0]);
      std::string text;
      // The loop does not stop at a match, so the last "text=" counts, whereas subField takes the
      // first. The 5 is the length of "text=", and a shorter word simply does not match.
      for (const std::string& part : parts)
        if (part.compare(0, 5, "text=") == 0) text = part.substr(5);
      // The text can only be understood through the kind: "18 text=sword" adds an item type, and a
      // kind without a named text adds nothing.
      if (kind) add(ConditionText(int(*kind)), text);
      break;
    }
    case SourceFields::Shape::kPart: {
      // OBJECT[/VARIANT][@ENTRY]
      const std::string spec = value.substr(0, value.find('@'));
      const size_t slash = spec.find('/');
      // Without a slash the position is npos, and substr returns the whole text as the object. In
      // "wall/red" the slash is at 4, which gives "wall".
      add(NameKind::kMapObject, spec.substr(0, slash));
      // The test is needed because npos + 1 wraps to 0, which would report the whole text as a
      // variant too.
      if (slash != std::string::npos) add(NameKind::kVariant, spec.substr(slash + 1));
      break;
    }
    case SourceFields::Shape::kText:
    case SourceFields::Shape::kOwnEntry:
    case SourceFields::Shape::kByObjects:
      // These shapes add nothing: plain text names nothing, and for the other two the value alone
      // does not settle what is meant, so a caller has to resolve them with the map at hand. They
      // are listed instead of left to a default, so a compiler can warn when a new shape has no
      // case.
      break;
  }
  return names;
}

}  // namespace OrvaneTools
