#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Platform/Steam/SteamCallResult.h"
#include "Platform/Steam/SteamCallback.h"
#include "Platform/Steam/SteamClient.h"

// The player's Steam stats and achievements, and the one workshop query of the run. One object exists
// only when the Steam client initialised; without it the process-wide pointer is null and the game
// counts, unlocks and stores nothing.
//
// The stats move and the achievements unlock only once the client has sent the user's own values. The
// places of the game that count or test call the static operations below: each tests the pointer,
// does that place's counter update and unlocks the place's achievements whose conditions hold.
class StatsAndAchievements {
 public:
  enum Stat : int32_t {
    kStepCount,
    kMeleeAttackCount,
    kRangedAttackCount,
    kSpellCastCount,
    kPotionMixCount,
    kKillCount,
    kRepairCount,
    kBookReadCount,
    kQuestCompleteCount,
    kCardGameWinCount,
    kPickpocketCount,
    kHealthDrainAmount,
    kFirebirdKillCount,
    kFleshEaterKillCount,
    kStatCount
  };

  enum Achievement : int32_t {
    kConvictedCriminel,
    kMelee100,
    kMelee500,
    kWarlord,
    kRanged100,
    kRanged500,
    kRanged2000,
    kSpells50,
    kSpells250,
    kSpells1000,
    kPotions25,
    kPotions100,
    kPotions250,
    kBattleHardened,
    kKills100,
    kKills250,
    kTinkerer,
    kBookworm,
    kMuscleBound,
    kAcrobat,
    kToughAsNails,
    kGenius,
    kCharmer,
    kReputationMax,
    kReputationMin,
    kALaMode,
    kBeginningAdventurer,
    kQuests25,
    kAgent,
    kHeroOfZovezare,
    kKingOfAllWorlds,
    kTreasureHunter,
    kArcheologist,
    kSpelunker,
    kJailbreak,
    kCardChampion,
    kSaviorOfMatras,
    kDetectiveOfVastares,
    kThievesGuildMember,
    kHammerOfWitches,
    kMasterThief,
    kWellTraveled,
    kWarlock,
    kLifeStealer,
    kBattleMage,
    kKingslayer,
    kRich,
    kSeaDog,
    kWorldly,
    kGetAnAutograph,
    kFirebirdHunter,
    kZombieHunter,
    kHealer,
    kIdolater,
    kBeastKiller,
    kProspector,
    kQuarantineBreaker,
    kPatriot,
    kOpportunist,
    kAutographCollector,
    kAchievementCount
  };

  // The places of the game that count stats or test achievements.
  enum Place : uint32_t {
    kPlaceGlobalSet = 1u << 0,       // a script stored an existing global
    kPlaceQuestSolved = 1u << 1,     // a quest was marked solved
    kPlaceWeaponHit = 1u << 2,       // a first-person weapon hit did damage
    kPlaceSpellCast = 1u << 3,       // a spell paid with mana was cast
    kPlacePotionMixed = 1u << 4,     // a potion was brewed
    kPlaceMonsterKilled = 1u << 5,   // a monster was killed
    kPlacePickpocket = 1u << 6,      // an item was stolen from townsfolk
    kPlaceItemRepaired = 1u << 7,    // an item reached its full condition in the repair dialog
    kPlaceBookRead = 1u << 8,        // a book was read for the first time
    kPlaceAttributes = 1u << 9,      // an attribute changed, or the inventory closed
    kPlaceFame = 1u << 10,           // the fame changed
    kPlaceOutfit = 1u << 11,         // the outfit rating may have changed
    kPlaceSpellLearnt = 1u << 12,    // a new spell was added to the player's lists
    kPlaceHealthDrained = 1u << 13,  // health was drained into the player
    kPlaceCardGameWon = 1u << 14,    // a card game was won
    kPlaceStep = 1u << 15,           // a step was completed
    kPlaceGold = 1u << 16,           // gold was added
  };

  // How a row's condition is tested.
  enum class Test : uint8_t {
    Stat,          // stat >= threshold
    Global,        // one of the row's globals was set in its world
    GlobalOthers,  // one of the row's globals was set while the others are above 0
    GlobalFirst,   // one of the row's globals was set while GetAnAutograph was not yet achieved
    GlobalAgain,   // one of the row's globals was set while GetAnAutograph was already achieved
    Quest,         // the row's quest was solved
    Idols,         // the idol quest solved and both idol globals above 0
    Attribute,     // attribute `index` (1..5) >= threshold
    FameExactly,   // fame == threshold
    AtLeast,       // the place's value (outfit rating, gold) >= threshold
    Spells,        // the school `index` holds every spell of the row
    Kill,          // the killed monster's type is the row's name, and stat >= threshold when it has one
  };

  // A global of a world.
  struct WorldGlobal {
    const char* world;
    const char* name;
  };

  // One achievement: its unlock operation, the name the client knows it by, where it is tested and how.
  struct AchievementRow {
    void (StatsAndAchievements::*unlock)();
    const char* apiName;
    uint32_t places;
    Test test;
    int32_t index;      // Stat and Kill: the stat (-1 for none); Attribute: 1..5; Spells: the school
    int32_t threshold;  // Stat, Kill, Attribute, AtLeast: the least value; FameExactly: the value
    const char* name;   // Quest: the quest; Kill: the monster type
    std::span<const WorldGlobal> globals;
    std::span<const char* const> spells;
    bool repeats;  // reported at every event of its place, achieved or not
  };

  struct WorkshopResult {
    uint64_t publishedFileId = 0;
    std::string title;
  };

  // Read access of the places to the game's state.
  using GlobalLookup = std::function<int32_t(const char* name)>;
  using QuestLookup = std::function<bool(const char* name)>;
  using SpellLookup = std::function<bool(int32_t school, const char* name)>;

  static constexpr int32_t kStatMaximum = 2147483647;

  // The names the client knows the stats by, in stat order.
  static const char* const kStatNames[kStatCount];
  // Every achievement in the order of the flags.
  static const AchievementRow kAchievements[kAchievementCount];

  // The single instance, or null without Steam.
  static StatsAndAchievements* instance;

  // Registers for the client's records and, when the user is logged on, asks for the user's stats.
  StatsAndAchievements();
  ~StatsAndAchievements();
  StatsAndAchievements(const StatsAndAchievements&) = delete;
  StatsAndAchievements& operator=(const StatsAndAchievements&) = delete;

  // ---- The places. Each does nothing while the pointer is null.
  // A script stored an existing global while a world is current.
  static void OnGlobalSet(const std::string& worldId, const std::string& global,
                          const GlobalLookup& globalValue, const QuestLookup& questSolved);
  static void OnQuestSolved(const std::string& quest, const GlobalLookup& globalValue);
  // The main-hand weapon of the active set is a missile weapon, or not (bare hands are melee).
  static void OnWeaponHit(bool missileWeapon);
  static void OnSpellCast();
  static void OnPotionMixed();
  static void OnMonsterKilled(const std::string& typeName);
  static void OnPickpocket();
  static void OnItemRepaired();
  static void OnBookRead();
  // The values of attributes 1 to 5.
  static void OnAttributesChanged(const int32_t (&attributes)[5]);
  static void OnFameChanged(int32_t fame);
  static void OnOutfitRated(int32_t rating);
  static void OnSpellLearnt(const SpellLookup& knowsSpell);
  static void OnHealthDrained(int32_t amount);
  static void OnCardGameWon();
  static void OnStepCompleted();
  static void OnGoldChanged(int32_t gold);

  // ---- The counters with operations of their own.
  void AddRepair();
  void AddHealthDrain(int32_t amount);

  // Sends the 14 stats and stores them when they are ready and changed; false when nothing was stored.
  bool StoreStats();
  // Asks for the details of the given published-file ids; nothing for none. Fatal while a query is
  // pending.
  void QueryWorkshopItems(const uint64_t* ids, uint32_t count);

  // ---- The client's records.
  void OnUserStatsReceived(const Platform::SteamClient::UserStatsReceived& received);
  void OnUserStatsStored(const Platform::SteamClient::UserStatsStored& stored);
  void OnWorkshopQueryCompleted(const Platform::SteamClient::UgcQueryCompleted& completed);

  // ---- The unlock operations: nothing until the stats are ready; then the achievement is set and
  // stored at once. They do not test the flag.
  void Unlock(Achievement which);
  void UnlockConvictedCriminel() { Unlock(kConvictedCriminel); }
  void UnlockMelee100() { Unlock(kMelee100); }
  void UnlockMelee500() { Unlock(kMelee500); }
  void UnlockWarlord() { Unlock(kWarlord); }
  void UnlockRanged100() { Unlock(kRanged100); }
  void UnlockRanged500() { Unlock(kRanged500); }
  void UnlockRanged2000() { Unlock(kRanged2000); }
  void UnlockSpells50() { Unlock(kSpells50); }
  void UnlockSpells250() { Unlock(kSpells250); }
  void UnlockSpells1000() { Unlock(kSpells1000); }
  void UnlockPotions25() { Unlock(kPotions25); }
  void UnlockPotions100() { Unlock(kPotions100); }
  void UnlockPotions250() { Unlock(kPotions250); }
  void UnlockBattleHardened() { Unlock(kBattleHardened); }
  void UnlockKills100() { Unlock(kKills100); }
  void UnlockKills250() { Unlock(kKills250); }
  void UnlockTinkerer() { Unlock(kTinkerer); }
  void UnlockBookworm() { Unlock(kBookworm); }
  void UnlockMuscleBound() { Unlock(kMuscleBound); }
  void UnlockAcrobat() { Unlock(kAcrobat); }
  void UnlockToughAsNails() { Unlock(kToughAsNails); }
  void UnlockGenius() { Unlock(kGenius); }
  void UnlockCharmer() { Unlock(kCharmer); }
  void UnlockReputationMax() { Unlock(kReputationMax); }
  void UnlockReputationMin() { Unlock(kReputationMin); }
  void UnlockALaMode() { Unlock(kALaMode); }
  void UnlockBeginningAdventurer() { Unlock(kBeginningAdventurer); }
  void UnlockQuests25() { Unlock(kQuests25); }
  void UnlockAgent() { Unlock(kAgent); }
  void UnlockHeroOfZovezare() { Unlock(kHeroOfZovezare); }
  void UnlockKingOfAllWorlds() { Unlock(kKingOfAllWorlds); }
  void UnlockTreasureHunter() { Unlock(kTreasureHunter); }
  void UnlockArcheologist() { Unlock(kArcheologist); }
  void UnlockSpelunker() { Unlock(kSpelunker); }
  void UnlockJailbreak() { Unlock(kJailbreak); }
  void UnlockCardChampion() { Unlock(kCardChampion); }
  void UnlockSaviorOfMatras() { Unlock(kSaviorOfMatras); }
  void UnlockDetectiveOfVastares() { Unlock(kDetectiveOfVastares); }
  void UnlockThievesGuildMember() { Unlock(kThievesGuildMember); }
  void UnlockHammerOfWitches() { Unlock(kHammerOfWitches); }
  void UnlockMasterThief() { Unlock(kMasterThief); }
  void UnlockWellTraveled() { Unlock(kWellTraveled); }
  void UnlockWarlock() { Unlock(kWarlock); }
  void UnlockLifeStealer() { Unlock(kLifeStealer); }
  void UnlockBattleMage() { Unlock(kBattleMage); }
  void UnlockKingslayer() { Unlock(kKingslayer); }
  void UnlockRich() { Unlock(kRich); }
  void UnlockSeaDog() { Unlock(kSeaDog); }
  void UnlockWorldly() { Unlock(kWorldly); }
  void UnlockGetAnAutograph() { Unlock(kGetAnAutograph); }
  void UnlockFirebirdHunter() { Unlock(kFirebirdHunter); }
  void UnlockZombieHunter() { Unlock(kZombieHunter); }
  void UnlockHealer() { Unlock(kHealer); }
  void UnlockIdolater() { Unlock(kIdolater); }
  void UnlockBeastKiller() { Unlock(kBeastKiller); }
  void UnlockProspector() { Unlock(kProspector); }
  void UnlockQuarantineBreaker() { Unlock(kQuarantineBreaker); }
  void UnlockPatriot() { Unlock(kPatriot); }
  void UnlockOpportunist() { Unlock(kOpportunist); }
  void UnlockAutographCollector() { Unlock(kAutographCollector); }

  Platform::SteamCallback<Platform::SteamClient::UserStatsReceived> statsReceivedCallback;
  Platform::SteamCallback<Platform::SteamClient::UserStatsStored> statsStoredCallback;
  Platform::SteamCallback<Platform::SteamClient::UserAchievementStored> achievementStoredCallback;
  int32_t stats[kStatCount] = {};
  bool achieved[kAchievementCount] = {};
  std::vector<WorkshopResult> workshopResults;
  bool workshopQueryDone = false;
  bool workshopResultsMerged = false;  // the workshop world list has copied the titles
  uint64_t gameId = 0;                 // the application id in the low half
  bool statsReady = false;
  bool statsDirty = false;
  Platform::SteamCallResult<Platform::SteamClient::UgcQueryCompleted> workshopQueryCall;

 private:
  // What a place hands to the tests of its rows.
  struct Event {
    Place place;
    const std::string* name = nullptr;   // the global set, the quest solved or the monster's type
    const std::string* world = nullptr;  // the current world of a global set
    const GlobalLookup* globalValue = nullptr;
    const QuestLookup* questSolved = nullptr;
    const SpellLookup* knowsSpell = nullptr;
    const int32_t* attributes = nullptr;
    int32_t value = 0;  // the fame, the outfit rating or the gold
    bool autographBefore = false;
  };

  // The counter update: nothing until the stats are ready; then the stat grows by n up to the
  // maximum and is marked for the next store.
  void Add(Stat stat, int32_t n);
  // A place's counter update, when it has one, then its rows in table order.
  static void Visit(const Event& event, int32_t stat = -1, int32_t n = 1);
  void TestRows(const Event& event);
  bool Holds(const AchievementRow& row, const Event& event) const;

  uint32_t workshopQueryCount_ = 0;  // ids asked for by the query pending
};
