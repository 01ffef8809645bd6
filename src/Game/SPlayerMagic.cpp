// What the character has by name: known spells by school, the quest journal, abilities, diseases
// and the books already read.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SAbility.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SEnchantment.h"
#include "Objects/SQuest.h"
#include "Objects/SSpell.h"
#include "Script/SScriptGlobal.h"
#include "Steam/StatsAndAchievements.h"

namespace {

// Keeps the player's named collections and shows a message when they change. Spells, abilities and
// diseases are held as pointers to records found in the game's tables, while quests are journal
// entries the player owns and read books are plain strings. An unknown spell, ability or disease
// name changes nothing. Ability and disease changes reapply their effects before the message is
// shown. Learned spells and newly solved quests also go to StatsAndAchievements, together with a
// callback that lets it look up further state.
constexpr const char* kNecromancySpells[] = {
    "base_spellinfestation", "base_spelldrainhealth", "base_spelldraintouch",
    "base_spellmassdrainhealth", "base_spelldamageliving", "base_spellunholyword",
    "base_spellunholypray", "base_spellplague", "base_spellundeadcurse"};
// KnowsAllAttackSpells compares its count with the literal 10, so adding or removing a name here
// means changing that number too.
constexpr const char* kAttackSpells[] = {
    "base_spellpoisontouch", "base_spellpoisoncloud", "base_spellburninghand", "base_spellharmundead",
    "base_spellsmitefoe", "base_spellmagicmissile", "base_spelllightningstorm", "base_spellfireball",
    "base_spellthieftouch", "base_spelllightningbolt"};

// Quest titles that start with one of these are reported as tasks.
constexpr const char* kTaskPrefixes[] = {"Task", "TASK"};

// Falls back from the display name to the key and then to an empty string, so a %s in a message
// never receives null. An empty display name is not null and is shown as it is.
const char* Shown(const char* displayName, const char* key) {
  if (displayName != nullptr) return displayName;
  return key != nullptr ? key : "";
}

const char* SpellName(const SSpell& spell) {
  return Shown(spell.displayName, spell.name.name);
}

// Compares exactly four characters, the length of both prefixes, so a prefix of another length
// would need its own count. "Tasks of old" matches, "task" in lower case does not, and a null
// title is no task.
bool IsTask(const char* title) {
  if (title == nullptr) return false;
  return std::any_of(std::begin(kTaskPrefixes), std::end(kTaskPrefixes),
                     [&](const char* prefix) { return std::strncmp(title, prefix, 4) == 0; });
}

// Counts the spells of the list that appear among the names, not the names themselves. The result
// can stand for "all known" because AddSpell never puts the same spell in a list twice.
template <size_t N>
int CountKnown(const std::vector<const SSpell*>& list, const char* const (&names)[N]) {
  int count = 0;
  for (const SSpell* spell : list)
    for (const char* name : names)
      if (spell->name.Equals(name)) {
        ++count;
        // One match settles this spell; going on could count it again if the table repeated a
        // name.
        break;
      }
  return count;
}

}  // namespace

// ---- Spells

// A spell outside the six schools is broken world data, which the world's open refuses.
static_assert(SPlayer::kFirstSpellSchool == SSpell::kFirstSchool &&
              SPlayer::kLastSpellSchool == SSpell::kLastSchool);
// The result is used directly as an index into spellsBySchool, so callers go through this check
// before touching a list.
static int CheckedSchool(const SGame* game, const SSpell& spell) {
  if (spell.school < SPlayer::kFirstSpellSchool || spell.school > SPlayer::kLastSpellSchool) {
    // The world id is read with a length limit because it may fill its array without a terminator.
    // The "?" remains when there is no game or current world.
    std::string world = "?";
    if (game != nullptr && game->currentWorld != nullptr)
      world.assign(game->currentWorld->id, strnlen(game->currentWorld->id, sizeof(game->currentWorld->id)));
    FATAL_ERROR_DETAIL("Game/SPlayer", 1291, "Spell \"%s\" of world %s has school %d",
                       spell.name.name != nullptr ? spell.name.name : "", world.c_str(), int(spell.school));
  }
  return spell.school;
}

// The undead race may learn everything except healing, and the other races everything except
// darkness.
bool SPlayer::CanLearnSpellRecord(const SSpell& spell) const {
  return race == kUndeadRace ? spell.school != SSpell::kSchoolHealing
                             : spell.school != SSpell::kSchoolDarkness;
}

bool SPlayer::CanLearnSpell(const char* spellName) const {
  const SSpell* spell = game != nullptr ? game->spells.Find(spellName) : nullptr;
  return spell != nullptr && CanLearnSpellRecord(*spell);
}

// The race rule is tested before the duplicate check, so a forbidden spell gives the refusal
// message. A spell already known returns silently even when showMessage is set.
void SPlayer::AddSpell(const char* spellName, bool showMessage) {
  if (game == nullptr) return;
  const SSpell* spell = game->spells.Find(spellName);
  if (spell == nullptr) return;
  if (!CanLearnSpellRecord(*spell)) {
    if (showMessage) ShowFormatted(false, "You cannot learn the spell \"%s\".", SpellName(*spell));
    return;
  }
  std::vector<const SSpell*>& list = spellsBySchool[CheckedSchool(game, *spell)];
  if (std::find(list.begin(), list.end(), spell) != list.end()) return;
  // The spell joins the list before the achievements call, so the callback below already finds it
  // among the known ones.
  list.push_back(spell);
  if (showMessage) ShowFormatted(false, "You learned the spell \"%s\".", SpellName(*spell));
  StatsAndAchievements::OnSpellLearnt([this](int32_t school, const char* name) {
    // The callback receives its school number from outside this class, so it is checked against
    // the list count before it is used as an index.
    if (school < 0 || school >= kSpellSchoolLists || name == nullptr) return false;
    const std::vector<const SSpell*>& known = spellsBySchool[school];
    return std::any_of(known.begin(), known.end(), [&](const SSpell* held) { return held->name.Equals(name); });
  });
}

void SPlayer::RemoveSpell(const char* spellName) {
  const SSpell* spell = game != nullptr ? game->spells.Find(spellName) : nullptr;
  if (spell == nullptr) return;
  std::vector<const SSpell*>& list = spellsBySchool[CheckedSchool(game, *spell)];
  // Lists hold pointers to the game's own records, so comparing addresses is enough and erasing
  // one frees nothing.
  auto found = std::find(list.begin(), list.end(), spell);
  if (found == list.end()) return;
  list.erase(found);
  ShowFormatted(false, "You forgot the spell \"%s\".", SpellName(*spell));
}

// Looks for the address of the given record, not its name: a copy of a spell would not be found
// even if the original is known.
bool SPlayer::HasSpell(const SSpell& spell) const {
  const auto& known = spellsBySchool[CheckedSchool(game, spell)];
  return std::find(known.begin(), known.end(), &spell) != known.end();
}

// Only the darkness list is searched, and 9 is the number of names in kNecromancySpells; both must
// change together.
bool SPlayer::KnowsAllNecromancySpells() const {
  return CountKnown(spellsBySchool[SSpell::kSchoolDarkness], kNecromancySpells) == 9;
}

bool SPlayer::KnowsAllAttackSpells() const {
  return CountKnown(spellsBySchool[3], kAttackSpells) == 10;
}

// ---- Quests

SPlayerJournalEntry* SPlayer::FindJournalEntry(const char* key) const {
  if (key == nullptr) return nullptr;
  // The entry stays owned by the journal. Each one is allocated separately, so the returned
  // pointer survives later additions but not the removal of that quest.
  for (const auto& entry : quests)
    if (entry->key.Equals(key)) return entry.get();
  return nullptr;
}

// A quest already in the journal is left alone whatever its state, so adding a solved or failed
// one again does not reopen it.
void SPlayer::AddQuest(const char* key) {
  if (game == nullptr || FindJournalEntry(key) != nullptr) return;
  const SQuest* quest = game->quests.Find(key);
  if (quest == nullptr) return;
  auto entry = std::make_unique<SPlayerJournalEntry>();
  entry->key.SetName(key);
  quests.push_back(std::move(entry));
  ShowFormatted(false, "New quest: %s", Shown(quest->title, key));
}

// Works only on quests in the journal. The new state replaces the old one instead of being merged,
// so a solved quest that later fails has only the failed bit.
void SPlayer::EndQuest(const char* key, bool solved) {
  SPlayerJournalEntry* entry = FindJournalEntry(key);
  if (entry == nullptr) return;
  const uint8_t state = solved ? SPlayerJournalEntry::kSolved : SPlayerJournalEntry::kFailed;
  // Only a quest newly solved counts: solving it again must not count it twice.
  const bool newlySolved = solved && entry->state != state;
  entry->state = state;
  if (newlySolved && game != nullptr) {
    const SScriptGlobals& globals = game->scriptGlobals;
    // The callback reads script globals by name and returns 0 for a name that does not exist.
    StatsAndAchievements::OnQuestSolved(key, [&globals](const char* name) {
      const SScriptGlobal* global = globals.Find(name);
      if (global == nullptr) return 0;
      SScriptValue value;
      value.Assign(global->value);
      return value.GetInt();
    });
  }
  // The journal state is already changed at this point; a quest without a definition only goes
  // without its message.
  const SQuest* quest = game != nullptr ? game->quests.Find(key) : nullptr;
  if (quest == nullptr) return;
  const char* title = Shown(quest->title, key);
  // The raw title is tested, not the text shown, so a quest without a title is reported as a quest
  // even if its key begins with "Task".
  const bool task = IsTask(quest->title);
  if (solved)
    ShowFormatted(false, task ? "Task completed: %s" : "Quest solved: %s", title);
  else
    ShowFormatted(false, task ? "Task failed: %s" : "Quest failed: %s", title);
}

bool SPlayer::HasQuest(const char* key) const {
  return FindJournalEntry(key) != nullptr;
}

bool SPlayer::IsQuestSolved(const char* key) const {
  const SPlayerJournalEntry* entry = FindJournalEntry(key);
  return entry != nullptr && (entry->state & SPlayerJournalEntry::kSolved) != 0;
}

bool SPlayer::IsQuestFailed(const char* key) const {
  const SPlayerJournalEntry* entry = FindJournalEntry(key);
  return entry != nullptr && (entry->state & SPlayerJournalEntry::kFailed) != 0;
}

void SPlayer::RemoveQuest(const char* key) {
  // A null key matches no entry, so the method then returns before erasing anything.
  auto found = std::find_if(quests.begin(), quests.end(),
                            [&](const auto& entry) { return key != nullptr && entry->key.Equals(key); });
  if (found == quests.end()) return;
  quests.erase(found);
  const SQuest* quest = game != nullptr ? game->quests.Find(key) : nullptr;
  if (quest != nullptr) ShowFormatted(false, "Quest removed: %s", Shown(quest->title, key));
}

// ---- Abilities

bool SPlayer::HasAbility(const char* abilityName) const {
  return abilityName != nullptr &&
         std::any_of(abilities.begin(), abilities.end(),
                     [&](const SAbility* ability) { return ability->name.Equals(abilityName); });
}

void SPlayer::AddAbility(const char* abilityName, bool showMessage) {
  const SAbility* ability = game != nullptr ? game->abilities.Find(abilityName) : nullptr;
  if (ability == nullptr || HasAbility(abilityName)) return;
  abilities.push_back(ability);
  // Effects are reapplied after the list has changed, so that they follow the new set of
  // abilities; RemoveAbility keeps the same order.
  ReapplyAbilityEffects();
  if (showMessage)
    ShowFormatted(false, "You gained the ability \"%s\".", Shown(ability->displayName, abilityName));
}

void SPlayer::RemoveAbility(const char* abilityName) {
  const SAbility* ability = game != nullptr ? game->abilities.Find(abilityName) : nullptr;
  if (ability == nullptr) return;
  auto found = std::find_if(abilities.begin(), abilities.end(),
                            [&](const SAbility* held) { return held->name.Equals(abilityName); });
  if (found == abilities.end()) return;
  abilities.erase(found);
  ReapplyAbilityEffects();
  ShowFormatted(false, "You lost the ability \"%s\".", Shown(ability->displayName, abilityName));
}

// ---- Diseases

bool SPlayer::IsDiseased(const char* diseaseName) const {
  // Without a name the question becomes whether the player has any disease at all.
  if (diseaseName == nullptr || diseaseName[0] == '\0') return !diseases.empty();
  return std::any_of(diseases.begin(), diseases.end(),
                     [&](const SDiseaseType* disease) { return disease->name.Equals(diseaseName); });
}

// Resistance plays no part here. TryInfect makes that roll first, so a direct call infects any
// player who does not already have the disease.
void SPlayer::InfectDisease(const char* diseaseName) {
  const SDiseaseType* disease = game != nullptr ? game->diseaseTypes.Find(diseaseName) : nullptr;
  if (disease == nullptr || IsDiseased(diseaseName)) return;
  diseases.push_back(disease);
  ReapplyDiseaseEffects();
  ShowFormatted(false, "You caught the disease \"%s\".", Shown(disease->displayName, diseaseName));
}

void SPlayer::CureDisease(const char* diseaseName) {
  const SDiseaseType* disease = game != nullptr ? game->diseaseTypes.Find(diseaseName) : nullptr;
  if (disease == nullptr) return;
  auto found = std::find(diseases.begin(), diseases.end(), disease);
  if (found == diseases.end()) return;
  diseases.erase(found);
  ReapplyDiseaseEffects();
  ShowFormatted(false, "You are cured of \"%s\".", Shown(disease->displayName, diseaseName));
}

// New diseases are appended, so the front one is the longest held. The text is left empty when the
// player is healthy.
void SPlayer::GetDiseaseName(std::string& text) const {
  text.clear();
  if (!diseases.empty()) text = Shown(diseases.front()->displayName, diseases.front()->name.name);
}

bool SPlayer::IsSeriouslyIll() const {
  for (const SDiseaseType* disease : diseases)
    for (const SEnchantment* effect : disease->effects.entries)
      if (effect->type == 25) return true;
  return false;
}

// Adds up magnitudes, so signs do not cancel: strengths of -3 and 2 give 5. Without a matching
// effect the total is 0.
int32_t SPlayer::GetIllnessDamage() const {
  int32_t total = 0;
  for (const SDiseaseType* disease : diseases)
    for (const SEnchantment* effect : disease->effects.entries)
      if (effect->type == 25) total += std::abs(int32_t(effect->strength));
  return total;
}

// ---- Books read

int32_t SPlayer::AddReadItem(const char* typeName) {
  const std::string key = typeName != nullptr ? typeName : "";
  // The position in the list is the result: the first book gets 0, the second 1, and reading the
  // first again returns 0. Appending keeps earlier numbers valid, whereas reordering the list
  // would change them.
  auto found = std::find(readItems.begin(), readItems.end(), key);
  if (found != readItems.end()) return int32_t(found - readItems.begin());
  readItems.push_back(key);
  return int32_t(readItems.size() - 1);
}
