/*
 * These tests drive the achievement object against a fake Steam client and compare what the object
 * holds with the calls the client recorded as text. Game events enter through static functions
 * that act on the object in `Stats::instance`, while unlocks, stores and workshop queries go from
 * the object to the client. Answers travel back only when the fake runs its callbacks, so a
 * typical test fills the client's values, makes the object, delivers the answer, fires events and
 * then reads the call log. Events fired before that answer change nothing, which makes the order
 * of these steps part of what is tested.
 */
#include "Steam/StatsAndAchievements.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/FakeSteamClient.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using Stats = StatsAndAchievements;
using Strings = std::vector<std::string>;
using Client = Platform::SteamClient;

class StatsTest : public ::testing::Test {
 protected:
  // The static pointer is cleared before the object is destroyed, so an event in a later test that
  // makes no object finds null and not a dead object.
  void TearDown() override {
    Stats::instance = nullptr;
    stats.reset();
  }

  // The object made as the entry makes it; `deliver` runs the client's callbacks once.
  void Make(bool deliver = true) {
    // The new object is built before the assignment destroys an old one. Tests that make several
    // objects in turn therefore reset `stats` first, or two objects would be registered with the
    // client at once. Between that reset and the next Make no event may be fired, because
    // `instance` is not cleared by the reset.
    stats = std::make_unique<Stats>();
    Stats::instance = stats.get();
    if (deliver) steam.RunCallbacks();
  }

  // The achievements the client was asked to set since the last call.
  Strings Unlocked() {
    // Works as a cursor over the client's log: it scans from `seen_` to the end, keeps the unlocks
    // and moves `seen_` to the end. "SetAchievement " has 15 characters, so "SetAchievement Rich"
    // yields "Rich". A test that clears `steam.calls` leaves `seen_` at its old position: with
    // `seen_` at 75 and three new calls, the loop would not run at all.
    Strings names;
    for (size_t i = seen_; i < steam.calls.size(); ++i)
      if (steam.calls[i].rfind("SetAchievement ", 0) == 0) names.push_back(steam.calls[i].substr(15));
    seen_ = steam.calls.size();
    return names;
  }

  // Declared before `stats`, so it is destroyed after it and the object can still end its
  // registrations with a living client.
  FakeSteamClient steam;
  std::unique_ptr<Stats> stats;

 private:
  size_t seen_ = 0;
};

// Every place of the game, called once.
void VisitEveryPlace() {
  // The lookups answer 1 for every global and true for every quest, so no condition on the game's
  // values can be the reason why nothing happens.
  const Stats::GlobalLookup none = [](const char*) { return 1; };
  const Stats::QuestLookup solved = [](const char*) { return true; };
  Stats::OnGlobalSet("base", "base_a_jailbreak", none, solved);
  Stats::OnQuestSolved("base_nobleman", none);
  Stats::OnWeaponHit(false);
  Stats::OnSpellCast();
  Stats::OnPotionMixed();
  Stats::OnMonsterKilled("isle_beast3");
  Stats::OnPickpocket();
  Stats::OnItemRepaired();
  Stats::OnBookRead();
  // Where an event carries a value, it is at or beyond the bound that unlocks: 50 for each
  // attribute, 100 for fame, 100 for the outfit, 1000000 for gold. Only a missing object or
  // unready stats can hold these back.
  Stats::OnAttributesChanged({50, 50, 50, 50, 50});
  Stats::OnFameChanged(100);
  Stats::OnOutfitRated(100);
  Stats::OnSpellLearnt([](int32_t, const char*) { return true; });
  Stats::OnHealthDrained(5000);
  Stats::OnCardGameWon();
  Stats::OnStepCompleted();
  Stats::OnGoldChanged(1000000);
}

TEST_F(StatsTest, WithoutTheObjectEveryPlaceDoesNothing) {
  // Make is not called here, so the events have no object to work on, and the log stays empty
  // because each of them returns without reaching the client.
  VisitEveryPlace();
  EXPECT_EQ(steam.calls, Strings{});
}

TEST_F(StatsTest, TheStatsAreAskedForOnceAndOnlyWhenLoggedOn) {
  Make(false);
  // With the callbacks held back, the one recorded call comes from the constructor itself.
  EXPECT_EQ(steam.calls, Strings{"RequestCurrentStats"});
  EXPECT_EQ(stats->gameId, 4711u);
  EXPECT_FALSE(stats->statsReady);
  // The object dies while its answer is still queued, so the following run of the callbacks must
  // not touch it.
  stats.reset();
  steam.RunCallbacks();  // the answer reaches nobody now

  steam.calls.clear();
  // Without a login the constructor sends no request, so even though Make runs the callbacks there
  // is no answer that could set `statsReady`.
  steam.loggedOn = false;
  Make();
  EXPECT_EQ(steam.calls, Strings{});
  EXPECT_FALSE(stats->statsReady);
  // Not ready for the whole run: nothing moves, unlocks and stores.
  VisitEveryPlace();
  EXPECT_EQ(stats->stats[Stats::kStepCount], 0);
  EXPECT_FALSE(stats->StoreStats());
  EXPECT_EQ(steam.calls, Strings{});
}

// The answer comes only from RunCallbacks, never from the call that asked; then every stat and flag is
// read in table order.
TEST_F(StatsTest, TheUsersValuesArriveOnlyThroughTheCallbacks) {
  // These values belong to the client and must be filled in before the callbacks run, as the
  // object copies them only when the answer is delivered.
  steam.stats = {{"KillCount", 31}, {"FleshEaterKillCount", 4}};
  steam.achievements = {{"Warlord", true}, {"AutographCollector", true}};
  Make(false);
  EXPECT_FALSE(stats->statsReady);
  EXPECT_EQ(steam.CountCalls("GetStat"), 0);
  // The request has left exactly one record waiting in the client, which is the answer that the
  // next step delivers.
  EXPECT_EQ(steam.PendingRecords(), 1u);

  steam.RunCallbacks();
  EXPECT_TRUE(stats->statsReady);
  EXPECT_FALSE(stats->statsDirty);
  EXPECT_EQ(stats->stats[Stats::kKillCount], 31);
  EXPECT_EQ(stats->stats[Stats::kFleshEaterKillCount], 4);
  EXPECT_TRUE(stats->achieved[Stats::kWarlord]);
  EXPECT_TRUE(stats->achieved[Stats::kAutographCollector]);
  EXPECT_FALSE(stats->achieved[Stats::kMelee100]);
  const Strings reads = steam.CallsStartingWith("Get");
  // Fourteen stats and sixty flags make 74 reads. A stat's read sits at its own index and a flag's
  // at 14 plus its index, so index 13 is the last stat, 14 the first flag and 73 the last flag.
  ASSERT_EQ(reads.size(), size_t(int32_t(Stats::kStatCount) + int32_t(Stats::kAchievementCount)));
  EXPECT_EQ(reads[0], "GetStat StepCount");
  EXPECT_EQ(reads[13], "GetStat FleshEaterKillCount");
  EXPECT_EQ(reads[14], "GetAchievement ConvictedCriminel");
  EXPECT_EQ(reads.back(), "GetAchievement AutographCollector");
}

TEST_F(StatsTest, OnlyThisGamesSuccessfulAnswerMakesTheStatsReady) {
  // The first two cases each break one condition, the game id or the result, and the third meets
  // both. The id must equal the 4711 the object holds.
  const struct {
    uint64_t gameId;
    int32_t result;
    bool ready;
  } cases[] = {
      {4712, Client::kResultOk, false}, {4711, Client::kResultFail, false}, {4711, Client::kResultOk, true}};
  for (const auto& c : cases) {
    // The answer's fields are set before Make, because Make both sends the request and delivers
    // the answer.
    steam.receivedGameId = c.gameId;
    steam.receivedResult = c.result;
    Make();
    EXPECT_EQ(stats->statsReady, c.ready) << c.gameId << " " << c.result;
    Stats::OnStepCompleted();
    // Readiness is also checked by its effect: the same step raises the counter from 0 to 1 in the
    // accepted case and leaves it at 0 in the refused ones.
    EXPECT_EQ(stats->stats[Stats::kStepCount], c.ready ? 1 : 0);
    stats.reset();
  }
}

// Steps before the stats arrive count nothing; the first step after them reports what already held.
TEST_F(StatsTest, AConditionThatHeldBeforeTheStatsIsReportedAtThePlacesNextEvent) {
  // The count already stands at the 20000 steps that WellTraveled needs, so the condition holds
  // before the object has seen a single step.
  steam.stats["StepCount"] = 20000;
  Make(false);
  Stats::OnStepCompleted();
  Stats::OnStepCompleted();
  // The two early steps are dropped and not kept for later: once the answer comes, the count is
  // 20000 and not 20002.
  EXPECT_EQ(stats->stats[Stats::kStepCount], 0);
  EXPECT_EQ(Unlocked(), Strings{});

  steam.RunCallbacks();
  EXPECT_EQ(stats->stats[Stats::kStepCount], 20000);
  Stats::OnStepCompleted();
  EXPECT_EQ(stats->stats[Stats::kStepCount], 20001);
  EXPECT_EQ(Unlocked(), Strings{"WellTraveled"});
  EXPECT_TRUE(stats->achieved[Stats::kWellTraveled]);
  // The unlock is stored at once; the next step tests nothing more.
  EXPECT_EQ(steam.calls.back(), "StoreStats");
  // The count is still above the threshold at this step, but the flag is now set, so no second
  // unlock goes to the client.
  Stats::OnStepCompleted();
  EXPECT_EQ(Unlocked(), Strings{});
}

TEST_F(StatsTest, CountersStopAtTheLargestInt32) {
  steam.stats["StepCount"] = Stats::kStatMaximum;
  // Chosen so that adding 1000 would land one above the maximum. The sum must be cut to the
  // maximum and not wrap to a negative number.
  steam.stats["HealthDrainAmount"] = Stats::kStatMaximum - 999;
  Make();
  Stats::OnStepCompleted();
  EXPECT_EQ(stats->stats[Stats::kStepCount], Stats::kStatMaximum);
  EXPECT_FALSE(stats->statsDirty) << "a stat at the maximum does not change";
  EXPECT_EQ(Unlocked(), Strings{"WellTraveled"}) << "the test uses the stat as it is";

  Stats::OnHealthDrained(1000);
  EXPECT_EQ(stats->stats[Stats::kHealthDrainAmount], Stats::kStatMaximum);
  // The unlock of LifeStealer makes the client store at once, yet the stats still count as
  // changed. Only a successful `StoreStats` of the object, which sends the values first, clears
  // this mark.
  EXPECT_TRUE(stats->statsDirty);
  EXPECT_EQ(Unlocked(), Strings{"LifeStealer"});
  Stats::OnHealthDrained(1000);
  EXPECT_EQ(stats->stats[Stats::kHealthDrainAmount], Stats::kStatMaximum);

  // A value below zero from the client still grows by the step, without overflow.
  stats->stats[Stats::kKillCount] = -5;
  // From -5 the kill leads to -4, so the guard against overflow must limit only the upper end and
  // not reject or reset negative values.
  Stats::OnMonsterKilled("base_rat");
  EXPECT_EQ(stats->stats[Stats::kKillCount], -4);
}

// Each counting place, one below its highest threshold: the event unlocks the place's achievements in
// table order.
TEST_F(StatsTest, EachCountingPlaceUnlocksItsThresholdsInTableOrder) {
  // Each row seeds one counter and names the event that raises it by one. For MeleeAttackCount,
  // 1999 becomes 2000, which passes all three melee thresholds in a single event, so three unlocks
  // are expected together.
  const struct {
    const char* stat;
    int32_t value;
    std::function<void()> event;
    Strings unlocked;
  } cases[] = {
      {"MeleeAttackCount", 1999, [] { Stats::OnWeaponHit(false); }, {"Melee100", "Melee500", "Warlord"}},
      {"RangedAttackCount", 1999, [] { Stats::OnWeaponHit(true); }, {"Ranged100", "Ranged500", "Ranged2000"}},
      {"SpellCastCount", 999, [] { Stats::OnSpellCast(); }, {"Spells50", "Spells250", "Spells1000"}},
      {"PotionMixCount", 249, [] { Stats::OnPotionMixed(); }, {"Potions25", "Potions100", "Potions250"}},
      {"KillCount",
       249,
       [] { Stats::OnMonsterKilled("base_rat"); },
       {"BattleHardened", "Kills100", "Kills250"}},
      {"FirebirdKillCount", 9, [] { Stats::OnMonsterKilled("isle_firebird"); }, {"FirebirdHunter"}},
      {"FleshEaterKillCount", 19, [] { Stats::OnMonsterKilled("isle_zombie"); }, {"ZombieHunter"}},
      {"PickpocketCount", 49, [] { Stats::OnPickpocket(); }, {"MasterThief"}},
      {"RepairCount", 99, [] { Stats::OnItemRepaired(); }, {"Tinkerer"}},
      {"BookReadCount", 11, [] { Stats::OnBookRead(); }, {"Bookworm"}},
      {"QuestCompleteCount",
       44,
       [] { Stats::OnQuestSolved("base_rats", nullptr); },
       {"BeginningAdventurer", "Quests25", "Agent"}},
      {"CardGameWinCount", 99, [] { Stats::OnCardGameWon(); }, {"CardChampion"}},
      {"StepCount", 19999, [] { Stats::OnStepCompleted(); }, {"WellTraveled"}},
      {"HealthDrainAmount", 999, [] { Stats::OnHealthDrained(1); }, {"LifeStealer"}},
  };
  for (const auto& c : cases) {
    // The whole map is replaced, so the counter of the previous row is gone. This matters for
    // events that raise two counters: the firebird kill takes FirebirdKillCount from 9 to 10,
    // while KillCount only goes from 0 to 1 and unlocks nothing.
    steam.stats = {{c.stat, c.value}};
    steam.achievements.clear();
    Make();
    // The result is thrown away on purpose: the call only moves the cursor past what Make
    // recorded.
    Unlocked();
    c.event();
    EXPECT_EQ(Unlocked(), c.unlocked) << c.stat;
    // The second event raises the counter further, for example from 2000 to 2001, so the
    // thresholds still hold and only the achieved flags keep the unlocks from being sent again.
    c.event();
    EXPECT_EQ(Unlocked(), Strings{}) << c.stat << ": achieved ones are not tested again";
    stats.reset();
  }
}

TEST_F(StatsTest, KillsCountByType) {
  Make();
  for (const char* type : {"isle_firebird", "isle_firebird", "isle_zombie", "base_rat"})
    Stats::OnMonsterKilled(type);
  // Special types are counted twice, once in the total and once in their own counter: two
  // firebirds, one zombie and one rat give 4 kills, 2 firebirds and 1 flesh eater.
  EXPECT_EQ(stats->stats[Stats::kKillCount], 4);
  EXPECT_EQ(stats->stats[Stats::kFirebirdKillCount], 2);
  EXPECT_EQ(stats->stats[Stats::kFleshEaterKillCount], 1);
  // The argument tells whether the hit was ranged: false raises the melee counter and true the
  // ranged one.
  Stats::OnWeaponHit(false);
  Stats::OnWeaponHit(true);
  Stats::OnWeaponHit(true);
  EXPECT_EQ(stats->stats[Stats::kMeleeAttackCount], 1);
  EXPECT_EQ(stats->stats[Stats::kRangedAttackCount], 2);
  // Every kill of the beast reports it again, achieved or not.
  Stats::OnMonsterKilled("isle_beast3");
  Stats::OnMonsterKilled("isle_beast3");
  EXPECT_EQ(Unlocked(), (Strings{"BeastKiller", "BeastKiller"}));
  // Each unlock brings its own store, so two beast kills give two. The ordinary kills and hits
  // before them changed counters but stored nothing.
  EXPECT_EQ(steam.CountCalls("StoreStats"), 2);
}

TEST_F(StatsTest, PlacesThatTestTheGamesValues) {
  Make();
  Unlocked();
  // Each attribute is tested alone against 40, by its position. Here the first, third and fifth
  // reach it, while 39 in second place misses by one.
  Stats::OnAttributesChanged({40, 39, 40, 12, 55});
  EXPECT_EQ(Unlocked(), (Strings{"MuscleBound", "ToughAsNails", "Charmer"}));
  // All five now meet the bound, but only the two whose flags are still unset are reported.
  Stats::OnAttributesChanged({40, 40, 40, 40, 40});
  EXPECT_EQ(Unlocked(), (Strings{"Acrobat", "Genius"}));

  // Fame counts only at the bounds exactly.
  for (int32_t fame : {99, -99, 0}) Stats::OnFameChanged(fame);
  EXPECT_EQ(Unlocked(), Strings{});
  Stats::OnFameChanged(100);
  Stats::OnFameChanged(-100);
  EXPECT_EQ(Unlocked(), (Strings{"ReputationMax", "ReputationMin"}));

  // The bounds are tested from both sides: an outfit must be rated above 90, so 90 fails and 91
  // passes, while gold passes at exactly 100000 and fails one below.
  Stats::OnOutfitRated(90);
  Stats::OnGoldChanged(99999);
  EXPECT_EQ(Unlocked(), Strings{});
  Stats::OnOutfitRated(91);
  Stats::OnGoldChanged(100000);
  EXPECT_EQ(Unlocked(), (Strings{"ALaMode", "Rich"}));

  // The schools' lists: all nine of school 5; school 3 lacks its last spell.
  std::map<std::string, int32_t> known = {
      {"base_spellinfestation", 5},     {"base_spelldrainhealth", 5},  {"base_spelldraintouch", 5},
      {"base_spellmassdrainhealth", 5}, {"base_spelldamageliving", 5}, {"base_spellunholyword", 5},
      {"base_spellunholypray", 5},      {"base_spellplague", 5},       {"base_spellundeadcurse", 5},
      {"base_spellpoisontouch", 3},     {"base_spellpoisoncloud", 3},  {"base_spellburninghand", 3},
      {"base_spellharmundead", 3},      {"base_spellsmitefoe", 3},     {"base_spellmagicmissile", 3},
      {"base_spelllightningstorm", 3},  {"base_spellfireball", 3},     {"base_spellthieftouch", 3}};
  // A spell counts as known only under the school it is listed with, so asking for the right name
  // with the wrong school gets false.
  auto knows = [&](int32_t school, const char* spell) {
    auto found = known.find(spell);
    return found != known.end() && found->second == school;
  };
  Stats::OnSpellLearnt(knows);
  EXPECT_EQ(Unlocked(), Strings{"Warlock"});
  // The lookup holds the map by reference, so this entry is visible to the same `knows` in the
  // next call. It brings school 3 to ten known spells.
  known["base_spelllightningbolt"] = 3;
  Stats::OnSpellLearnt(knows);
  EXPECT_EQ(Unlocked(), Strings{"BattleMage"});

  // Six of these quests have an achievement of their own and base_rats has none, but all seven
  // raise the count. None of them needs a global's value, so the lookup may be null.
  for (const char* quest : {"base_mathrasair", "base_nobleman", "base_thievesguild", "base_witchqueendead",
                            "isle_curedagma", "isle_bribemoruu", "base_rats"})
    Stats::OnQuestSolved(quest, nullptr);
  EXPECT_EQ(Unlocked(), (Strings{"SaviorOfMatras", "DetectiveOfVastares", "ThievesGuildMember",
                                 "HammerOfWitches", "Healer", "QuarantineBreaker"}));
  EXPECT_EQ(stats->stats[Stats::kQuestCompleteCount], 7);
  Stats::OnQuestSolved("base_nobleman", nullptr);
  EXPECT_EQ(stats->stats[Stats::kQuestCompleteCount], 8) << "a quest solved twice counts twice";
}

// The globals of the current world that scripts set: any set counts, whatever the value.
TEST_F(StatsTest, GlobalsSetByScripts) {
  std::map<std::string, int32_t> globals;
  bool idolQuestSolved = false;
  // Reading a name that is not in the map inserts it with 0, so every global a step does not list
  // reads as 0.
  const Stats::GlobalLookup value = [&](const char* name) { return globals[name]; };
  // Only isle_findidol can ever be reported solved, so a condition that asked about another quest
  // would fail its step.
  const Stats::QuestLookup solved = [&](const char* name) {
    return std::string(name) == "isle_findidol" && idolQuestSolved;
  };
  // The steps run on one object and build on the flags set before them, so their order matters.
  // The second isle_autograph row unlocks AutographCollector only because the row above it has
  // already unlocked GetAnAutograph.
  const struct {
    const char* world;
    const char* global;
    std::map<std::string, int32_t> others;
    bool questSolved;
    Strings unlocked;
  } steps[] = {
      // A set to 0 counts; the same name in the other world does not.
      {"isle", "base_a_jailbreak", {}, false, {}},
      {"base", "base_a_jailbreak", {}, false, {"Jailbreak"}},
      {"base", "base_a_convictedcriminal", {}, false, {"ConvictedCriminel"}},
      {"base", "base_goodending", {}, false, {"HeroOfZovezare"}},
      {"base", "base_badending", {}, false, {"KingOfAllWorlds"}},
      {"base", "base_a_treasurehunter", {}, false, {"TreasureHunter"}},
      {"base", "base_a_archeologist", {}, false, {"Archeologist"}},
      {"base", "base_a_spelunker", {}, false, {"Spelunker"}},
      {"base", "base_a_kingslayer", {}, false, {"Kingslayer"}},
      {"base", "base_a_worldly", {}, false, {"Worldly"}},
      {"isle", "isle_foundsweetspring", {}, false, {"Prospector"}},
      {"isle", "isle_goodending_reached", {}, false, {"Patriot"}},
      {"isle", "isle_evilending_reached", {}, false, {"Opportunist"}},
      // SeaDog: two of three set is not enough; the third set while both others are above 0 is.
      {"base", "base_a_seadog2", {{"base_a_seadog1", 1}, {"base_a_seadog3", 0}}, false, {}},
      {"base", "base_a_seadog3", {{"base_a_seadog1", 1}, {"base_a_seadog2", 1}}, false, {"SeaDog"}},
      // The first autograph, then any later set of either, the same one too.
      {"isle", "isle_autograph", {}, false, {"GetAnAutograph"}},
      {"isle", "isle_autograph", {}, false, {"AutographCollector"}},
      // Idolater from the globals' side: the quest solved and the other idol above 0.
      {"isle", "isle_fireidol_used", {{"isle_iceidol_used", 1}}, false, {}},
      {"isle", "isle_fireidol_used", {{"isle_iceidol_used", 0}}, true, {}},
      {"isle", "isle_iceidol_used", {{"isle_fireidol_used", 1}}, true, {"Idolater"}},
  };
  Make();
  Unlocked();
  for (const auto& step : steps) {
    // The global being set is not in `others`, so the lookup gives 0 for it. The SeaDog row with
    // base_a_seadog3 still unlocks, which shows that the set itself stands for that global and
    // only the other two are looked up.
    globals = step.others;
    idolQuestSolved = step.questSolved;
    Stats::OnGlobalSet(step.world, step.global, value, solved);
    EXPECT_EQ(Unlocked(), step.unlocked) << step.world << " " << step.global;
  }
  EXPECT_EQ(stats->stats[Stats::kStepCount], 0);
  EXPECT_FALSE(stats->statsDirty) << "globals count nothing";
}

TEST_F(StatsTest, IdolaterFromTheQuestsSide) {
  // From this side the quest is the event and both idols are looked up. One at 1 and the other at
  // 0 is not enough.
  std::map<std::string, int32_t> globals = {{"isle_fireidol_used", 1}, {"isle_iceidol_used", 0}};
  const Stats::GlobalLookup value = [&](const char* name) { return globals[name]; };
  Make();
  Unlocked();
  Stats::OnQuestSolved("isle_findidol", value);
  EXPECT_EQ(Unlocked(), Strings{});
  // The value 2 shows that the test is for above 0 and not for exactly 1. The quest is then solved
  // again, since the conditions are looked at only when an event happens.
  globals["isle_iceidol_used"] = 2;
  Stats::OnQuestSolved("isle_findidol", value);
  EXPECT_EQ(Unlocked(), Strings{"Idolater"});
}

TEST_F(StatsTest, AutographCollectorByTheOtherAutograph) {
  // Both lookups give the least helpful answers, 0 and false, so the two unlocks can rest only on
  // the sets themselves.
  const Stats::GlobalLookup value = [](const char*) { return 0; };
  const Stats::QuestLookup solved = [](const char*) { return false; };
  Make();
  Unlocked();
  Stats::OnGlobalSet("base", "base_a_getanautograph", value, solved);
  Stats::OnGlobalSet("isle", "isle_autograph", value, solved);
  EXPECT_EQ(Unlocked(), (Strings{"GetAnAutograph", "AutographCollector"}));
}

// The 60 flags in their order, each unlocked by its own operation under the name the client knows it
// by (the names left open take the operation's own).
TEST_F(StatsTest, EachRowsOperationUnlocksItsOwnFlagByItsName) {
  // Pairs a member function with the name expected in the client's log. The position of a row in
  // the table is also the index of its flag.
  struct Row {
    void (Stats::*unlock)();
    const char* apiName;
  };
  const Row rows[] = {
      {&Stats::UnlockConvictedCriminel, "ConvictedCriminel"},
      {&Stats::UnlockMelee100, "Melee100"},
      {&Stats::UnlockMelee500, "Melee500"},
      {&Stats::UnlockWarlord, "Warlord"},
      {&Stats::UnlockRanged100, "Ranged100"},
      {&Stats::UnlockRanged500, "Ranged500"},
      {&Stats::UnlockRanged2000, "Ranged2000"},
      {&Stats::UnlockSpells50, "Spells50"},
      {&Stats::UnlockSpells250, "Spells250"},
      {&Stats::UnlockSpells1000, "Spells1000"},
      {&Stats::UnlockPotions25, "Potions25"},
      {&Stats::UnlockPotions100, "Potions100"},
      {&Stats::UnlockPotions250, "Potions250"},
      {&Stats::UnlockBattleHardened, "BattleHardened"},
      {&Stats::UnlockKills100, "Kills100"},
      {&Stats::UnlockKills250, "Kills250"},
      {&Stats::UnlockTinkerer, "Tinkerer"},
      {&Stats::UnlockBookworm, "Bookworm"},
      {&Stats::UnlockMuscleBound, "MuscleBound"},
      {&Stats::UnlockAcrobat, "Acrobat"},
      {&Stats::UnlockToughAsNails, "ToughAsNails"},
      {&Stats::UnlockGenius, "Genius"},
      {&Stats::UnlockCharmer, "Charmer"},
      {&Stats::UnlockReputationMax, "ReputationMax"},
      {&Stats::UnlockReputationMin, "ReputationMin"},
      {&Stats::UnlockALaMode, "ALaMode"},
      {&Stats::UnlockBeginningAdventurer, "BeginningAdventurer"},
      {&Stats::UnlockQuests25, "Quests25"},
      {&Stats::UnlockAgent, "Agent"},
      {&Stats::UnlockHeroOfZovezare, "HeroOfZovezare"},
      {&Stats::UnlockKingOfAllWorlds, "KingOfAllWorlds"},
      {&Stats::UnlockTreasureHunter, "TreasureHunter"},
      {&Stats::UnlockArcheologist, "Archeologist"},
      {&Stats::UnlockSpelunker, "Spelunker"},
      {&Stats::UnlockJailbreak, "Jailbreak"},
      {&Stats::UnlockCardChampion, "CardChampion"},
      {&Stats::UnlockSaviorOfMatras, "SaviorOfMatras"},
      {&Stats::UnlockDetectiveOfVastares, "DetectiveOfVastares"},
      {&Stats::UnlockThievesGuildMember, "ThievesGuildMember"},
      {&Stats::UnlockHammerOfWitches, "HammerOfWitches"},
      {&Stats::UnlockMasterThief, "MasterThief"},
      {&Stats::UnlockWellTraveled, "WellTraveled"},
      {&Stats::UnlockWarlock, "Warlock"},
      {&Stats::UnlockLifeStealer, "LifeStealer"},
      {&Stats::UnlockBattleMage, "BattleMage"},
      {&Stats::UnlockKingslayer, "Kingslayer"},
      {&Stats::UnlockRich, "Rich"},
      {&Stats::UnlockSeaDog, "SeaDog"},
      {&Stats::UnlockWorldly, "Worldly"},
      {&Stats::UnlockGetAnAutograph, "GetAnAutograph"},
      {&Stats::UnlockFirebirdHunter, "FirebirdHunter"},
      {&Stats::UnlockZombieHunter, "ZombieHunter"},
      {&Stats::UnlockHealer, "Healer"},
      {&Stats::UnlockIdolater, "Idolater"},
      {&Stats::UnlockBeastKiller, "BeastKiller"},
      {&Stats::UnlockProspector, "Prospector"},
      {&Stats::UnlockQuarantineBreaker, "QuarantineBreaker"},
      {&Stats::UnlockPatriot, "Patriot"},
      {&Stats::UnlockOpportunist, "Opportunist"},
      {&Stats::UnlockAutographCollector, "AutographCollector"},
  };
  // The loop below uses row numbers as flag indexes, so a new achievement needs a row at the same
  // place as its flag.
  ASSERT_EQ(std::size(rows), size_t(Stats::kAchievementCount));
  Make();
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].apiName);
    (stats.get()->*rows[i].unlock)();
    EXPECT_EQ(Unlocked(), Strings{rows[i].apiName});
    // After row i exactly the flags 0 to i are set. After row 2, flags 0, 1 and 2 are true and 3
    // to 59 false, so an operation that set a wrong or additional flag would show at once.
    for (size_t j = 0; j < std::size(rows); ++j) EXPECT_EQ(stats->achieved[j], j <= i) << j;
  }
  const char* const statNames[] = {
      "StepCount",       "MeleeAttackCount",  "RangedAttackCount", "SpellCastCount",     "PotionMixCount",
      "KillCount",       "RepairCount",       "BookReadCount",     "QuestCompleteCount", "CardGameWinCount",
      "PickpocketCount", "HealthDrainAmount", "FirebirdKillCount", "FleshEaterKillCount"};
  // The text is compared and not the pointers, and the order is the one in which the stats are
  // read and sent.
  for (size_t i = 0; i < std::size(statNames); ++i) EXPECT_STREQ(Stats::kStatNames[i], statNames[i]) << i;
}

TEST_F(StatsTest, UnlocksWaitForTheStatsAndDoNotTestTheFlag) {
  Make(false);
  // An unlock before the answer is lost, not queued: after the callbacks only the two later calls
  // appear in the log.
  stats->UnlockWarlord();
  EXPECT_FALSE(stats->achieved[Stats::kWarlord]);
  EXPECT_EQ(Unlocked(), Strings{});
  steam.RunCallbacks();
  stats->UnlockWarlord();
  // The operation itself does not look at the flag, so a repeated call reaches the client again.
  // Callers that want a single report must test the flag first.
  stats->UnlockWarlord();
  EXPECT_EQ(Unlocked(), (Strings{"Warlord", "Warlord"}));
}

TEST_F(StatsTest, StatsAreStoredOnlyWhenReadyAndChanged) {
  Make(false);
  EXPECT_FALSE(stats->StoreStats()) << "not ready";
  steam.RunCallbacks();
  // Empties the log of the request and the reads, so that the indexes used below count from the
  // first call of the store.
  steam.calls.clear();
  EXPECT_FALSE(stats->StoreStats()) << "nothing changed";
  EXPECT_EQ(steam.calls, Strings{});

  Stats::OnStepCompleted();
  Stats::OnPickpocket();
  steam.storeAnswer = false;
  EXPECT_FALSE(stats->StoreStats());
  EXPECT_TRUE(stats->statsDirty) << "a refused store keeps the stats for the next one";
  // A store sends all 14 stats, changed or not, and then the store call, which makes 15. Index 10
  // is therefore the stat at table position 10 and index 14 is the store.
  ASSERT_EQ(steam.calls.size(), 15u);
  EXPECT_EQ(steam.calls[0], "SetStat StepCount 1");
  EXPECT_EQ(steam.calls[10], "SetStat PickpocketCount 1");
  EXPECT_EQ(steam.calls[14], "StoreStats");

  steam.storeAnswer = true;
  steam.calls.clear();
  EXPECT_TRUE(stats->StoreStats());
  EXPECT_FALSE(stats->statsDirty);
  // The retry sends the full set again, because the refused store left nothing marked as done.
  EXPECT_EQ(steam.calls.size(), 15u);
  EXPECT_FALSE(stats->StoreStats());
}

// A store refused as invalid takes the client's values for every stat and flag.
TEST_F(StatsTest, ARefusedStoreReadsEverythingAgain) {
  Make();
  Stats::OnStepCompleted();
  steam.storedResult = Client::kResultInvalidParam;
  // The call itself succeeds. The refusal comes later as a record through the callbacks, which is
  // why the result here is true.
  ASSERT_TRUE(stats->StoreStats());
  // The client's values are changed before the refusal is delivered, so the expected 7 can come
  // only from a fresh read and not from the locally counted 1.
  steam.stats = {{"StepCount", 7}, {"KillCount", 3}};
  steam.achievements = {{"Rich", true}};
  steam.calls.clear();
  steam.RunCallbacks();
  EXPECT_EQ(steam.CountCalls("GetStat"), Stats::kStatCount);
  EXPECT_EQ(steam.CountCalls("GetAchievement"), Stats::kAchievementCount);
  EXPECT_EQ(stats->stats[Stats::kStepCount], 7);
  EXPECT_EQ(stats->stats[Stats::kKillCount], 3);
  EXPECT_TRUE(stats->achieved[Stats::kRich]);
  EXPECT_TRUE(stats->statsReady);

  // Success, another game's record and the achievement record change nothing.
  steam.calls.clear();
  // Three records that must be ignored: this game with success, another game with a refusal, and
  // an achievement record. A reread would show up as reads in the log.
  steam.QueueStatsStored(4711, Client::kResultOk);
  steam.QueueStatsStored(9, Client::kResultInvalidParam);
  steam.QueueAchievementStored("Rich");
  steam.RunCallbacks();
  EXPECT_EQ(steam.calls, Strings{});
}

TEST_F(StatsTest, TheWorkshopQuery) {
  Make();
  steam.calls.clear();
  // An empty list returns before a query is created, so the query counts neither as pending nor as
  // done.
  stats->QueryWorkshopItems(nullptr, 0);
  EXPECT_EQ(steam.calls, Strings{}) << "no items, no query";
  EXPECT_FALSE(stats->workshopQueryDone);
  EXPECT_FALSE(stats->workshopQueryCall.IsPending());

  // With "overflow" appended the title has 137 characters, of which the first 129 must survive.
  std::string longTitle(129, 'x');
  // The middle item carries a failed result and is left out, so three answers give two results and
  // id 33 moves up to index 1.
  steam.details = {FakeSteamClient::Item(11, "Northern Reach"),
                   FakeSteamClient::Item(22, "?", Client::kResultFail),
                   FakeSteamClient::Item(33, longTitle + "overflow")};
  const uint64_t ids[] = {11, 22, 33};
  stats->QueryWorkshopItems(ids, 3);
  EXPECT_EQ(steam.calls, (Strings{"CreateQuery 3", "SendQuery"}));
  EXPECT_TRUE(stats->workshopQueryCall.IsPending());
  // Only one query may be under way at a time. A second one before the answer has arrived is a
  // fatal error and does not replace the first.
  EXPECT_FATAL_AT(stats->QueryWorkshopItems(ids, 3), "Steam/StatsAndAchievements", 870);

  steam.RunCallbacks();
  EXPECT_FALSE(stats->workshopQueryCall.IsPending());
  EXPECT_TRUE(stats->workshopQueryDone);
  ASSERT_EQ(stats->workshopResults.size(), 2u);
  EXPECT_EQ(stats->workshopResults[0].publishedFileId, 11u);
  EXPECT_EQ(stats->workshopResults[0].title, "Northern Reach");
  EXPECT_EQ(stats->workshopResults[1].publishedFileId, 33u);
  EXPECT_EQ(stats->workshopResults[1].title, longTitle) << "cut at the end of the field";
  // The query is released as the last step, after the results have been read from it.
  EXPECT_EQ(steam.calls.back(), "ReleaseQuery");
}

TEST_F(StatsTest, AFailedOrOverlongQueryAnswer) {
  const uint64_t ids[] = {11, 22};
  steam.details = {FakeSteamClient::Item(11, "A"), FakeSteamClient::Item(22, "B"),
                   FakeSteamClient::Item(33, "C")};
  // The cases are a failed answer with a count of -1, a good answer without results, and one that
  // claims 100000 results for a query of two ids. The last must be limited to the 2 that were
  // asked for.
  const struct {
    int32_t result;
    int64_t returned;
    size_t results;
  } cases[] = {{Client::kResultFail, -1, 0}, {Client::kResultOk, 0, 0}, {Client::kResultOk, 100000, 2}};
  for (const auto& c : cases) {
    steam.queryResult = c.result;
    steam.resultsReturned = c.returned;
    Make();
    steam.calls.clear();
    stats->QueryWorkshopItems(ids, 2);
    steam.RunCallbacks();
    // A failed query also counts as done, with an empty result list, so code waiting for the
    // answer does not wait forever.
    EXPECT_TRUE(stats->workshopQueryDone);
    EXPECT_EQ(stats->workshopResults.size(), c.results);
    // Never more items asked for than the query named.
    EXPECT_LE(steam.CountCalls("GetQueryResult"), 2);
    EXPECT_EQ(steam.calls.back(), "ReleaseQuery");
    stats.reset();
  }
}

TEST_F(StatsTest, GoingAwayEndsEveryRegistration) {
  Make(false);
  const uint64_t ids[] = {5};
  // The query is asked while the answer for the stats is still waiting, so the object is destroyed
  // with both the callback and the call result registered.
  stats->QueryWorkshopItems(ids, 1);
  stats.reset();
  Stats::instance = nullptr;
  // The answers that were on their way reach nobody.
  steam.calls.clear();
  steam.RunCallbacks();
  EXPECT_EQ(steam.calls, Strings{});
}

}  // namespace
}  // namespace OrvaneTest
