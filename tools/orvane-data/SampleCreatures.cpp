/*
 * Turns the text files of one world's folder into the game's own records for spells, looks,
 * monsters, conversations, NPCs, faces, skies and interiors, and hands them to a world writer as
 * chunks. The constructor reads whichever files exist, in an order that lets monsters be checked
 * against spells and looks already recorded in `known`. Names are registered in the name book as
 * they are read, and strings are held in `texts_` because the records keep bare pointers.
 * AddChunks then sets one chunk for each kind that was read; node scripts get their final code
 * only when the conversation chunk is written, since it depends on their position.
 */
#include "SampleCreatures.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Core/SArchive.h"
#include "Game/CreatureSprites.h"
#include "NameBook.h"
#include "WorldText.h"
#include "common/CreatureChunks.h"
#include "common/ScriptAssembler.h"
#include "common/ScriptCheck.h"

namespace fs = std::filesystem;

namespace OrvaneData {

namespace {

// A comma-separated list, each entry trimmed.
std::vector<std::string> List(const std::string& text) {
  // Splits at commas and trims spaces only, so a tab stays part of its entry. Entries that are
  // empty or all spaces are dropped: "a, b,,c " gives "a", "b" and "c", and an empty text gives an
  // empty list.
  std::vector<std::string> entries;
  std::istringstream in(text);
  for (std::string entry; std::getline(in, entry, ',');) {
    const size_t first = entry.find_first_not_of(' ');
    const size_t last = entry.find_last_not_of(' ');
    if (first != std::string::npos) entries.push_back(entry.substr(first, last - first + 1));
  }
  return entries;
}

// A number of a field's value (the whole value or one of its words); anything else is an error naming
// the field.
long Number(const WorldTextSection& section, const WorldTextField& field, const std::string& text, long low,
            long high, int base = 10) {
  return section.FieldNumber(field, text, low, high, base);
}

// Leaves the field at its record's default when the key is absent, so optional keys need no test
// at the call. The cast does not check anything itself: `low` and `high` must lie within what the
// field's type can hold.
template <class Field>
void SetNumber(const WorldTextSection& section, const char* key, Field& field, long low, long high,
               int base = 10) {
  if (const WorldTextField* text = section.FindField(key))
    field = static_cast<Field>(Number(section, *text, text->value, low, high, base));
}

// "KIND OP VALUE [key=K] [text=T]", the value of `field`, or of `text` when given (a part of it).
std::unique_ptr<SNpcCondition> Condition(const WorldTextSection& section, const WorldTextField& field,
                                         const std::function<const char*(const std::string&)>& keep,
                                         const std::string* text = nullptr) {
  // An "answerif" line passes only the part before its bar as `text`, while `field` still stands
  // for the whole line so that an error points at the right place.
  const std::vector<std::string> words = SplitWords(text != nullptr ? *text : field.value);
  // The three words are indexed below without another test, so this call has to leave the function
  // by throwing.
  if (words.size() < 3) section.FailField(field, "a condition is KIND OP VALUE [key=K] [text=T]");
  auto condition = std::make_unique<SNpcCondition>();
  condition->kind = uint8_t(Number(section, field, words[0], 0, 60));
  condition->op = uint8_t(Number(section, field, words[1], 0, 6));
  condition->value = int16_t(Number(section, field, words[2], -32768, 32767));
  // Options may come in either order, and a repeated one overwrites the one before. The rfind at
  // position 0 is a prefix test; "key=12" leaves "12" to be read as a number from 0 to 255.
  for (size_t i = 3; i < words.size(); ++i) {
    if (words[i].rfind("key=", 0) == 0)
      condition->key = uint8_t(Number(section, field, words[i].substr(4), 0, 255));
    else if (words[i].rfind("text=", 0) == 0)
      condition->text = keep(words[i].substr(5));
    else
      section.FailField(field, "unknown condition field \"" + words[i] + "\"");
  }
  // As play reads it: a kind and op that compare something, a key that names a row of its table.
  const std::string fault =
      OrvaneTools::SourceFields::ConditionFault(condition->kind, condition->op, condition->key);
  // Checked after the options are read, because the fault depends on the key as well as on the
  // kind and op.
  if (!fault.empty())
    section.FailField(field, "\"" + (text != nullptr ? *text : field.value) + "\": " + fault);
  return condition;
}

}  // namespace

// Each file is optional, but the order of reading matters: ReadMonsters looks up spell targets and
// looks in `known`, so spells.txt and looks.txt must come before monsters.txt. `known` belongs to
// the caller and can already hold entries when this begins; what is read here is added to it.
SampleCreatures::SampleCreatures(const fs::path& source, const std::string& worldId, KnownCreatures& known,
                                 NameBook& book)
    : worldId_(worldId), book_(book), conversations_(true) {
  spells_.Init(nullptr);
  monsters_.Init(nullptr);
  // A package's types may name the looks of another package.
  monsters_.requireLooks = false;
  const fs::path folder = source / "worlds" / worldId;
  if (fs::exists(folder / "spelleffects.txt")) ReadSpellEffects(folder / "spelleffects.txt");
  if (fs::exists(folder / "spells.txt")) ReadSpells(folder / "spells.txt", known);
  if (fs::exists(folder / "looks.txt")) ReadLooks(folder / "looks.txt", known);
  if (fs::exists(folder / "monsters.txt")) ReadMonsters(folder / "monsters.txt", known);
  if (fs::exists(folder / "conversations.txt")) ReadConversations(folder / "conversations.txt");
  if (fs::exists(folder / "npcs.txt")) ReadNpcs(folder / "npcs.txt");
  if (fs::exists(folder / "faces.txt")) ReadFaces(folder / "faces.txt");
  if (fs::exists(folder / "skies.txt")) ReadSkies(folder / "skies.txt");
  if (fs::exists(folder / "interiors.txt")) ReadInteriors(folder / "interiors.txt");
}

SampleCreatures::~SampleCreatures() {
  // The written collections only point at these.
  for (SNpcType* npc : npcs_.records) {
    // The conversation objects are owned by `npcConversations_`, which is destroyed only after
    // this body has run. Emptying the lists first leaves the NPC records no pointers to them. An
    // NPC with neither references nor conversations of its own has a null pointer here.
    if (npc->conversations) {
      npc->conversations->topics.clear();
      npc->conversations->named.clear();
    }
  }
}

// The returned pointer goes into records that live as long as this object, so `texts_` must be a
// container that leaves its strings in place as it grows. A string that moved could take its
// characters along and leave earlier pointers dangling.
const char* SampleCreatures::Keep(const std::string& text) {
  texts_.push_back(text);
  return texts_.back().c_str();
}

// An absent key and a key with an empty value both give null, so a record cannot tell the two
// apart. Fields that must hold a string use Keep with the section's Get instead.
const char* SampleCreatures::KeepOrNull(const WorldTextSection& section, const char* key) {
  const std::string* text = section.Find(key);
  return text != nullptr && !text->empty() ? Keep(*text) : nullptr;
}

// Adds one enchantment for each "effect" line, in the order of the lines. `mode` is only the
// default of the caller: spells pass kModeOnce and monsters pass 3, and a "mode=" option on the
// line replaces it.
void SampleCreatures::ReadEffects(const WorldTextSection& section, SEnchantmentList& list, uint8_t mode) {
  for (const WorldTextField& field : section.fields) {
    if (field.key != "effect") continue;
    const std::vector<std::string> words = SplitWords(field.value);
    if (words.size() < 2) section.FailField(field, "an effect is TYPE STRENGTH [key=value ...]");
    auto effect = std::make_unique<SEnchantment>();
    // EffectType reports an unknown type by throwing without knowing the line; catching it here
    // turns it into an error at the field.
    try {
      effect->type = uint8_t(OrvaneTools::SourceFields::EffectType(words[0]));
    } catch (const std::exception& e) {
      section.FailField(field, e.what());
    }
    effect->strength = int16_t(Number(section, field, words[1], -32768, 32767));
    effect->mode = mode;
    for (size_t i = 2; i < words.size(); ++i) {
      // Splits at the first equals sign, so a later one stays in the value: "name=a=b" gives the
      // name "name" and the text "a=b".
      const size_t eq = words[i].find('=');
      if (eq == std::string::npos) section.FailField(field, "\"" + words[i] + "\" is not key=value");
      const std::string name = words[i].substr(0, eq), text = words[i].substr(eq + 1);
      if (name == "key")
        effect->key = uint8_t(Number(section, field, text, 0, 255));
      else if (name == "mode")
        effect->mode = uint8_t(Number(section, field, text, 1, 4));
      else if (name == "duration")
        effect->duration = int16_t(Number(section, field, text, -32768, 32767));
      else if (name == "perLevel")
        effect->strengthPerLevel = int16_t(Number(section, field, text, -32768, 32767));
      else if (name == "range")
        effect->range = uint8_t(Number(section, field, text, 0, 255));
      else if (name == "name")
        effect->name = Keep(text);
      else
        section.FailField(field, "unknown effect field \"" + name + "\"");
    }
    // As the game's open reads it: a key that picks a row of a table names one.
    const std::string wrong = effect->WrongValue();
    // The test waits until the options are all read, since type and key are judged together and
    // "key=" may stand anywhere after the strength.
    if (!wrong.empty()) section.FailField(field, "\"" + field.value + "\" has " + wrong);
    list.entries.Add(std::move(effect));
  }
}

void SampleCreatures::ReadSpellEffects(const fs::path& file) {
  // Set by the presence of the file and not by its records, so a file without sections still makes
  // AddChunks write an empty table. The other readers set their flags the same way.
  hasSpellEffects_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("effect");
    auto effect = std::make_unique<SSpellEffect>();
    effect->name.SetName(Keep(section.name));
    book_.Define(NameBook::Kind::kSpellEffect, section.name);
    // The frames keep the order of the list, and a name given twice is added twice.
    for (const std::string& frame : List(section.Get("frames"))) effect->imageNames.Add(Keep(frame));
    // As the game's open reads it: a cast or a missile shows the effect's frames.
    const std::string fault = effect->FrameFault();
    if (!fault.empty()) section.Fail("[effect " + section.name + "] " + fault);
    spellEffects_.records.Add(std::move(effect));
  }
}

void SampleCreatures::ReadSpells(const fs::path& file, KnownCreatures& known) {
  hasSpells_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("spell");
    if (section.name.empty()) section.Fail("[spell NAME]: the name is empty");
    auto spell = std::make_unique<SSpell>();
    spell->name.SetName(Keep(section.name));
    spell->displayName = Keep(section.Get("name"));
    spell->description = KeepOrNull(section, "description");
    spell->aimedAnimation = KeepOrNull(section, "aimed");
    spell->selfAnimation = KeepOrNull(section, "self");
    spell->castSound = KeepOrNull(section, "sound");
    book_.Define(NameBook::Kind::kSpell, section.name);
    SetNumber(section, "school", spell->school, SSpell::kFirstSchool, SSpell::kLastSchool);
    SetNumber(section, "target", spell->targetKind, 1, 4);
    SetNumber(section, "value", spell->value, 0, 65535);
    SetNumber(section, "mana", spell->baseMana, 0, 65535);
    SetNumber(section, "manaPerSkill", spell->manaPerSkill, 0, 65535);
    ReadEffects(section, spell->effects, SEnchantment::kModeOnce);
    // ReadMonsters uses this to refuse spells that a monster cannot cast. A section without
    // "target" records the default of the record, and emplace keeps the earlier entry if the name
    // is already known.
    known.spellTargets.emplace(section.name, spell->targetKind);
    // The move leaves `spell` null, so anything that reads the record has to come before it.
    spells_.records.Add(std::move(spell));
  }
}

void SampleCreatures::ReadLooks(const fs::path& file, KnownCreatures& known) {
  hasLooks_ = true;
  // Has to run before the loop, because the walk frames of each look are found in this table.
  CreatureSprites::BuildTable();
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("look");
    auto look = std::make_unique<SMonsterAppearance>();
    look->name.SetName(Keep(section.name));
    for (const std::string& picture : List(section.Get("pictures")))
      look->imageNames.push_back(Keep(picture));
    // Counts only the pictures listed in the section. The walk frames added further down go into a
    // separate list and are not counted here.
    look->storedImageCount = int32_t(look->imageNames.size());
    SetNumber(section, "category", look->category, 0, 4);
    look->attackSound = KeepOrNull(section, "attackSound");
    look->hurtSound = KeepOrNull(section, "hurtSound");
    look->deathSound = KeepOrNull(section, "deathSound");
    look->idleSound = KeepOrNull(section, "idleSound");
    look->paralysedVariantName = KeepOrNull(section, "paralysed");
    look->missileAnimation = KeepOrNull(section, "missile");
    book_.Define(NameBook::Kind::kLook, section.name);
    SetNumber(section, "usage", look->imageUsage, 0, 65535);
    SetNumber(section, "elevation", look->elevation, 0, 31);
    SetNumber(section, "attackKind", look->attackKind, 0, 255);
    if (const std::string* variants = section.Find("variants"))
      for (const std::string& variant : List(*variants)) look->mediaVariants.Add(Keep(variant));
    if (const WorldTextField* stats = section.FindField("stats")) {
      const std::vector<std::string> words = SplitWords(stats->value);
      // The count must match exactly: `baseStats` is filled by position, so one word too many
      // would write past its end and one too few would leave a default behind.
      if (words.size() != SMonsterAppearance::kStats) section.FailField(*stats, "ten numbers in hundredths");
      for (size_t i = 0; i < words.size(); ++i)
        look->baseStats[i] = uint16_t(Number(section, *stats, words[i], 0, 65535));
    }
    // The game gives a look the walk frames of its name in the creature sprite table after its own,
    // and draws every monster of it from the slots the whole set holds.
    std::vector<const char*> pictures = look->imageNames;
    // Extends the local copy and not the look's own list, so the record is written with its listed
    // pictures while the slot check sees the full set. With 5 listed pictures and 4 frames in the
    // table, 9 are checked and `storedImageCount` stays 5. The added pointers borrow the table's
    // strings and are needed only within this pass of the loop.
    if (const CreatureSprites::Set* sprites = CreatureSprites::Find(section.name.c_str()))
      for (const std::string& frame : sprites->frames) pictures.push_back(frame.c_str());
    const std::string fault =
        SMonsterAppearance::SlotFault(look->category, pictures, look->imageNames.size());
    if (!fault.empty()) section.Fail("[look " + section.name + "] " + fault);
    // The second value says whether the full set, table frames included, has walk frames;
    // ReadMonsters needs both values for its check of persons. A look of the same name read later
    // replaces the entry.
    known.looks[section.name] = {look->category, SMonsterAppearance::WalkFramesOf(pictures.size()) > 0};
    monsters_.appearances.Add(std::move(look));
  }
}

void SampleCreatures::ReadMonsters(const fs::path& file, KnownCreatures& known) {
  hasMonsters_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("monster");
    // The game finds a type by this name and refuses a world without one.
    if (section.name.empty()) section.Fail("[monster NAME]: the name is empty");
    auto type = std::make_unique<SMonsterType>();
    type->name.SetName(Keep(section.name));
    type->appearanceName = Keep(section.Get("look"));
    type->displayName = Keep(section.Get("name"));
    type->variantName = KeepOrNull(section, "variant");
    type->npcName = KeepOrNull(section, "npc");
    SetNumber(section, "category", type->category, 0, 4);
    SetNumber(section, "level", type->level, 0, 255);
    // As a map object's: hexadecimal with 0x.
    SetNumber(section, "flags", type->flags, 0, 255, 0);
    SetNumber(section, "attackKind", type->attackKind, 0, 255);
    SetNumber(section, "perception", type->perception, 0, 255);
    // A count other than kStats is refused before any value is stored, because the words have no
    // labels and are told apart by position alone.
    const std::vector<std::string> stats = SplitWords(section.Get("stats"));
    if (stats.size() != SMonsterAppearance::kStats)
      section.FailField("stats",
                        "ten numbers: damage from, to, armour, hit points, experience, five attributes");
    // The order of these pointers is the order of the words in the file and must stay in step with
    // the error text above. A line beginning "2 6 10 25" sets minDamage 2, maxDamage 6, armorClass
    // 10 and maxHitPoints 25.
    uint16_t* fields[] = {&type->minDamage,    &type->maxDamage,  &type->armorClass, &type->maxHitPoints,
                          &type->experience,   &type->strength,   &type->dexterity,  &type->endurance,
                          &type->intelligence, &type->personality};
    // FindField cannot give null here, since the words counted above came from that same field.
    // Hit points have their own upper limit, kMostHitPoints; the other nine may use the full 16
    // bits.
    for (size_t i = 0; i < stats.size(); ++i)
      *fields[i] = uint16_t(Number(section, *section.FindField("stats"), stats[i], 0,
                                   fields[i] == &type->maxHitPoints ? SMonsterType::kMostHitPoints : 65535));
    ReadEffects(section, type->effects, 3);
    book_.Define(NameBook::Kind::kMonsterType, section.name);
    // As the game's open reads it: a monster casts its spells on itself, by touch or as a missile.
    for (const SEnchantment* effect : type->effects.entries) {
      // Only an effect of this mode that carries a name stands for a spell to cast; the others
      // have nothing to look up.
      if (effect->mode != SEnchantment::kModeOnUse || effect->name == nullptr) continue;
      const auto spell = known.spellTargets.find(effect->name);
      // A spell missing from `known` passes this test, because there is no target kind to compare.
      if (spell != known.spellTargets.end() && spell->second > SSpell::kLastMonsterTargetKind)
        section.Fail("[monster " + section.name + "] knows the spell \"" + spell->first +
                     "\" of target kind " + std::to_string(spell->second) + "; monsters cast kinds " +
                     std::to_string(SSpell::kFirstTargetKind) + " to " +
                     std::to_string(SSpell::kLastMonsterTargetKind));
    }
    for (const WorldTextField& field : section.fields) {
      if (field.key != "loot") continue;
      // "LEVEL COUNT CHANCE": random items of a level (types by name come with the maps' tables).
      const std::vector<std::string> words = SplitWords(field.value);
      if (words.size() != 3) section.FailField(field, "LEVEL COUNT CHANCE");
      // "3 2 50" becomes level 3, count 2 and chance 50. Zero is refused for all three, and each
      // upper limit fits the one byte its number is stored in.
      auto spec = std::make_unique<SLootSpec>();
      spec->level = uint8_t(Number(section, field, words[0], 1, 6));
      spec->count = uint8_t(Number(section, field, words[1], 1, 255));
      spec->chance = uint8_t(Number(section, field, words[2], 1, 100));
      type->loot.lootSpecs.Add(std::move(spec));
    }
    // As the game reads it: the look of the type's kind (a look no package has is looked up with the
    // other names).
    const std::string& lookName = section.Get("look");
    // A look that is not in `known` gives end(), and both tests below let it through.
    const auto look = known.looks.find(lookName);
    const bool person = type->category == SMonsterType::kCategoryPerson;
    if (look != known.looks.end() && person && look->second.category != SMonsterAppearance::kCategoryPerson)
      section.Fail("[monster " + section.name + "] is a person, but its look \"" + lookName +
                   "\" is of category " + std::to_string(look->second.category));
    // The rule is looser in this direction: a type that is no person may use a person's look as
    // long as that look has no walk frames.
    if (look != known.looks.end() && !person &&
        look->second.category == SMonsterAppearance::kCategoryPerson && look->second.walks)
      section.Fail("[monster " + section.name + "] is of category " + std::to_string(type->category) +
                   ", but its look \"" + lookName + "\" is a person's that walks");
    // Records the category under the type's name for whoever uses `known` afterwards; a type of
    // the same name read later replaces it.
    known.types[section.name] = type->category;
    monsters_.types.Add(std::move(type));
  }
}

// Reads the conversation at `at` together with the [node] sections that follow it, and leaves `at`
// on the last section used. For a conversation at 0, nodes at 1 and 2 and another conversation at
// 3, it returns with `at` 2, and the caller's own ++at goes on to 3.
std::unique_ptr<SNpcConversation> SampleCreatures::ReadConversation(
    const std::vector<WorldTextSection>& sections, size_t& at) {
  const WorldTextSection& section = sections[at];
  auto conversation = std::make_unique<SNpcConversation>();
  conversation->name.SetName(Keep(section.name));
  conversation->title = KeepOrNull(section, "title");
  conversation->openingText = KeepOrNull(section, "opening");
  auto keep = [&](const std::string& text) { return Keep(text); };
  if (const WorldTextField* start = section.FindField("start"))
    conversation->startCondition = Condition(section, *start, keep);
  // Looks one section ahead before stepping, so a section of another kind is left for the caller
  // and the end of the list is not passed.
  while (at + 1 < sections.size() && sections[at + 1].kind == "node") {
    const WorldTextSection& nodeSection = sections[++at];
    auto node = std::make_unique<SNpcDialogNode>();
    node->text = Keep(nodeSection.Get("text"));
    // These count the slots already filled. Conditions and answers are numbered separately, each
    // from 0 in the order of their lines, so the unused slots are at the end.
    int conditions = 0, answers = 0;
    std::string script;
    std::vector<const WorldTextField*> scriptLines;
    for (const WorldTextField& field : nodeSection.fields) {
      const std::string& key = field.key;
      const std::string& value = field.value;
      // "script = LINE", one per source line.
      if (key == "script") {
        script += value + "\n";
        // Kept in step with `script`: line n of the assembled source came from scriptLines[n - 1],
        // which is how a script error finds its way back to the file.
        scriptLines.push_back(&field);
        continue;
      }
      if (key == "condition") {
        // Compared before the slot is written, so a sixth condition is refused instead of running
        // past the array. The answers below are guarded in the same way.
        if (conditions == SNpcDialogNode::kConditions)
          nodeSection.FailField(field, "a node has up to five conditions");
        node->conditions[conditions++] = Condition(nodeSection, field, keep);
      } else if (key == "answer" || key == "answerif") {
        if (answers == SNpcDialogNode::kAnswers)
          nodeSection.FailField(field, "a node has up to four answers");
        node->answers[answers] = std::make_unique<SNpcDialogAnswer>();
        if (key == "answer") {
          node->answers[answers++]->text = Keep(value);
          continue;
        }
        // "CONDITION | TEXT": the answer shows only while the condition passes.
        const size_t bar = value.find('|');
        // The first bar divides the line, so further bars belong to the text. In "3 1 5 key=2 |
        // Yes" the bar is at 12: the 12 characters before it are the condition, and the text
        // begins after the spaces that follow the bar.
        if (bar == std::string::npos) nodeSection.FailField(field, "KIND OP VALUE [key=K] [text=T] | TEXT");
        size_t textStart = bar + 1;
        while (textStart < value.size() && value[textStart] == ' ') ++textStart;
        const std::string condition = value.substr(0, bar);
        node->answers[answers]->condition = Condition(nodeSection, field, keep, &condition);
        node->answers[answers++]->text = Keep(value.substr(textStart));
      }
    }
    if (!script.empty()) {
      // A node's script runs where play shows the node: one the game's interpreter would end is refused
      // at its line.
      try {
        book_.UseScript(OrvaneTools::ScriptCheck::Compile(script, 0), 0, nodeSection.file, [&](int line) {
          return scriptLines[size_t(std::clamp(line, 1, int(scriptLines.size()))) - 1]->line;
        });
      } catch (const OrvaneTools::ScriptAssembler::Error& error) {
        // This `at` is an index into `scriptLines` and hides the section index of the same name.
        const size_t at = size_t(std::clamp(error.Line(), 1, int(scriptLines.size()))) - 1;
        const std::string what = error.what();
        nodeSection.FailField(*scriptLines[at], what.substr(what.find(": ") + 2));
      }
      // The bare pointer stays good after the node is moved into the conversation below, because
      // moving a unique_ptr does not move the object it owns. The block stays empty until
      // PlaceNodeScripts fills it.
      nodeScripts_.push_back(NodeScript{node.get(), script, {}});
    }
    conversation->nodes.Add(std::move(node));
  }
  return conversation;
}

void SampleCreatures::ReadConversations(const fs::path& file) {
  hasConversations_ = true;
  const std::vector<WorldTextSection> sections = book_.ReadText(file);
  for (size_t at = 0; at < sections.size(); ++at) {
    sections[at].ExpectKind("conversation");
    const std::string list = sections[at].Get("list");
    if (list != "topic" && list != "named") sections[at].FailField("list", "topic or named");
    // Registered before the conversation is read, because ReadConversation moves `at` on and
    // `sections[at]` may then be a node.
    book_.Define(list == "topic" ? NameBook::Kind::kTopic : NameBook::Kind::kNamedConversation,
                 sections[at].name);
    std::unique_ptr<SNpcConversation> conversation = ReadConversation(sections, at);
    (list == "topic" ? conversations_.topics : conversations_.named).push_back(conversation.get());
    // Takes over ownership; the table's list above holds only a bare pointer to the same object.
    npcConversations_.push_back(std::move(conversation));
  }
}

// Takes two kinds of section: an [npc] starts a new record, and a [conversation] after it, with
// its nodes, is added to that record. A file therefore has to begin with an [npc].
void SampleCreatures::ReadNpcs(const fs::path& file) {
  hasNpcs_ = true;
  const std::vector<WorldTextSection> sections = book_.ReadText(file);
  for (size_t at = 0; at < sections.size(); ++at) {
    const WorldTextSection& section = sections[at];
    if (section.kind == "conversation") {
      // The NPC's own conversation, whole in its record.
      if (npcs_.records.Empty()) section.Fail("a conversation belongs to the [npc] above it");
      SNpcType& npc = *npcs_.records.Back();
      const std::string list = section.Get("list");
      // ReadConversation adds to `nodeScripts_` for each node with a script, so a larger size
      // afterwards shows that this conversation had one. It is refused because PlaceNodeScripts
      // looks for the blocks only in what `conversations_` writes.
      const size_t scripts = nodeScripts_.size();
      std::unique_ptr<SNpcConversation> conversation = ReadConversation(sections, at);
      if (nodeScripts_.size() != scripts) section.Fail("node scripts belong to conversations.txt");
      // The lists may exist already, made by "greeting" or "topic" lines of the [npc] section or
      // by an earlier conversation of the same NPC.
      if (!npc.conversations) npc.conversations = std::make_unique<SNpcConversations>(false);
      (list == "topic" ? npc.conversations->topics : npc.conversations->named).push_back(conversation.get());
      npcConversations_.push_back(std::move(conversation));
      continue;
    }
    section.ExpectKind("npc");
    auto npc = std::make_unique<SNpcType>();
    npc->name.SetName(Keep(section.name));
    npc->displayName = Keep(section.Get("name"));
    npc->portraitName = KeepOrNull(section, "portrait");
    npc->interiorName = KeepOrNull(section, "interior");
    npc->textB = KeepOrNull(section, "welcome");  // the greeting of an interior
    npc->priceGlobal = KeepOrNull(section, "priceGlobal");
    book_.Define(NameBook::Kind::kNpc, section.name);
    SetNumber(section, "services", npc->services, 0, 255);
    SetNumber(section, "shopLevel", npc->shopLevel, 0, SNpcType::kMaxShopLevel);
    // Read as hexadecimal, unlike the numbers around it: "1F" stores 31.
    if (const WorldTextField* categories = section.FindField("shopCategories"))
      npc->shopCategories = uint16_t(Number(section, *categories, categories->value, 0, 0xFFFF, 16));
    SetNumber(section, "race", npc->race, 0, SNpcType::kLastRace);
    SetNumber(section, "priceFactor", npc->priceFactor, 1, 255);
    SetNumber(section, "skill", npc->trainedSkill, 1, 20);
    SetNumber(section, "trainingLimit", npc->trainingLimit, 0, 255);
    SetNumber(section, "enchantLevel", npc->enchantLevel, 0, 255);
    SetNumber(section, "cardPurse", npc->cardPurse, 0, 65535);
    // The hours byte: 1 by day, 2 by night, 3 both.
    SetNumber(section, "hours", npc->byteB, 0, 255);
    // The most gold a merchant pays for one item.
    SetNumber(section, "purse", npc->valueA, 0, 1000000000);
    for (const auto& [key, value] : section.fields) {
      if (key != "greeting" && key != "topic") continue;
      // A conversation of the world's table, stored by reference.
      if (!npc->conversations) npc->conversations = std::make_unique<SNpcConversations>(false);
      // A reference holds just the name and the mark; the title, texts and nodes stay in the
      // record of the world's table. A "topic" line goes to the topics and a "greeting" line to
      // the named conversations.
      auto reference = std::make_unique<SNpcConversation>();
      reference->name.SetName(Keep(value));
      reference->reference = 1;
      (key == "topic" ? npc->conversations->topics : npc->conversations->named).push_back(reference.get());
      npcConversations_.push_back(std::move(reference));
    }
    // Added at the end of the pass, so that the [conversation] sections that follow find this NPC
    // as the last record.
    npcs_.records.Add(std::move(npc));
  }
}

void SampleCreatures::ReadFaces(const fs::path& file) {
  hasFaces_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("face");
    auto face = std::make_unique<SFace>();
    face->SetName(Keep(section.name));
    book_.Define(NameBook::Kind::kFace, section.name);
    SetNumber(section, "flag", face->flag, 0, 255);
    faces_.faces.Add(std::move(face));
  }
}

void SampleCreatures::ReadSkies(const fs::path& file) {
  hasSkies_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("sky");
    auto sky = std::make_unique<SSky>();
    sky->SetName(Keep(section.name));
    sky->secondPicture = KeepOrNull(section, "second");
    book_.Define(NameBook::Kind::kSky, section.name);
    const std::string& period = section.Get("period");
    // Any word other than "day" or "night" gives kDawnOrDusk for the moment, and the test after it
    // then refuses all but "dawn". That one word covers both dawn and dusk; "dusk" itself is an
    // error.
    sky->period = period == "day" ? SSky::kDay : period == "night" ? SSky::kNight : SSky::kDawnOrDusk;
    if (period != "day" && period != "night" && period != "dawn")
      section.FailField("period", "day, night or dawn");
    SetNumber(section, "clouds", sky->cloudLevel, 0, 100);
    SetNumber(section, "light", sky->light, 0, 100);
    SetNumber(section, "drifting", sky->drifting, 0, 1);
    if (const WorldTextField* colour = section.FindField("colour"))
      sky->colour = uint16_t(Number(section, *colour, colour->value, 0, 0xFFFF, 16));
    skies_.records.Add(std::move(sky));
  }
}

void SampleCreatures::ReadInteriors(const fs::path& file) {
  hasInteriors_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("interior");
    auto scene = std::make_unique<SInteriorPicture>();
    scene->SetName(Keep(section.name));
    scene->musicKey = KeepOrNull(section, "music");
    book_.Define(NameBook::Kind::kInterior, section.name);
    for (const WorldTextField& field : section.fields) {
      if (field.key != "frame") continue;
      const std::vector<std::string> words = SplitWords(field.value);
      if (words.size() != 4) section.FailField(field, "PICTURE X Y DURATION");
      // Frames are stored in the order of their lines, which makes the first line the base
      // picture. A duration of 0 is refused, while X and Y may be 0.
      scene->frames.push_back({Keep(words[0]), int32_t(Number(section, field, words[1], 0, 65535)),
                               int32_t(Number(section, field, words[2], 0, 65535)),
                               int32_t(Number(section, field, words[3], 1, 65535))});
    }
    if (scene->frames.empty()) section.Fail("a scene has its base picture as its first frame");
    interiors_.records.Add(std::move(scene));
  }
}

// Sets a chunk only for the kinds whose file was present, so the writer's other chunks are left
// alone.
void SampleCreatures::AddChunks(OrvaneTools::WorldRecordWriter& writer) {
  using OrvaneTools::WorldRecordWriter;
  if (hasSpellEffects_)
    writer.SetChunk(WorldChunk::kSpellEffects, WorldRecordWriter::TableChunk(spellEffects_));
  if (hasSpells_) writer.SetChunk(WorldChunk::kSpells, OrvaneTools::SpellChunk(spells_));
  // Looks and monster types share one chunk, so either file alone is enough to write it, with the
  // other table empty.
  if (hasLooks_ || hasMonsters_)
    writer.SetChunk(WorldChunk::kMonsterTypes, OrvaneTools::MonsterTypeChunks(monsters_));
  if (hasNpcs_) writer.SetChunk(WorldChunk::kNpcTypes, OrvaneTools::NpcTypeChunk(npcs_));
  if (hasFaces_) writer.SetChunk(WorldChunk::kFaces, WorldRecordWriter::TableChunk(faces_));
  // The work waits until the writer calls this function, since the format version comes with
  // `out`. It captures `this`, so the object must outlive the writer's use of the chunk.
  if (hasConversations_)
    writer.SetChunk(WorldChunk::kConversations, [this](OrvaneTools::ChunkRecords& out) {
      // Has to come first: it gives the nodes their script pointers and lengths, which the
      // conversation chunk then writes.
      PlaceNodeScripts(out.version);
      OrvaneTools::ConversationChunk(conversations_)(out);
    });
  if (hasSkies_) writer.SetChunk(WorldChunk::kSkies, WorldRecordWriter::TableChunk(skies_));
  if (hasInteriors_)
    writer.SetChunk(WorldChunk::kInteriorPictures, WorldRecordWriter::TableChunk(interiors_));
}

// A block's bytes depend on the offset it is assembled for, and that offset is known only once the
// table is laid out. So the scripts are assembled at 0, the table is written to a scratch archive,
// each block is found there, and each is assembled again for its place. A block found 120 bytes
// from the start is assembled with offset 120.
void SampleCreatures::PlaceNodeScripts(int version) {
  using OrvaneTools::ScriptAssembler;
  auto assemble = [](NodeScript& script, uint32_t offset) {
    try {
      script.block = ScriptAssembler::Assemble(script.source, offset);
    } catch (const ScriptAssembler::Error& error) {
      throw std::runtime_error("conversations.txt: a node script: " + std::string(error.what()));
    }
    // The node borrows the block's memory, which `nodeScripts_` owns. Assigning a new block can
    // change its address, so pointer and length are set again on each call.
    script.node->script = script.block.data();
    script.node->scriptLength = uint16_t(script.block.size());
  };
  // All the scripts need a block before the trial write, because the length of each one shifts
  // whatever is written after it.
  for (NodeScript& script : nodeScripts_) assemble(script, 0);
  SArchive archive(nullptr);
  archive.BeginWrite();
  archive.SetFullRead(true);
  // Uses the version of the real chunk, so that the positions measured here match the layout that
  // will be written.
  conversations_.Serialize(archive, version);
  const uint8_t* begin = archive.GetBuffer();
  const uint8_t* end = begin + archive.GetSize();
  // Each block follows its own length; the blocks differ by their texts, so the first match is it.
  const uint8_t* from = begin;
  for (NodeScript& script : nodeScripts_) {
    // The scratch archive still holds the blocks as assembled at 0, and this script has not yet
    // been assembled again, so its bytes can be compared as they are.
    const uint8_t* at = std::search(from, end, script.block.begin(), script.block.end());
    if (at == end) throw std::runtime_error("conversations.txt: a node script was not written");
    const size_t length = script.block.size();
    assemble(script, uint32_t(at - begin));
    // The offsets were measured with the earlier lengths. A block that changed size would shift
    // the ones after it and make their offsets wrong, so this stops the build.
    if (script.block.size() != length) throw std::runtime_error("conversations.txt: a node script moved");
    from = begin;
  }
}

}  // namespace OrvaneData
