// Script globals as the game reads and writes them, and the text variables of shown texts.
#include <cctype>
#include <cinttypes>
#include <cstring>
#include <string>

#include "Core/NumberText.h"
#include "Core/String.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SNpcType.h"
#include "Objects/SRace.h"
#include "Script/SScriptGlobals.h"
#include "Steam/StatsAndAchievements.h"

// Reads and writes the game's named script globals and fills the %variables% in texts. A global is
// looked up by name at each call; an unknown name or a missing game gives 0 here, and a write to
// it is dropped. Integer writes are also reported to the achievements. ExpandTextVariables changes
// the caller's string in place and in a fixed order, since text put in by one step can hold
// variables that a later step fills.
SScriptValue SEngineManager::GetGlobal(const char* name) const {
  SScriptGlobal* global = game != nullptr && name != nullptr ? game->scriptGlobals.Find(name) : nullptr;
  return global != nullptr ? global->value : SScriptValue(0);
}

void SEngineManager::SetGlobalInt(const char* name, int32_t value) {
  SScriptGlobal* global = game != nullptr && name != nullptr ? game->scriptGlobals.Find(name) : nullptr;
  if (global == nullptr) return;
  // Stored before the achievements are told, so that the lookups handed to them run against the
  // state after the change.
  global->value.SetInt(value);
  if (StatsAndAchievements::instance == nullptr || game->currentWorld == nullptr) return;
  const SDungeonWorld& world = *game->currentWorld;
  // The length is bounded by the array, so an id that fills it without a closing zero is not read
  // past its end.
  const std::string worldId(world.id, strnlen(world.id, sizeof(world.id)));
  SGame* owner = game;
  const StatsAndAchievements::GlobalLookup globalValue = [this](const char* other) {
    return GetGlobalInt(other);
  };
  const StatsAndAchievements::QuestLookup questSolved = [owner](const char* quest) {
    // The first entry whose key has this name decides; a quest that is not in the journal counts
    // as unsolved.
    for (const auto& entry : owner->player.quests) {
      if (entry->key.name != nullptr && std::strcmp(entry->key.name, quest) == 0)
        return (entry->state & SPlayerJournalEntry::kSolved) != 0;
    }
    return false;
  };
  StatsAndAchievements::OnGlobalSet(worldId, name, globalValue, questSolved);
}

void SEngineManager::SetGlobalString(const char* name, const char* text) {
  SScriptGlobal* global = game != nullptr && name != nullptr ? game->scriptGlobals.Find(name) : nullptr;
  if (global != nullptr) global->value.SetText(text != nullptr ? text : "");
}

namespace {

// Below 10,000 in full, then K and M; from a billion on, B.
std::string Amount(uint64_t amount) {
  std::string text;
  // Below a billion the amount fits the 32 bits that the cast leaves. The division drops the
  // remainder, so 2,500,000,000 shows as 2B.
  if (amount >= 1000000000u) {
    String::Format(text, "%" PRIu64 "B", amount / 1000000000u);
  } else {
    NumberText::FormatAbbreviated(static_cast<uint32_t>(amount), text);
  }
  return text;
}

// Every %Global:name% in one pass from the left; an unclosed one leaves the rest as it is.
void ExpandGlobals(std::string& text, SGame* game) {
  static constexpr const char* kPrefix = "%Global:";
  // Must stay the length of kPrefix, as the name is cut out from right behind it.
  static constexpr size_t kPrefixLength = 8;
  size_t from = 0;
  while (from < text.size()) {
    const int found = String::FindNoCase(text.c_str() + from, kPrefix);
    if (found < 0) return;
    // The search began at from, so its result is an offset from there and not from the start of
    // the text.
    const size_t start = from + size_t(found);
    const size_t nameStart = start + kPrefixLength;
    const size_t close = text.find('%', nameStart);
    if (close == std::string::npos) return;
    const std::string name = text.substr(nameStart, close - nameStart);
    SScriptGlobal* global = game != nullptr ? game->scriptGlobals.Find(name) : nullptr;
    // Reading a global as a text leaves it a text.
    const std::string value = global != nullptr ? global->value.GetText() : std::string();
    text.replace(start, close + 1 - start, value);
    // Goes on behind the inserted value, so a global whose text holds a %Global:...% marker is not
    // expanded again and the loop comes to an end.
    from = start + value.size();
  }
}

// Picks the article by the first letter or digit after the variable's first occurrence, skipping
// spaces, quotes and the like: before "Elf" it takes the vowel form. With nothing after it, the
// plain form is used.
void ExpandArticle(std::string& text, const char* variable, const char* plain, const char* vowel) {
  const int first = String::FindNoCase(text.c_str(), variable);
  if (first < 0) return;
  size_t at = size_t(first) + std::strlen(variable);
  while (at < text.size() && !std::isalnum(static_cast<unsigned char>(text[at]))) ++at;
  const bool startsWithVowel = at < text.size() && std::strchr("aeiouAEIOU", text[at]) != nullptr;
  String::ReplaceAllNoCase(text, variable, startsWithVowel ? vowel : plain);
}

}  // namespace

void SEngineManager::ExpandTextVariables(std::string& text) const {
  if (text.find('%') == std::string::npos) return;
  SGame* owner = game;
  const SExplorationHost* exploration = Exploration();
  // The value is a function so that it is worked out only when the text holds the variable.
  const auto replace = [&text](const char* variable, auto&& value) {
    if (String::FindNoCase(text.c_str(), variable) < 0) return;
    const std::string replacement = value();
    String::ReplaceAllNoCase(text, variable, replacement.c_str());
  };
  replace("%PCName%", [&] { return owner != nullptr ? owner->player.name : std::string(); });
  replace("%NPCName%", [&] {
    return contextNpc != nullptr && contextNpc->displayName != nullptr ? std::string(contextNpc->displayName)
                                                                       : std::string("?");
  });
  replace("%PCRace%",
          [&] { return owner != nullptr ? owner->races.Get(owner->player.race).name : std::string(); });
  // Widened before the multiplication, so the product is formed in 64 bits; a crime of 5 shows as
  // 500.
  replace("%PCCrimeGold%",
          [&] { return Amount(owner != nullptr ? uint64_t(owner->player.crime) * 100 : 0); });
  replace("%PCGold%", [&] { return Amount(owner != nullptr ? owner->player.gold : 0); });
  replace("%PCDisease%", [&] {
    std::string disease;
    if (owner != nullptr) owner->player.GetDiseaseName(disease);
    return disease;
  });
  replace("%Day%", [&] {
    std::string day;
    // Days count from 1: minutes 0 to 1439 are day 1 and minute 1440 begins day 2.
    String::Format(day, "%d",
                   static_cast<int>((exploration != nullptr ? exploration->gameMinutes : 0) / 1440 + 1));
    return day;
  });
  replace("%Date%", [&] {
    std::string date;
    if (exploration != nullptr) exploration->FormatDayAndTime(date);
    return date;
  });
  // Comes after the variables above and before those below: a global's text may hold %Map% or an
  // article, but a %PCName% inside it stays as written.
  ExpandGlobals(text, owner);
  replace("%Map%", [&] {
    return exploration != nullptr && exploration->map != nullptr ? exploration->map->title : std::string();
  });
  // The articles come last because they depend on the word that finally follows them, which may
  // itself have come from a variable such as %PCRace%.
  ExpandArticle(text, "%AAN%", kArticle, kArticleVowel);
  ExpandArticle(text, "%CAAN%", kArticleCapital, kArticleVowelCapital);
}
