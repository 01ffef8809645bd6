/*
 * Turns game events into Steam counters and achievements, driven by one table with a row per
 * achievement. A static place operation fills an `Event`, raises its counters, and then `TestRows`
 * picks the rows whose place bits match, `Holds` judges each one, and the row's member pointer
 * unlocks it. Counters move before rows are tested, so the event that reaches a threshold also
 * unlocks. All of this shares `stats`, `achieved` and `statsReady`, which stay inert until the
 * client's record has arrived. Unlocks go to the client at once, while counters wait for
 * `StoreStats`. A separate asynchronous query collects workshop titles by published-file id.
 */
#include "Steam/StatsAndAchievements.h"

#include <algorithm>
#include <cstring>

#include "Daxo/Memory/FatalError.h"

namespace {

using Client = Platform::SteamClient;
using Stats = StatsAndAchievements;
using Test = Stats::Test;
using G = Stats::WorldGlobal;

// Each entry pairs a world id with a global's name. The table rows hold only spans over these
// arrays, so the arrays need static storage and must outlive the table.
constexpr G kGlobalsConvictedCriminal[] = {{"base", "base_a_convictedcriminal"}};
constexpr G kGlobalsGoodEnding[] = {{"base", "base_goodending"}};
constexpr G kGlobalsBadEnding[] = {{"base", "base_badending"}};
constexpr G kGlobalsTreasureHunter[] = {{"base", "base_a_treasurehunter"}};
constexpr G kGlobalsArcheologist[] = {{"base", "base_a_archeologist"}};
constexpr G kGlobalsSpelunker[] = {{"base", "base_a_spelunker"}};
constexpr G kGlobalsJailbreak[] = {{"base", "base_a_jailbreak"}};
constexpr G kGlobalsKingslayer[] = {{"base", "base_a_kingslayer"}};
// Used with `GlobalOthers`: setting `base_a_seadog2` unlocks only if `base_a_seadog1` and
// `base_a_seadog3` are already above 0, so the three may be set in any order.
constexpr G kGlobalsSeaDog[] = {
    {"base", "base_a_seadog1"}, {"base", "base_a_seadog2"}, {"base", "base_a_seadog3"}};
constexpr G kGlobalsWorldly[] = {{"base", "base_a_worldly"}};
// Shared by two rows, GetAnAutograph and AutographCollector. Adding a global here changes the
// condition of both.
constexpr G kGlobalsAutographs[] = {{"base", "base_a_getanautograph"}, {"isle", "isle_autograph"}};
constexpr G kGlobalsIdols[] = {{"isle", "isle_fireidol_used"}, {"isle", "isle_iceidol_used"}};
constexpr G kGlobalsSweetSpring[] = {{"isle", "isle_foundsweetspring"}};
constexpr G kGlobalsIsleGoodEnding[] = {{"isle", "isle_goodending_reached"}};
constexpr G kGlobalsIsleEvilEnding[] = {{"isle", "isle_evilending_reached"}};

// Looked up in school 5 by the Warlock row, and every one of them must be known. A name added here
// makes the achievement harder to get.
constexpr const char* kDarkSpells[] = {
    "base_spellinfestation",     "base_spelldrainhealth",  "base_spelldraintouch",
    "base_spellmassdrainhealth", "base_spelldamageliving", "base_spellunholyword",
    "base_spellunholypray",      "base_spellplague",       "base_spellundeadcurse"};
// Looked up in school 3 by the BattleMage row, again all of them required.
constexpr const char* kBattleSpells[] = {
    "base_spellpoisontouch", "base_spellpoisoncloud",  "base_spellburninghand",    "base_spellharmundead",
    "base_spellsmitefoe",    "base_spellmagicmissile", "base_spelllightningstorm", "base_spellfireball",
    "base_spellthieftouch",  "base_spelllightningbolt"};

// Serves two checks in `Holds`: it is compared with the quest just solved, and passed to the quest
// lookup when an idol global is set.
constexpr const char* kIdolQuest = "isle_findidol";

// The helpers below fill in the row fields their kind of test ignores. Here `place` has to be the
// place that raises `stat`; otherwise the row would not be tested when its count reaches the
// threshold.
Stats::AchievementRow Counter(void (Stats::*unlock)(), const char* apiName, uint32_t place, Stats::Stat stat,
                              int32_t threshold) {
  return {unlock, apiName, place, Test::Stat, stat, threshold, nullptr, {}, {}, false};
}

// The same shape serves all four global tests; only `test` decides how the globals are judged.
Stats::AchievementRow Global(void (Stats::*unlock)(), const char* apiName, std::span<const G> globals,
                             Test test = Test::Global) {
  return {unlock, apiName, Stats::kPlaceGlobalSet, test, -1, 0, nullptr, globals, {}, false};
}

Stats::AchievementRow Quest(void (Stats::*unlock)(), const char* apiName, const char* quest) {
  return {unlock, apiName, Stats::kPlaceQuestSolved, Test::Quest, -1, 0, quest, {}, {}, false};
}

// `attribute` counts from 1, and the threshold of 40 is shared by all the attribute rows.
Stats::AchievementRow Attribute(void (Stats::*unlock)(), const char* apiName, int32_t attribute) {
  return {unlock, apiName, Stats::kPlaceAttributes, Test::Attribute, attribute, 40, nullptr, {}, {}, false};
}

// A `stat` of -1 means that one kill of the type is enough, and `threshold` is then not read.
Stats::AchievementRow Kill(void (Stats::*unlock)(), const char* apiName, const char* type, int32_t stat,
                           int32_t threshold, bool repeats) {
  return {unlock, apiName, Stats::kPlaceMonsterKilled, Test::Kill, stat, threshold, type, {}, {}, repeats};
}

// The `index` slot carries the school here, not a stat or an attribute.
Stats::AchievementRow Spells(void (Stats::*unlock)(), const char* apiName, int32_t school,
                             std::span<const char* const> spells) {
  return {unlock, apiName, Stats::kPlaceSpellLearnt, Test::Spells, school, 0, nullptr, {}, spells, false};
}

// For rows that compare the number the event carries. Outfit and gold both arrive in
// `Event::value`, so only `place` keeps a gold amount from being tested against the outfit row.
Stats::AchievementRow Value(void (Stats::*unlock)(), const char* apiName, uint32_t place, Test test,
                            int32_t threshold) {
  return {unlock, apiName, place, test, -1, threshold, nullptr, {}, {}, false};
}

// World and name must both match by content, so a global of the same name set in another world
// does not count.
bool Has(std::span<const G> globals, const std::string& world, const std::string& name) {
  return std::any_of(globals.begin(), globals.end(),
                     [&](const G& g) { return world == g.world && name == g.name; });
}

}  // namespace

StatsAndAchievements* StatsAndAchievements::instance = nullptr;

// Indexed by `Stat`, so the order must follow that enum. A swapped pair would load and store each
// count under the other's name.
const char* const StatsAndAchievements::kStatNames[kStatCount] = {
    "StepCount",       "MeleeAttackCount",  "RangedAttackCount", "SpellCastCount",     "PotionMixCount",
    "KillCount",       "RepairCount",       "BookReadCount",     "QuestCompleteCount", "CardGameWinCount",
    "PickpocketCount", "HealthDrainAmount", "FirebirdKillCount", "FleshEaterKillCount"};

// The row order must follow the `Achievement` enum: `TestRows` reads `achieved[i]` by row
// position, while `Unlock` sets the flag and picks the API name by enum value. A row out of place
// would send another achievement's name and leave its own flag unset.
const StatsAndAchievements::AchievementRow StatsAndAchievements::kAchievements[kAchievementCount] = {
    Global(&Stats::UnlockConvictedCriminel, "ConvictedCriminel", kGlobalsConvictedCriminal),
    Counter(&Stats::UnlockMelee100, "Melee100", kPlaceWeaponHit, kMeleeAttackCount, 100),
    Counter(&Stats::UnlockMelee500, "Melee500", kPlaceWeaponHit, kMeleeAttackCount, 500),
    Counter(&Stats::UnlockWarlord, "Warlord", kPlaceWeaponHit, kMeleeAttackCount, 2000),
    Counter(&Stats::UnlockRanged100, "Ranged100", kPlaceWeaponHit, kRangedAttackCount, 100),
    Counter(&Stats::UnlockRanged500, "Ranged500", kPlaceWeaponHit, kRangedAttackCount, 500),
    Counter(&Stats::UnlockRanged2000, "Ranged2000", kPlaceWeaponHit, kRangedAttackCount, 2000),
    Counter(&Stats::UnlockSpells50, "Spells50", kPlaceSpellCast, kSpellCastCount, 50),
    Counter(&Stats::UnlockSpells250, "Spells250", kPlaceSpellCast, kSpellCastCount, 250),
    Counter(&Stats::UnlockSpells1000, "Spells1000", kPlaceSpellCast, kSpellCastCount, 1000),
    Counter(&Stats::UnlockPotions25, "Potions25", kPlacePotionMixed, kPotionMixCount, 25),
    Counter(&Stats::UnlockPotions100, "Potions100", kPlacePotionMixed, kPotionMixCount, 100),
    Counter(&Stats::UnlockPotions250, "Potions250", kPlacePotionMixed, kPotionMixCount, 250),
    Counter(&Stats::UnlockBattleHardened, "BattleHardened", kPlaceMonsterKilled, kKillCount, 25),
    Counter(&Stats::UnlockKills100, "Kills100", kPlaceMonsterKilled, kKillCount, 100),
    Counter(&Stats::UnlockKills250, "Kills250", kPlaceMonsterKilled, kKillCount, 250),
    Counter(&Stats::UnlockTinkerer, "Tinkerer", kPlaceItemRepaired, kRepairCount, 100),
    Counter(&Stats::UnlockBookworm, "Bookworm", kPlaceBookRead, kBookReadCount, 12),
    Attribute(&Stats::UnlockMuscleBound, "MuscleBound", 1),
    Attribute(&Stats::UnlockAcrobat, "Acrobat", 2),
    Attribute(&Stats::UnlockToughAsNails, "ToughAsNails", 3),
    Attribute(&Stats::UnlockGenius, "Genius", 4),
    Attribute(&Stats::UnlockCharmer, "Charmer", 5),
    Value(&Stats::UnlockReputationMax, "ReputationMax", kPlaceFame, Test::FameExactly, 100),
    Value(&Stats::UnlockReputationMin, "ReputationMin", kPlaceFame, Test::FameExactly, -100),
    Value(&Stats::UnlockALaMode, "ALaMode", kPlaceOutfit, Test::AtLeast, 91),
    Counter(&Stats::UnlockBeginningAdventurer, "BeginningAdventurer", kPlaceQuestSolved, kQuestCompleteCount,
            10),
    Counter(&Stats::UnlockQuests25, "Quests25", kPlaceQuestSolved, kQuestCompleteCount, 25),
    Counter(&Stats::UnlockAgent, "Agent", kPlaceQuestSolved, kQuestCompleteCount, 45),
    Global(&Stats::UnlockHeroOfZovezare, "HeroOfZovezare", kGlobalsGoodEnding),
    Global(&Stats::UnlockKingOfAllWorlds, "KingOfAllWorlds", kGlobalsBadEnding),
    Global(&Stats::UnlockTreasureHunter, "TreasureHunter", kGlobalsTreasureHunter),
    Global(&Stats::UnlockArcheologist, "Archeologist", kGlobalsArcheologist),
    Global(&Stats::UnlockSpelunker, "Spelunker", kGlobalsSpelunker),
    Global(&Stats::UnlockJailbreak, "Jailbreak", kGlobalsJailbreak),
    Counter(&Stats::UnlockCardChampion, "CardChampion", kPlaceCardGameWon, kCardGameWinCount, 100),
    Quest(&Stats::UnlockSaviorOfMatras, "SaviorOfMatras", "base_mathrasair"),
    Quest(&Stats::UnlockDetectiveOfVastares, "DetectiveOfVastares", "base_nobleman"),
    Quest(&Stats::UnlockThievesGuildMember, "ThievesGuildMember", "base_thievesguild"),
    Quest(&Stats::UnlockHammerOfWitches, "HammerOfWitches", "base_witchqueendead"),
    Counter(&Stats::UnlockMasterThief, "MasterThief", kPlacePickpocket, kPickpocketCount, 50),
    Counter(&Stats::UnlockWellTraveled, "WellTraveled", kPlaceStep, kStepCount, 20000),
    Spells(&Stats::UnlockWarlock, "Warlock", 5, kDarkSpells),
    Counter(&Stats::UnlockLifeStealer, "LifeStealer", kPlaceHealthDrained, kHealthDrainAmount, 1000),
    Spells(&Stats::UnlockBattleMage, "BattleMage", 3, kBattleSpells),
    Global(&Stats::UnlockKingslayer, "Kingslayer", kGlobalsKingslayer),
    Value(&Stats::UnlockRich, "Rich", kPlaceGold, Test::AtLeast, 100000),
    Global(&Stats::UnlockSeaDog, "SeaDog", kGlobalsSeaDog, Test::GlobalOthers),
    Global(&Stats::UnlockWorldly, "Worldly", kGlobalsWorldly),
    Global(&Stats::UnlockGetAnAutograph, "GetAnAutograph", kGlobalsAutographs, Test::GlobalFirst),
    Kill(&Stats::UnlockFirebirdHunter, "FirebirdHunter", "isle_firebird", kFirebirdKillCount, 10, false),
    Kill(&Stats::UnlockZombieHunter, "ZombieHunter", "isle_zombie", kFleshEaterKillCount, 20, false),
    Quest(&Stats::UnlockHealer, "Healer", "isle_curedagma"),
    {&Stats::UnlockIdolater,
     "Idolater",
     kPlaceQuestSolved | kPlaceGlobalSet,
     Test::Idols,
     -1,
     0,
     kIdolQuest,
     kGlobalsIdols,
     {},
     false},
    Kill(&Stats::UnlockBeastKiller, "BeastKiller", "isle_beast3", -1, 0, true),
    Global(&Stats::UnlockProspector, "Prospector", kGlobalsSweetSpring),
    Quest(&Stats::UnlockQuarantineBreaker, "QuarantineBreaker", "isle_bribemoruu"),
    Global(&Stats::UnlockPatriot, "Patriot", kGlobalsIsleGoodEnding),
    Global(&Stats::UnlockOpportunist, "Opportunist", kGlobalsIsleEvilEnding),
    Global(&Stats::UnlockAutographCollector, "AutographCollector", kGlobalsAutographs, Test::GlobalAgain),
};

// The handlers capture `this`, so the object must stay at one address while they are registered.
// The handler for stored achievements does nothing. `instance` is not set here; whoever creates
// the object does that.
StatsAndAchievements::StatsAndAchievements()
    : statsReceivedCallback([this](const Client::UserStatsReceived& r) { OnUserStatsReceived(r); }),
      statsStoredCallback([this](const Client::UserStatsStored& r) { OnUserStatsStored(r); }),
      achievementStoredCallback([](const Client::UserAchievementStored&) {}) {
  // Handlers are registered and `gameId` is set before the request goes out, because the answer is
  // delivered through the first handler and is dropped if its game id differs.
  statsReceivedCallback.Register();
  statsStoredCallback.Register();
  achievementStoredCallback.Register();
  Client& client = Client::Get();
  gameId = client.GetAppId();
  // The one request of the run: without a logon the stats stay unavailable.
  if (client.LoggedOn()) client.RequestCurrentStats();
}

// The pending call and the callbacks all hold lambdas that use `this`, so they are detached before
// the members go away.
StatsAndAchievements::~StatsAndAchievements() {
  workshopQueryCall.Cancel();
  achievementStoredCallback.Unregister();
  statsStoredCallback.Unregister();
  statsReceivedCallback.Unregister();
}

// ---- The client's records

void StatsAndAchievements::OnUserStatsReceived(const Client::UserStatsReceived& received) {
  // A record for another game or a failed one changes nothing. If it was the first, `statsReady`
  // stays false and counting and unlocking stay off.
  if (received.gameId != gameId || received.result != Client::kResultOk) return;
  Client& client = Client::Get();
  // A value the client cannot give keeps the one held.
  for (int32_t i = 0; i < kStatCount; ++i) {
    // Starts from the held value and is copied back only when the call succeeds, so a failed read
    // cannot disturb the count.
    int32_t value = stats[i];
    if (client.GetStat(kStatNames[i], &value)) stats[i] = value;
  }
  for (int32_t i = 0; i < kAchievementCount; ++i) {
    bool value = achieved[i];
    if (client.GetAchievement(kAchievements[i].apiName, &value)) achieved[i] = value;
  }
  // Set last, once both arrays hold the client's values. From here on `Add`, `Unlock` and
  // `StoreStats` take effect.
  statsReady = true;
}

// Other results need no action. On an invalid-parameter result a made-up successful record reuses
// the loading code, which replaces the held counts and flags with the client's.
void StatsAndAchievements::OnUserStatsStored(const Client::UserStatsStored& stored) {
  if (stored.gameId != gameId) return;
  // A refused store: take the client's values again.
  if (stored.result == Client::kResultInvalidParam)
    OnUserStatsReceived(Client::UserStatsReceived{gameId, Client::kResultOk});
}

// Takes the answer to `QueryWorkshopItems`. `workshopQueryDone` turns true on failure too, so a
// reader of it must be ready for an empty or partial result list.
void StatsAndAchievements::OnWorkshopQueryCompleted(const Client::UgcQueryCompleted& completed) {
  workshopResults.clear();
  Client& client = Client::Get();
  if (completed.result == Client::kResultOk) {
    // No more results than items asked for, whatever the record says.
    const uint32_t count = std::min(completed.resultsReturned, workshopQueryCount_);
    // Items that cannot be read or have a failed result are skipped, so positions in
    // `workshopResults` need not match the order of the ids asked for. Match them by
    // `publishedFileId`.
    for (uint32_t i = 0; i < count; ++i) {
      Client::UgcDetails details;
      if (!client.GetQueryUgcResult(completed.queryHandle, i, &details)) continue;
      if (details.result != Client::kResultOk) continue;
      // A title that fills its field has no terminator.
      const size_t length = strnlen(details.title, sizeof(details.title));
      workshopResults.push_back({details.publishedFileId, std::string(details.title, length)});
    }
  }
  // Released only after the loop, which still reads through the handle, and on the failure path as
  // well.
  client.ReleaseQueryUgcRequest(completed.queryHandle);
  workshopQueryCount_ = 0;
  workshopQueryDone = true;
}

// ---- Storing and the workshop query

bool StatsAndAchievements::StoreStats() {
  // Without the ready test, a save made before the client's record arrives would send zeros over
  // the user's real counts.
  if (!statsReady || !statsDirty) return false;
  Client& client = Client::Get();
  // All stats are sent, not just the changed ones, since a single dirty flag covers them all.
  // `SetStat` only hands over the values; `StoreStats` commits them.
  for (int32_t i = 0; i < kStatCount; ++i) client.SetStat(kStatNames[i], stats[i]);
  // A refused store keeps the stats dirty: the next save tries again.
  if (!client.StoreStats()) return false;
  statsDirty = false;
  return true;
}

// The pending test comes before the empty test, so even a call with no ids is fatal while a query
// runs. With no ids and nothing pending, `workshopQueryDone` keeps its old value.
void StatsAndAchievements::QueryWorkshopItems(const uint64_t* ids, uint32_t count) {
  if (workshopQueryCall.IsPending()) FATAL_ERROR("Steam/StatsAndAchievements", 870);
  if (count == 0) return;
  workshopQueryDone = false;
  Client& client = Client::Get();
  const uint64_t handle = client.CreateQueryUgcDetailsRequest(ids, count);
  const uint64_t call = client.SendQueryUgcRequest(handle);
  // Remembered as the upper limit for the results read on completion: if 5 ids were asked for and
  // the record claims 7, only 5 are read.
  workshopQueryCount_ = count;
  workshopQueryCall.Set(call, [this](const Client::UgcQueryCompleted& r) { OnWorkshopQueryCompleted(r); });
}

// ---- Counting and unlocking

void StatsAndAchievements::Unlock(Achievement which) {
  // Leaving the flag unset here is what lets `TestRows` try the row again at a later event.
  if (!statsReady) return;
  Client& client = Client::Get();
  client.SetAchievement(kAchievements[which].apiName);
  // Calls the client directly, not the member `StoreStats`, so the achievement is sent even when
  // no counter has changed, and `statsDirty` stays set for the next save.
  client.StoreStats();
  achieved[which] = true;
}

void StatsAndAchievements::Add(Stat stat, int32_t n) {
  // Zero and negative amounts are ignored, so a count never goes down here. A stat already at the
  // maximum returns early and does not mark the stats dirty.
  if (!statsReady || n <= 0 || stats[stat] >= kStatMaximum) return;
  // The sum is made in 64 bits because it could overflow 32: 2147483640 plus 100 is cut to
  // 2147483647.
  stats[stat] = int32_t(std::min<int64_t>(kStatMaximum, int64_t(stats[stat]) + n));
  statsDirty = true;
}

void StatsAndAchievements::AddRepair() {
  Add(kRepairCount, 1);
}

void StatsAndAchievements::AddHealthDrain(int32_t amount) {
  Add(kHealthDrainAmount, amount);
}

// Judges one row against one event without changing anything. Pointers the event's place did not
// fill are null and make the condition fail. The lambdas are shared by the cases below.
bool StatsAndAchievements::Holds(const AchievementRow& row, const Event& e) const {
  // Without a lookup a global reads as 0, which the callers treat as not set.
  auto global = [&](const char* name) {
    return e.globalValue != nullptr && *e.globalValue ? (*e.globalValue)(name) : 0;
  };
  // Only the fact that the global was stored counts; its new value is not looked at.
  auto setHere = [&]() {
    return e.name != nullptr && e.world != nullptr && Has(row.globals, *e.world, *e.name);
  };
  // Every global of the row but the one just set is above 0.
  auto othersSet = [&]() {
    // Reads `e.name` without a null test, so it may only be called after `setHere()` has returned
    // true.
    return std::all_of(row.globals.begin(), row.globals.end(),
                       [&](const WorldGlobal& g) { return *e.name == g.name || global(g.name) > 0; });
  };
  switch (row.test) {
    case Test::Stat:
      // At least, not equal: a count loaded from the client that is already past the threshold
      // unlocks at the next event of the place.
      return stats[row.index] >= row.threshold;
    case Test::Global:
      return setHere();
    case Test::GlobalOthers:
      return setHere() && othersSet();
    case Test::GlobalFirst:
      return setHere() && !e.autographBefore;
    case Test::GlobalAgain:
      return setHere() && e.autographBefore;
    case Test::Quest:
      return e.name != nullptr && *e.name == row.name;
    case Test::Idols:
      // The quest and the two globals may come in any order, so the row is tested at both places.
      // When the quest comes last, both globals must be above 0; when a global comes last, the
      // quest must be solved and the other global above 0.
      if (e.place == kPlaceQuestSolved)
        return e.name != nullptr && *e.name == row.name &&
               std::all_of(row.globals.begin(), row.globals.end(),
                           [&](const WorldGlobal& g) { return global(g.name) > 0; });
      return setHere() && e.questSolved != nullptr && *e.questSolved && (*e.questSolved)(row.name) &&
             othersSet();
    case Test::Attribute:
      // Attributes count from 1 and the array from 0: the Charmer row has index 5 and reads
      // `attributes[4]`.
      return e.attributes != nullptr && e.attributes[row.index - 1] >= row.threshold;
    case Test::FameExactly:
      return e.value == row.threshold;
    case Test::AtLeast:
      return e.value >= row.threshold;
    case Test::Spells:
      return e.knowsSpell != nullptr && *e.knowsSpell &&
             std::all_of(row.spells.begin(), row.spells.end(),
                         [&](const char* spell) { return (*e.knowsSpell)(row.index, spell); });
    // The killed type must match even when the count is already high enough, so 10 firebird kills
    // on record unlock only at the next firebird kill.
    case Test::Kill:
      return e.name != nullptr && *e.name == row.name && (row.index < 0 || stats[row.index] >= row.threshold);
  }
  return false;
}

// Several rows can unlock from one event, and an unlock early in the table is already visible in
// `achieved` to the rows after it.
void StatsAndAchievements::TestRows(const Event& event) {
  for (int32_t i = 0; i < kAchievementCount; ++i) {
    const AchievementRow& row = kAchievements[i];
    // `places` is a bit mask, so a row such as Idolater can listen at two places. A `repeats` row
    // goes on even when achieved, so BeastKiller is sent again at every matching kill.
    if ((row.places & event.place) == 0 || (achieved[i] && !row.repeats)) continue;
    // Unlocking does nothing before the stats arrive, so the test repeats at the next event.
    if (Holds(row, event)) (this->*row.unlock)();
  }
}

// The default `stat` of -1 means no counter: the place either has none or has already updated it.
void StatsAndAchievements::Visit(const Event& event, int32_t stat, int32_t n) {
  if (instance == nullptr) return;
  if (stat >= 0) instance->Add(Stat(stat), n);
  instance->TestRows(event);
}

// ---- The places

void StatsAndAchievements::OnGlobalSet(const std::string& worldId, const std::string& global,
                                       const GlobalLookup& globalValue, const QuestLookup& questSolved) {
  // Tested here as well as in `Visit`, because the flag is read through `instance` below.
  if (instance == nullptr) return;
  Event e{kPlaceGlobalSet};
  // The event only points at the caller's arguments. That holds because `Visit` finishes with them
  // before this call returns.
  e.name = &global;
  e.world = &worldId;
  e.globalValue = &globalValue;
  e.questSolved = &questSolved;
  // The first autograph unlocks GetAnAutograph only; AutographCollector waits for a later one.
  e.autographBefore = instance->achieved[kGetAnAutograph];
  // The autograph flag had to be copied before this call. GetAnAutograph comes earlier in the
  // table and sets the flag during the pass, so reading it live would unlock AutographCollector
  // from the same event.
  Visit(e);
}

// The quest count rises first, so the 10th solved quest unlocks BeginningAdventurer in this same
// call.
void StatsAndAchievements::OnQuestSolved(const std::string& quest, const GlobalLookup& globalValue) {
  Event e{kPlaceQuestSolved};
  e.name = &quest;
  e.globalValue = &globalValue;
  Visit(e, kQuestCompleteCount);
}

void StatsAndAchievements::OnWeaponHit(bool missileWeapon) {
  // Only one of the two counters moves, but the melee and ranged rows share this place and are all
  // tested.
  Visit(Event{kPlaceWeaponHit}, missileWeapon ? kRangedAttackCount : kMeleeAttackCount);
}

void StatsAndAchievements::OnSpellCast() {
  Visit(Event{kPlaceSpellCast}, kSpellCastCount);
}

void StatsAndAchievements::OnPotionMixed() {
  Visit(Event{kPlacePotionMixed}, kPotionMixCount);
}

void StatsAndAchievements::OnMonsterKilled(const std::string& typeName) {
  if (instance == nullptr) return;
  // A kill can raise two counters while `Visit` takes only one, so they are added here first. The
  // type names must equal those in the FirebirdHunter and ZombieHunter rows.
  instance->Add(kKillCount, 1);
  if (typeName == "isle_firebird") instance->Add(kFirebirdKillCount, 1);
  if (typeName == "isle_zombie") instance->Add(kFleshEaterKillCount, 1);
  Event e{kPlaceMonsterKilled};
  e.name = &typeName;
  Visit(e);
}

void StatsAndAchievements::OnPickpocket() {
  Visit(Event{kPlacePickpocket}, kPickpocketCount);
}

void StatsAndAchievements::OnItemRepaired() {
  if (instance == nullptr) return;
  instance->AddRepair();
  Visit(Event{kPlaceItemRepaired});
}

void StatsAndAchievements::OnBookRead() {
  Visit(Event{kPlaceBookRead}, kBookReadCount);
}

// The parameter is a reference to an array of exactly five, which keeps the row indices 1 to 5 in
// range.
void StatsAndAchievements::OnAttributesChanged(const int32_t (&attributes)[5]) {
  Event e{kPlaceAttributes};
  e.attributes = attributes;
  Visit(e);
}

// Fame must hit the value exactly: 100 unlocks ReputationMax and -100 ReputationMin, while 99
// unlocks neither.
void StatsAndAchievements::OnFameChanged(int32_t fame) {
  Event e{kPlaceFame};
  e.value = fame;
  Visit(e);
}

// The limit is inclusive: a rating of 91 unlocks ALaMode and 90 does not.
void StatsAndAchievements::OnOutfitRated(int32_t rating) {
  Event e{kPlaceOutfit};
  e.value = rating;
  Visit(e);
}

// The event does not say which spell is new; the Spells rows ask the lookup for their whole list
// each time.
void StatsAndAchievements::OnSpellLearnt(const SpellLookup& knowsSpell) {
  Event e{kPlaceSpellLearnt};
  e.knowsSpell = &knowsSpell;
  Visit(e);
}

void StatsAndAchievements::OnHealthDrained(int32_t amount) {
  if (instance == nullptr) return;
  // The amount is added whole: from 990, a drain of 15 gives 1005 and LifeStealer unlocks at its
  // threshold of 1000.
  instance->AddHealthDrain(amount);
  Visit(Event{kPlaceHealthDrained});
}

void StatsAndAchievements::OnCardGameWon() {
  Visit(Event{kPlaceCardGameWon}, kCardGameWinCount);
}

void StatsAndAchievements::OnStepCompleted() {
  Visit(Event{kPlaceStep}, kStepCount);
}

void StatsAndAchievements::OnGoldChanged(int32_t gold) {
  Event e{kPlaceGold};
  e.value = gold;
  Visit(e);
}
