// The script-engine manager in play: the call context, target resolution and dispatch, the global
// functions, the globals API and the text variables, and the player's functions.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Game/SConversationHost.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SMapEntry.h"
#include "Game/SMapEntryNames.h"
#include "Game/SMonster.h"
#include "MapObjects/MapObjectsGame.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SAbility.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SMonsterType.h"
#include "Objects/SNpcType.h"
#include "Objects/SQuest.h"
#include "Script/SEngineRun.h"
#include "Script/SScriptGlobal.h"
#include "States/SStateGame.h"
#include "Steam/StatsAndAchievements.h"
#include "common/ScriptAssembler.h"
#include "support/FakeSteamClient.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using Strings = std::vector<std::string>;

// The conversation state as scripts see it: speech and answers written down.
class ConversationRecorder : public SConversationHost {
 public:
  // Left empty: the recorder works from the calls it receives and needs no game behind it.
  void Attach(SGame*) override {}
  // Stores the pair as one string, so id "a" with text "b" is kept as "a=b". The inherited
  // answerCount is raised by hand here because this override does not call the base version; the
  // list and the count have to move together.
  void AddAnswer(const std::string& id, const std::string& text) override {
    answers.push_back(id + "=" + text);
    ++answerCount;
  }
  void SetSpeech(const char* text) override { speech.push_back(text); }
  void ClearAnswers() override {
    // The base version still runs, since this override only adds the emptying of the recorded
    // rows.
    SConversationHost::ClearAnswers();
    answers.clear();
  }
  Strings answers;
  Strings speech;
};

// A game with a world "base" of two dungeon maps, the manager linked with an interpreter, the
// recording exploration state (the player at cell 5, 5 at 10:30 on day 1) and conversation.
class ScriptGame : public MapObjectsGame {
 protected:
  void SetUp() override {
    // The base fixture goes first: the lines below dereference game, which this class does not
    // create itself.
    MapObjectsGame::SetUp();
    game->engineRun = std::make_unique<SEngineRun>();
    game->engineRun->Init(game.get());
    game->engineManager = std::make_unique<SEngineManager>();
    engine().Init(game.get());
    // The manager gets the addresses of fixture members, so whatever a script asks of the
    // exploration state or the conversation can be read back afterwards from host and talk.
    engine().exploration = &host;
    engine().conversation = &talk;
    game->scripts.Init(game.get());
    game->attributes.Init(game.get());
    game->skills.Init(game.get());
    game->races.Init(game.get());
    // The player's own rules report through the game's exploration state.
    game->stateGame = std::make_unique<SStateGame>();
    world = game->worldList.AddWorld(std::make_unique<SDungeonWorld>());
    // Exactly four characters are copied, without a terminating zero. Later tests overwrite the
    // same four bytes to turn this world into another one.
    std::memcpy(world->id, "base", 4);
    world->title = "The Base";
    for (const char* name : {"base_d1", "base_d2"}) {
      auto map = std::make_unique<SDungeonMap>();
      map->game = game.get();
      map->world = world;
      map->name = name;
      map->title = std::string("Level ") + name;
      world->maps.push_back(std::move(map));
    }
    // The first map is the current one for the world and for the host alike, so tests use Map(0)
    // as the map in play and Map(1) as one that is elsewhere.
    world->currentMap = world->maps[0].get();
    game->currentWorld = world;
    host.map = world->maps[0].get();
    // The clock counts minutes from the start of day 1, so 10:30 on that day is 630.
    host.gameMinutes = 10 * 60 + 30;
    host.cellX = host.cellY = 5;
    game->player.Reset();
  }
  void TearDown() override {
    // The static pointer is cleared before the object behind it is destroyed; otherwise it would
    // dangle into the rest of the teardown and the next test.
    StatsAndAchievements::instance = nullptr;
    stats.reset();
    game->currentWorld = nullptr;
    MapObjectsGame::TearDown();
  }

  SEngineManager& engine() { return *game->engineManager; }
  SDungeonMap& Map(int i) { return *world->maps[size_t(i)]; }

  // Puts an entry on the map and returns a reference that stays good when more entries are added,
  // because the list holds pointers and the entry itself does not move. The names are raw
  // character pointers, so each text goes through Keep to outlive the call.
  SMapEntry& AddEntry(SDungeonMap& map, const char* name, uint8_t flags, int x, int y,
                      const char* program = nullptr, const char* npcKey = nullptr) {
    auto entry = std::make_unique<SMapEntry>();
    entry->names = std::make_unique<SMapEntryNames>();
    entry->names->name = Keep(name);
    entry->names->scriptProgram = program != nullptr ? Keep(program) : nullptr;
    entry->names->npcKey = npcKey != nullptr ? Keep(npcKey) : nullptr;
    entry->flags = flags;
    entry->x = uint8_t(x);
    entry->y = uint8_t(y);
    // Counted before the entry is added, so the first entry of a map gets id 1. The id is one
    // byte: a 256th entry would wrap to 0.
    entry->id = uint8_t(map.entries.size() + 1);
    map.entries.push_back(std::move(entry));
    return *map.entries.back();
  }
  SScriptGlobal& AddGlobal(const char* name, SScriptValue value = SScriptValue(0)) {
    auto global = std::make_unique<SScriptGlobal>();
    global->name.SetName(Keep(name));
    global->value = value;
    // Taken before the move: the pointer changes hands, but the global stays at its address, so
    // the caller can go on reading and changing it.
    SScriptGlobal& kept = *global;
    game->scriptGlobals.records.Add(std::move(global));
    return kept;
  }
  SMonsterType& AddMonsterType(const char* name) {
    auto type = std::make_unique<SMonsterType>();
    type->name.SetName(Keep(name));
    type->game = game.get();
    SMonsterType& kept = *type;
    game->monsterTypes.types.Add(std::move(type));
    return kept;
  }
  // Gives a text a lifetime as long as the fixture's. The container must be a deque, whose
  // elements stay in place as it grows; a vector would move its strings, and the pointers to short
  // ones would dangle.
  const char* Keep(const std::string& text) { return texts.emplace_back(text).c_str(); }

  // Runs a program in the current context; the interpreter's outcome.
  int Run(const std::string& source) {
    // Load is handed a raw pointer and a length, so the assembled bytes are parked in the fixture
    // and stay valid after this call returns.
    blocks.push_back(OrvaneTools::ScriptAssembler::Assemble(source, 0));
    game->engineRun->Load(blocks.back().data(), uint32_t(blocks.back().size()), 0, "\"test\"");
    game->engineRun->Run();
    return game->engineRun->lastOutcome;
  }
  // The value a program leaves in its variable v.
  SScriptValue Value(const std::string& expression) {
    // The expression is assigned to v, and a run that fails is reported together with its text. If
    // v was never made, the result is -99999, a number that no test here expects, so the caller's
    // own check fails as well.
    EXPECT_EQ(Run("v = " + expression + ";"), 0) << expression;
    SScriptVariable* variable = game->engineRun->FindVariable("v");
    return variable != nullptr ? variable->value : SScriptValue(-99999);
  }
  // The conversion works on the copy that Value returns, so reading a text as a number here leaves
  // the script variable as it was.
  int32_t Int(const std::string& expression) { return Value(expression).GetInt(); }
  std::string Text(const std::string& expression) { return Value(expression).GetText(); }
  // ExpandTextVariables changes its argument in place, so it is given a copy and the caller's text
  // is kept for comparison.
  std::string Expand(const std::string& text) {
    std::string expanded = text;
    engine().ExpandTextVariables(expanded);
    return expanded;
  }
  // Picks the recorded requests of one kind, in the order they were made. A request with a text is
  // shown by that text, one without by its target, so both sorts can be compared as plain strings.
  Strings Requests(const char* kind) {
    Strings found;
    for (const auto& request : host.requests) {
      if (request.kind == kind) found.push_back(request.text.empty() ? request.target : request.text);
    }
    return found;
  }

  // Not owned here: the game's world list holds the world, and this is a shortcut to it.
  SDungeonWorld* world = nullptr;
  ConversationRecorder talk;
  // Declared ahead of stats, so it is destroyed after it.
  FakeSteamClient steam;
  std::unique_ptr<StatsAndAchievements> stats;
  std::deque<std::string> texts;
  std::deque<std::vector<uint8_t>> blocks;
};

// ---- Context and dispatch

TEST_F(ScriptGame, ObjectFunctionsReachTheContextOrTheNamedEntryOnAnyMap) {
  SMapObject& door = AddObject(1, "door", {});
  SMapEntry& here =
      AddEntry(Map(0), "base_d1_lever", SMapEntry::kFlagMapObject | SMapObject::kEntryOff, 2, 3);
  // Both entries start switched off and share one door object. The state that open and close
  // change lies in the entry's flags, so the flags tell which of the two a call reached.
  SMapEntry& far = AddEntry(Map(1), "base_d1_door", SMapEntry::kFlagMapObject | SMapObject::kEntryOff, 7, 3);
  host.objects = {{&here, &door}, {&far, &door}};
  engine().SetObjectContext(SEngineManager::kEventUse, &here, &Map(0), nullptr, &door, 2, 3, -1, 1, 1);

  EXPECT_EQ(Run("open();"), 0);
  EXPECT_EQ(here.flags & SMapObject::kEntryOff, 0) << "no reference: the context's object";
  EXPECT_NE(far.flags & SMapObject::kEntryOff, 0);
  EXPECT_EQ(Run("base_d1_door.open();"), 0);
  EXPECT_EQ(far.flags & SMapObject::kEntryOff, 0) << "a name finds its entry on another map";

  // An object out of the window is served by the plain default object.
  host.objects.clear();
  EXPECT_EQ(Run("base_d1_door.close();"), 0);
  EXPECT_NE(far.flags & SMapObject::kEntryOff, 0);

  EXPECT_EQ(Run("BASE_D1_DOOR.open();"), SEngineRun::kNotAnObject) << "entry names keep their case";
  EXPECT_EQ(Run("nobody.open();"), SEngineRun::kNotAnObject);
  EXPECT_EQ(Run("v = base_d1_door.getgold();"), SEngineRun::kRvalueRequired)
      << "an object does not know the player's id: no value";
}

TEST_F(ScriptGame, ThePlayerAnswersInAnyLetterCase) {
  game->player.gold = 77;
  for (const char* name : {"player", "PLAYER", "Player"})
    EXPECT_EQ(Int(std::string(name) + ".getgold()"), 77);
  EXPECT_EQ(Run("v = player.isparalyzed();"), SEngineRun::kRvalueRequired)
      << "the player does not answer every id the table marks for it";
  EXPECT_EQ(Run("v = player.stealgold();"), SEngineRun::kRvalueRequired);
}

TEST_F(ScriptGame, ThisNeedsAContextEntry) {
  // A scene context brings no entry with it, so a call without a name in front has nothing to act
  // on.
  engine().SetSceneContext();
  EXPECT_EQ(Run("open();"), SEngineRun::kNotAnObject);
}

TEST_F(ScriptGame, AnEntryThatIsNeitherObjectNorMonsterIsFatal) {
  // Flags of 0 mark the entry as neither a map object nor a monster. The name is found, but
  // dispatch has no handler to choose, so the run ends in a fatal error and not in a script
  // outcome.
  AddEntry(Map(1), "base_odd", 0, 1, 1);
  EXPECT_FATAL_AT(Run("base_odd.open();"), "Game/SEngineManager", 501);
}

TEST_F(ScriptGame, ChangesQueueTheirCellsOnceAndAWallItsFourSides) {
  SMapObject& wall = AddObject(5, "wall", {});
  SMapObject& lever = AddObject(1, "lever", {});
  SMapEntry& wallEntry = AddEntry(Map(0), "base_wall", SMapEntry::kFlagMapObject, 4, 6);
  SMapEntry& leverEntry = AddEntry(Map(0), "base_lever", SMapEntry::kFlagMapObject, 1, 2);
  host.objects = {{&wallEntry, &wall}, {&leverEntry, &lever}};

  EXPECT_EQ(Run("base_wall.sethidden();"), 0);
  // A change to the wall at 4, 6 queues five refreshes: one with side -1, then one for each of the
  // sides 0 to 3, in that order. The comparison is exact, so a different order would fail.
  std::vector<SEngineManager::CellRefresh> expected = {{&Map(0), 4, 6, -1, 1}};
  for (int side = 0; side < 4; ++side) expected.push_back({&Map(0), 4, 6, side, 1});
  EXPECT_EQ(engine().pendingRefreshes, expected);

  engine().pendingRefreshes.clear();
  // Three changes to one cell leave a single refresh, since an equal one is not queued twice. The
  // queue was emptied just before, so nothing from the wall can be counted here.
  EXPECT_EQ(Run("base_lever.seton(); base_lever.seton(); base_lever.sethidden();"), 0);
  EXPECT_EQ(engine().pendingRefreshes, (std::vector<SEngineManager::CellRefresh>{{&Map(0), 1, 2, -1, 1}}));
  engine().pendingRefreshes.clear();
  EXPECT_EQ(Run("base_lever.open();"), 0);
  EXPECT_TRUE(engine().pendingRefreshes.empty()) << "open reports no change";
}

TEST_F(ScriptGame, MonsterEntriesGoToTheirTypeOrTheDefaultType) {
  // No monster stands on the map and no type is called base_rat, so the call has to fall back on
  // the default type, which is then made on demand.
  AddEntry(Map(0), "base_rat", SMapEntry::kFlagMonster, 3, 3);
  EXPECT_EQ(Run("base_rat.setaggressive();"), 0);
  ASSERT_NE(engine().defaultMonsterType, nullptr) << "made for an entry without a monster";
  EXPECT_EQ(Run("base_rat.open();"), 0) << "ids below 109 do nothing";
}

TEST_F(ScriptGame, DefaultRunsTheMonsterTypesOwnHandling) {
  SMapEntry& entry = AddEntry(Map(0), "base_guard", SMapEntry::kFlagMonster, 3, 3);
  SMonsterType& guard = AddMonsterType("base_guard");
  guard.category = SMonsterType::kCategoryPerson;
  SMonster monster;
  monster.type = &guard;
  monster.x = monster.y = 3;
  monster.hitPoints = 50;
  game->player.crime = 0;
  engine().eventDamage = 10;
  engine().SetMonsterContext(SEngineManager::kEventHit, &entry, &Map(0), &monster, 1);
  EXPECT_EQ(Run("default();"), 0);
  EXPECT_EQ(game->player.crime, 5u) << "hitting a townsperson is a crime";
  // The event carries 10 damage, yet the monster keeps its 50 hit points: default() runs the
  // type's reaction to the hit and does not subtract the damage.
  EXPECT_EQ(monster.hitPoints, 50);
}

TEST_F(ScriptGame, EventTestsFollowTheContext) {
  SMapEntry& entry = AddEntry(Map(0), "base_plate", SMapEntry::kFlagMapObject, 1, 1);
  SItemType& sword = AddItemType("base_sword");
  SItemEntry weapon;
  weapon.type = &sword;
  // Set once, ahead of the loop: the weapon and the spell outlast the later context changes, so
  // the event code alone decides whether isweapon and isspell answer 1.
  engine().SetEventWeapons(&weapon, nullptr);
  engine().SetEventSpell("base_fire", 40);

  struct Case {
    int event;
    Strings trueTests;
  };
  // Each row names the tests that must answer 1 in its event, and the rest of the eight must
  // answer 0. In an object context the equip and remove events make none of them true, not even
  // evtequip() and evtremove().
  const Case cases[] = {
      {SEngineManager::kEventStepOn, {"evtstepon()"}},
      {SEngineManager::kEventHit, {"evthit()", "isweapon(\"base_sword\")"}},
      {SEngineManager::kEventSpell, {"evtspell()", "isspell(\"base_fire\")"}},
      {SEngineManager::kEventEquip, {}},
      {SEngineManager::kEventRemove, {}},
      {SEngineManager::kEventArrive, {"evtarrive()"}},
  };
  const Strings tests = {"evtstepon()",
                         "evthit()",
                         "evtspell()",
                         "evtequip()",
                         "evtremove()",
                         "evtarrive()",
                         "isweapon(\"base_sword\")",
                         "isspell(\"base_fire\")"};
  for (const Case& c : cases) {
    engine().SetObjectContext(c.event, &entry, &Map(0), nullptr, nullptr, 1, 1, -1, 1, 1);
    for (const std::string& test : tests) {
      const bool expected = std::find(c.trueTests.begin(), c.trueTests.end(), test) != c.trueTests.end();
      EXPECT_EQ(Int(test), expected ? 1 : 0) << test << " in event " << c.event;
    }
  }
  EXPECT_EQ(Int("isweapon(\"base_sword\")"), 0) << "stored weapons count only in a hit event";
}

TEST_F(ScriptGame, SettersClearTheAnswerAndFillTheContext) {
  SNpcType npc;
  npc.displayName = "Maren";
  SMapEntry& entry = AddEntry(Map(0), "base_maren", SMapEntry::kFlagMapObject, 1, 1);
  // Set to a non-zero answer first, so that the reset can be seen. An old answer left in place
  // would make the next script take a reply branch before it had asked its question.
  engine().currentAnswer = 2;
  engine().SetObjectContext(SEngineManager::kEventUse, &entry, &Map(0), nullptr, nullptr, 1, 1, 2, 2, 1);
  EXPECT_EQ(engine().currentAnswer, 0);
  EXPECT_EQ(engine().callContextSide, 2);
  EXPECT_EQ(engine().contextNpc, nullptr) << "only a person finds an NPC";

  engine().currentAnswer = 1;
  engine().SetDialogContext(&npc);
  EXPECT_EQ(engine().currentAnswer, 0);
  EXPECT_EQ(engine().eventCode, SEngineManager::kEventUse);
  EXPECT_EQ(engine().callContextKind, SEngineManager::kContextConversation);
  EXPECT_EQ(engine().contextEntry, nullptr);
  EXPECT_EQ(Expand("%NPCName%"), "Maren");

  engine().SetSceneContext();
  EXPECT_EQ(engine().callContextKind, SEngineManager::kContextScene);
  EXPECT_EQ(engine().eventCode, 0);
  // Without an NPC in the context the name expands to a question mark, not to nothing. The
  // variable's name is matched in any letter case.
  EXPECT_EQ(Expand("%npcname%"), "?");
}

TEST_F(ScriptGame, PartnerPortraitByObjectOrMonsterLook) {
  // No partner has been set yet, so the picture of an unknown head is returned.
  EXPECT_STREQ(engine().GetPartnerPortrait(), "bres_headunknown");
  SMapObject& person = AddObject(12, "person", {"p0", "p1"});
  SMapObject& sign = AddObject(11, "sign", {"s0", "s1"});
  SMapObject& bare = AddObject(12, "bare", {"b0"});
  SMapEntry& entry = AddEntry(Map(0), "base_person", SMapEntry::kFlagMapObject, 1, 1);
  // An object made with 12 shows its second image, so person gives "p1" and bare, which has just
  // one, gives null. The sign, made with 11, gets the unknown head although it has two images.
  for (auto [object, portrait] :
       {std::pair<SMapObject*, const char*>{&person, "p1"}, {&sign, "bres_headunknown"}, {&bare, nullptr}}) {
    engine().SetObjectContext(SEngineManager::kEventUse, &entry, &Map(0), nullptr, object, 1, 1, -1, 1, 2);
    const char* shown = engine().GetPartnerPortrait();
    if (portrait == nullptr)
      EXPECT_EQ(shown, nullptr);
    else
      EXPECT_STREQ(shown, portrait);
  }

  SMonsterAppearance look;
  look.category = SMonsterType::kCategoryPerson;
  // Ten images, look0 to look9. A person is shown by index 9 and a monster of category 1 by index
  // 6. Cutting the list to six leaves indexes 0 to 5, so index 6 is missing and the last call is
  // fatal.
  for (int i = 0; i < 10; ++i) look.imageNames.push_back(Keep("look" + std::to_string(i)));
  SMonsterType& type = AddMonsterType("base_guard");
  SMonster monster;
  monster.type = &type;
  engine().SetMonsterContext(SEngineManager::kEventUse, &entry, &Map(0), &monster, 2);
  // The type has no appearance yet, which is a fatal error of its own, told apart from the missing
  // image below by its number.
  EXPECT_FATAL_AT(engine().GetPartnerPortrait(), "Game/SEngineManager", 361);
  type.appearance = &look;
  EXPECT_STREQ(engine().GetPartnerPortrait(), "look9");
  look.category = 1;
  EXPECT_STREQ(engine().GetPartnerPortrait(), "look6");
  look.imageNames.resize(6);
  EXPECT_FATAL_AT(engine().GetPartnerPortrait(), "Game/SEngineManager", 362);
}

// ---- Global functions

TEST_F(ScriptGame, DayAndNightAtTheirEdges) {
  // The cases sit on both sides of each change: minute 359 is still night and 360 is day, 1319 is
  // still day and 1320 is night.
  struct Case {
    uint32_t minutes;
    int night, daylight;
  };
  for (const Case& c :
       {Case{5 * 60 + 59, 1, 0}, Case{6 * 60, 0, 1}, Case{21 * 60 + 59, 0, 1}, Case{22 * 60, 1, 0}}) {
    host.gameMinutes = c.minutes;
    EXPECT_EQ(Int("isnight()"), c.night) << c.minutes;
    EXPECT_EQ(Int("isdaylight()"), c.daylight) << c.minutes;
  }
  // 4445 minutes are three full days and 125 minutes. Days count from 1, so this is day 4 at 2:05.
  host.gameMinutes = 3 * 1440 + 125;
  EXPECT_EQ(Int("getday()"), 4);
  EXPECT_EQ(Int("gethour()"), 2);
  EXPECT_EQ(Int("getminute()"), 5);
  // Differences count whole units: 125 minutes back is two hours, the remaining five minutes being
  // dropped. A time that lies ahead gives 0, not a negative or wrapped number.
  EXPECT_EQ(Int("getdaydiff(" + std::to_string(host.gameMinutes - 1440) + ")"), 1);
  EXPECT_EQ(Int("gethourdiff(" + std::to_string(host.gameMinutes - 125) + ")"), 2);
  EXPECT_EQ(Int("getdaydiff(" + std::to_string(host.gameMinutes + 5000) + ")"), 0) << "a later time";
  EXPECT_EQ(Int("getminutediff(" + std::to_string(host.gameMinutes + 1) + ")"), 0);
}

TEST_F(ScriptGame, PassTimeToReachesTheNextClockTime) {
  struct Case {
    const char* text;
    std::vector<int32_t> passed;
  };
  // All waits start at 10:30. 945am has gone by, so it takes 1395 minutes to reach it tomorrow;
  // 1030am is now and passes 0. 700 without a suffix is taken as 19:00, 510 minutes ahead. 12am is
  // midnight, 810 minutes away, and 12pm is noon, 90 away. An empty list means the text was
  // refused and no time was passed at all, which differs from passing 0.
  const Case cases[] = {
      {"945am", {23 * 60 + 15}}, {"1030am", {0}}, {"11pm", {12 * 60 + 30}},
      {"700", {8 * 60 + 30}},    {"7", {}},       {"1300am", {}},
      {"12am", {13 * 60 + 30}},  {"12pm", {90}},
  };
  for (const Case& c : cases) {
    // The recorder adds to its list, so each case begins with an empty one and with the same
    // clock.
    host.passed.clear();
    host.gameMinutes = 10 * 60 + 30;
    EXPECT_EQ(Run(std::string("passtimeto(\"") + c.text + "\");"), 0);
    EXPECT_EQ(host.passed, c.passed) << c.text;
  }
}

TEST_F(ScriptGame, WeatherAndFog) {
  // Values above the range are cut to its top and not refused: rain stops at 999, and the cloud
  // value of 250 below becomes 100.
  EXPECT_EQ(Run("setweatherrain(5000);"), 0);
  EXPECT_EQ(host.rainStrength, 999);
  EXPECT_EQ(Int("getweatherrain()"), 999);
  EXPECT_EQ(Run("setweathercloud(\"storm\", 250);"), 0);
  EXPECT_EQ(host.skyName, "storm");
  EXPECT_EQ(Int("getweathercloud()"), 100);

  // These two hold the map's own fog, which resetmapfog brings back; fogColour and fogDistance
  // hold what is in force and are what setmapfog changes.
  Map(1).mapFogColour = 0x1234;
  Map(1).mapFogDistance = 40;
  struct Case {
    const char* colour;
    int distance;
    uint16_t fog;
    uint8_t stored;
  };
  // Six hex digits are packed into 16 bits as 5 red, 6 green and 5 blue, so FF0000 becomes 0xF800
  // and 00ff00 becomes 0x07E0. A colour of five digits gives 0. The distance is held between 0 and
  // 100: 150 is stored as 100 and -3 as 0.
  for (const Case& c :
       {Case{"FF0000", 50, 0xF800, 50}, Case{"00ff00", 150, 0x07E0, 100}, Case{"FF000", -3, 0, 0}}) {
    EXPECT_EQ(
        Run(std::string("setmapfog(\"base_d2\", ") + std::to_string(c.distance) + ", \"" + c.colour + "\");"),
        0);
    EXPECT_EQ(Map(1).fogColour, c.fog) << c.colour;
    EXPECT_EQ(Map(1).fogDistance, c.stored) << c.colour;
  }
  EXPECT_EQ(host.skyUpdates, 1) << "only the sky refresh of setweathercloud: the fog map is not current";
  EXPECT_EQ(Run("resetmapfog(\"base_d2\"); setmapfog(\"base_d1\", 10, \"000000\");"), 0);
  EXPECT_EQ(Map(1).fogColour, 0x1234);
  EXPECT_EQ(Map(1).fogDistance, 40);
  EXPECT_EQ(host.skyUpdates, 2) << "the current map's fog rebuilds the sky";
}

TEST_F(ScriptGame, MessagesAndQuestionsByContext) {
  game->player.name = "Ada";
  // No context has been set, so the message is appended to the log and the questions go out as
  // message requests.
  EXPECT_EQ(Run("message(\"Hello %PCName%\"); questionyesno(\"Stay?\"); questionokcancel(\"Go?\");"), 0);
  EXPECT_EQ(Requests("append"), (Strings{"Hello Ada"}));
  EXPECT_EQ(Requests("message"), (Strings{"Stay?", "Go?"}));

  host.requests.clear();
  engine().SetDialogContext(nullptr);
  EXPECT_EQ(Run("message(\"Hi %PCName%\"); questionyesno(\"Stay?\");"), 0);
  EXPECT_TRUE(host.requests.empty()) << "a conversation shows no question";
  EXPECT_EQ(talk.speech, (Strings{"Hi Ada"}));

  engine().SetSceneContext();
  EXPECT_EQ(Run("message(\"Nobody\"); questionyesno(\"Stay?\");"), 0);
  EXPECT_TRUE(host.requests.empty());
  // Still the one line from the conversation: a scene drops messages and questions alike.
  EXPECT_EQ(talk.speech.size(), 1u);
}

TEST_F(ScriptGame, AQuestionRunsTheEntryProgramAgainWithTheAnswer) {
  // The program runs from its start each time and branches on answer(): 0 means nothing has been
  // answered, so it asks; 1 and 2 store which reply came back.
  const std::string source =
      "if (answer() == 0) { questionyesno(\"Open?\"); } else if (answer() == 1) { setglobal(\"g\", 1); } "
      "else { setglobal(\"g\", 2); }";
  const std::vector<uint8_t> block = OrvaneTools::ScriptAssembler::Assemble(source, 0);
  game->scripts.programs.Add(std::make_unique<SScriptProgram>());
  SScriptProgram& program = *game->scripts.programs[0];
  program.name.SetName("base_ask");
  program.length = uint16_t(block.size());
  blocks.push_back(block);
  // The program keeps a raw pointer, so it is aimed at the copy held by the fixture. The local
  // block dies when the test body ends, before the teardown runs.
  program.code = blocks.back().data();
  AddGlobal("g");
  SMapEntry& entry = AddEntry(Map(0), "base_sign", SMapEntry::kFlagMapObject, 1, 1, "base_ask");
  engine().SetObjectContext(SEngineManager::kEventUse, &entry, &Map(0), nullptr, nullptr, 1, 1, -1, 1, 1);

  engine().RunEntryScript();
  EXPECT_EQ(Requests("message"), (Strings{"Open?"}));
  EXPECT_EQ(engine().GetGlobalInt("g"), 0);
  for (int answer : {1, 2}) {
    // The answer is set after the context and without setting the context again, because the
    // context setters put it back to 0.
    engine().currentAnswer = answer;
    engine().RunEntryScript();
    EXPECT_EQ(engine().GetGlobalInt("g"), answer);
  }
  // One flush for each of the three runs, whether or not the program changed a cell.
  EXPECT_EQ(host.refreshFlushes, 3);
  EXPECT_EQ(Requests("message").size(), 1u);
}

TEST_F(ScriptGame, ConversationAnswerList) {
  EXPECT_EQ(Int("objectlistsize()"), 0);
  EXPECT_EQ(Text("getobjectlistresult()"), "");
  engine().SetDialogContext(nullptr);
  engine().objectListChoice = "chest";
  // The first row has a pack's name as its id but an ordinary text, so it is added as a plain
  // answer.
  EXPECT_EQ(
      Run("createobjectlist(\"t\"); addobjecttolist(\"exppack2\", \"Other\"); addobjecttolist(\"a\", \"b\");"
          " showobjectlist(); goodbye(); gonext();"),
      0);
  EXPECT_EQ(talk.answers, (Strings{"exppack2=Other", "a=b"})) << "a pack row needs both texts";
  EXPECT_EQ(Run("addobjecttolist(\"exppack2\", \"exppack2\");"), 0);
  EXPECT_EQ(talk.answers.size(), 2u) << "a pack row adds the world list's start choices, not itself";
  EXPECT_EQ(Int("objectlistsize()"), 2);
  EXPECT_EQ(Text("getobjectlistresult()"), "chest");
  EXPECT_TRUE(talk.endRequested);
  EXPECT_TRUE(talk.nextRequested);
  EXPECT_FALSE(talk.firstRequested);
}

TEST_F(ScriptGame, ScriptMonstersAndTheirRemoval) {
  SMonsterType& rat = AddMonsterType("base_rat");
  AddEntry(Map(0), "base_hole", SMapEntry::kFlagMapObject, 8, 8);
  EXPECT_EQ(Run("createmonsterobj(\"base_rat\", \"base_hole\"); createmonsterpos(\"base_rat\", 2, 2);"
                " createmonsterdir(\"base_rat\", \"east\", 3); createmonsterpos(\"base_rat\", 40, 2);"
                " createmonsterpos(\"nothing\", 3, 3);"),
            0);
  ASSERT_EQ(Map(0).monsters.size(), 3u) << "nothing off the map, nothing of an unknown type";
  // Three cells east of the player at 5, 5 is 8, 5. The monsters are listed in the order they were
  // made: at the entry, at 2, 2 and by direction.
  EXPECT_EQ(Map(0).monsters[2]->x, 8);
  EXPECT_EQ(Map(0).monsters[2]->y, 5);
  EXPECT_EQ(Run("removemonstertypes(\"base_rat\");"), 0);
  ASSERT_EQ(Map(0).monsters.size(), 1u);
  EXPECT_EQ(Map(0).monsters[0]->type, &rat);
  EXPECT_EQ(Map(0).monsters[0]->x, 8) << "the monster made at an entry stays";
}

TEST_F(ScriptGame, AttractAndCalmShowWhetherAnythingChanged) {
  // The host's canned answer stands for how many monsters changed: 2 brings the text for success,
  // 0 the one saying that nothing happened.
  host.aggressiveAnswer = 2;
  EXPECT_EQ(Run("attractmonsters(5);"), 0);
  host.aggressiveAnswer = 0;
  EXPECT_EQ(Run("calmmonsters(5);"), 0);
  EXPECT_EQ(Requests("append"),
            (Strings{SEngineManager::kAttractedText, SEngineManager::kNothingCalmedText}));
}

TEST_F(ScriptGame, SmallGlobalFunctions) {
  SItemType& ring = AddItemType("base_ring");
  ring.price = 120;
  EXPECT_EQ(Int("itemvalue(\"base_ring\")"), 120);
  EXPECT_EQ(Int("itemvalue(\"none\")"), 0);
  // A limit of zero or less gives 0. Above that, the limit itself is never drawn, so random(3)
  // stays below 3.
  EXPECT_EQ(Int("random(0)"), 0);
  EXPECT_EQ(Int("random(-4)"), 0);
  for (int i = 0; i < 20; ++i) EXPECT_LT(Int("random(3)"), 3);
  EXPECT_EQ(Int("iscurrentmap(\"base_d1\")"), 1);
  EXPECT_EQ(Int("iscurrentmap(\"base_d2\")"), 0);
  EXPECT_EQ(Int("iscurrentworld(\"base\")"), 1);
  EXPECT_EQ(Int("iscurrentworld(\"isle\")"), 0);
  EXPECT_EQ(Run("talknpc(\"base_maren\"); playscene(\"base_intro\"); playcard(40);"), 0);
  EXPECT_EQ(Requests("talk"), (Strings{"base_maren"}));
  EXPECT_EQ(Requests("scene"), (Strings{"base_intro"}));
  EXPECT_EQ(Run("v = message(\"x\");"), SEngineRun::kRvalueRequired) << "a function without a value";
}

// ---- Globals and text variables

TEST_F(ScriptGame, GlobalsReadAndWrite) {
  SScriptGlobal& text = AddGlobal("base_text", SScriptValue::FromText("12abc"));
  AddGlobal("base_number", SScriptValue(7));
  EXPECT_EQ(Int("getglobal(\"base_text\")"), 12);
  EXPECT_TRUE(text.value.IsText()) << "getglobal reads a copy";
  EXPECT_EQ(Text("getglobalstr(\"base_text\")"), "12abc");
  EXPECT_EQ(Int("getglobalstr(\"none\")"), 0);
  // All three writes run without a script error, but just the middle one takes effect: the first
  // name is unknown and the last differs from base_text in its capital letter.
  EXPECT_EQ(Run("setglobal(\"none\", 3); setglobalstr(\"base_number\", \"x\"); setglobal(\"Base_text\", 1);"),
            0);
  EXPECT_EQ(game->scriptGlobals.Find("none"), nullptr) << "unknown names are never made";
  EXPECT_EQ(engine().GetGlobal("base_number").GetText(), "x");
  EXPECT_TRUE(text.value.IsText()) << "names keep their case";
  // This reading turns the stored "12abc" into the number 12, so it has to come after the checks
  // that the global is still a text.
  EXPECT_EQ(engine().GetGlobalInt("base_text"), 12);
  EXPECT_FALSE(text.value.IsText()) << "the integer reading converts for good";

  // The stored time is 4440 minutes before now: three full days and two hours, or 74 hours in all.
  AddGlobal("base_then", SScriptValue(int32_t(host.gameMinutes - 3 * 1440 - 120)));
  EXPECT_EQ(engine().GetDaysSinceGlobal("base_then"), 3);
  EXPECT_EQ(engine().GetHoursSinceGlobal("base_then"), 74);
  EXPECT_EQ(engine().GetDaysSince(host.gameMinutes + 1), 0);
}

TEST_F(ScriptGame, GlobalsUnlockAchievementsByWorldAndRule) {
  stats = std::make_unique<StatsAndAchievements>();
  StatsAndAchievements::instance = stats.get();
  steam.RunCallbacks();
  // Returns the unlock calls made since the last look and empties the record. Calling it twice for
  // one step would give an empty list the second time, so results needed later are kept in
  // variables.
  const auto unlocked = [this] {
    Strings names = steam.CallsStartingWith("SetAchievement ");
    steam.calls.clear();
    return names;
  };
  // The globals must exist beforehand, because setglobal does not make unknown names.
  for (const char* name : {"base_goodending", "base_a_seadog1", "base_a_seadog2", "base_a_seadog3",
                           "base_a_getanautograph", "isle_fireidol_used", "isle_iceidol_used"})
    AddGlobal(name);

  EXPECT_EQ(Run("setglobal(\"base_goodending\", 0);"), 0);
  EXPECT_EQ(unlocked().size(), 1u) << "the name decides, not the value";
  EXPECT_EQ(Run("setglobalstr(\"base_goodending\", \"1\");"), 0);
  EXPECT_TRUE(unlocked().empty()) << "a text never unlocks";

  EXPECT_EQ(Run("setglobal(\"base_a_seadog1\", 1); setglobal(\"base_a_seadog2\", 1);"), 0);
  EXPECT_TRUE(unlocked().empty());
  EXPECT_EQ(Run("setglobal(\"base_a_seadog3\", 1);"), 0);
  EXPECT_EQ(unlocked().size(), 1u) << "the third sea-dog global";

  EXPECT_EQ(Run("setglobal(\"base_a_getanautograph\", 1);"), 0);
  steam.RunCallbacks();
  const Strings first = unlocked();
  // Here the value matters, unlike for the ending above: 1 and 2 unlock two different achievements
  // from the same global.
  EXPECT_EQ(Run("setglobal(\"base_a_getanautograph\", 2);"), 0);
  const Strings second = unlocked();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first, second) << "the second autograph is the collector's";

  // The current world is this same object, so rewriting its id in place is enough to move the game
  // to another world.
  std::memcpy(world->id, "isle", 4);
  auto quest = std::make_unique<SQuest>();
  quest->name.SetName("isle_findidol");
  game->quests.records.Add(std::move(quest));
  EXPECT_EQ(Run("setglobal(\"isle_iceidol_used\", 1); setglobal(\"isle_fireidol_used\", 1);"), 0);
  EXPECT_TRUE(unlocked().empty()) << "the idol quest is not solved";
  // Both idol globals were already set to 1, so the solved quest is the one new condition.
  EXPECT_EQ(Run("player.addquest(\"isle_findidol\"); player.solvequest(\"isle_findidol\");"
                " setglobal(\"isle_fireidol_used\", 1);"),
            0);
  EXPECT_EQ(unlocked().size(), 1u);

  std::memcpy(world->id, "mine", 4);
  EXPECT_EQ(Run("setglobal(\"base_goodending\", 1);"), 0);
  EXPECT_TRUE(unlocked().empty()) << "other worlds unlock nothing";
}

TEST_F(ScriptGame, TextVariables) {
  game->player.name = "Ada";
  game->player.race = 2;
  game->races.Get(2).name = "Seiry";
  game->player.gold = 25000;
  game->player.crime = 35000;
  AddGlobal("base_count", SScriptValue(7));
  AddGlobal("base_word", SScriptValue::FromText("owl"));
  struct Case {
    const char* text;
    const char* expanded;
  };
  // Numbers are cut, not rounded, so 25000 reads 25K. A global that does not exist expands to
  // nothing, while a variable without its closing percent sign stays as written. The article is
  // picked after the global is filled in: "owl" makes it "an", and the same choice is used before
  // "cat". With no word after it, the article is "a".
  const Case cases[] = {
      {"%pcname% the %PCRACE%", "Ada the Seiry"},
      {"%PCGold% and %PCCrimeGold%", "25K and 3M"},
      {"%Day% %Date%", "1 day 630"},
      {"%Global:base_count%/%global:base_count%/%Global:none%!", "7/7/!"},
      {"%Map%", "Level base_d1"},
      {"%AAN% %Global:base_word% and %AAN% cat", "an owl and an cat"},
      {"%CAAN% cat, %caan% ...egg", "A cat, A ...egg"},
      {"%AAN%", "a"},
      {"no %Global:open end", "no %Global:open end"},
      {"%PCDisease%.", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.expanded) << c.text;
  EXPECT_TRUE(game->scriptGlobals.Find("base_count")->value.IsText()) << "read as a text, kept a text";

  struct Amount {
    uint32_t gold;
    const char* shown;
  };
  // 9999 is still written in full. 3500000 loses its half million and reads 3M, and 2000000000
  // moves on to the letter B.
  for (const Amount& a : {Amount{9999, "9999"}, Amount{3500000, "3M"}, Amount{2000000000, "2B"}}) {
    game->player.gold = a.gold;
    EXPECT_EQ(Expand("%PCGold%"), a.shown);
  }
  auto fever = std::make_unique<SDiseaseType>();
  fever->name.SetName("base_fever");
  fever->displayName = "Fever";
  // The player gets the raw pointer before ownership moves to the records; after the move, fever
  // is null.
  game->player.diseases.push_back(fever.get());
  game->diseaseTypes.records.Add(std::move(fever));
  EXPECT_EQ(Expand("Sick with %PCDisease%."), "Sick with Fever.") << "the name the player reads";
  // The lookup of race 6 is refused by the race table, so the fatal error carries that file's name
  // and not the manager's.
  game->player.race = 6;
  EXPECT_FATAL_AT(Expand("%PCRace%"), "Objects/SRaces", 123);
}

TEST_F(ScriptGame, ExpansionEndsOnSelfReferringValues) {
  // The value contains its own variable, so plain repeated replacement would never finish.
  // Expansion has to stop by itself and leave the remaining text in place, here equal to the
  // input.
  AddGlobal("base_loop", SScriptValue::FromText("%Global:base_loop%"));
  game->player.name = "%Global:base_loop%%PCName%";
  EXPECT_EQ(Expand("[%Global:base_loop%]"), "[%Global:base_loop%]");
  EXPECT_EQ(Expand("%PCName%"), "%Global:base_loop%%PCName%");
}

// ---- The player's functions

TEST_F(ScriptGame, PlayerFunctions) {
  SPlayer& p = game->player;
  p.experience = 1000;
  p.experienceTotal = 1000;
  // The amount is passed as a text. Of the 1000 points 300 are taken, leaving 700, and the 300 are
  // set aside as saved experience.
  EXPECT_EQ(Run("player.addxp(\"-300\");"), 0);
  EXPECT_EQ(p.experience, 700u);
  EXPECT_EQ(p.savedExperience, 300u) << "drained restorably";
  EXPECT_EQ(Int("player.hassavedxp()"), 300);
  // Emptied so that the check below sees messages from the gain and not from the drain before it.
  game->stateGame->events.clear();
  EXPECT_EQ(Run("player.addxp(\"300\");"), 0);
  EXPECT_EQ(p.experience, 1000u);
  EXPECT_FALSE(game->stateGame->events.empty()) << "gaining shows a message";

  SItemType& arrows = AddItemType("base_arrow", 1, 8);
  p.AddItems(&arrows, 1);
  EXPECT_EQ(Int("player.hasitem(\"base_arrow\", 1)"), 1);
  EXPECT_EQ(Int("player.hasitem(\"base_arrow\", 2)"), 0) << "one stack is one entry";
  EXPECT_EQ(Int("player.getskillvalue(\"no such skill\")"), 0);
  EXPECT_EQ(Int("player.getattributevalue(\"no such attribute\")"), 0);

  p.fame = -3;
  EXPECT_EQ(Int("player.isevil()"), 1);
  EXPECT_EQ(Int("player.isgood()"), 0);
  p.race = 2;
  game->races.Get(2).key.SetName("base_seiry");
  // Scripts get the race's key, not its display name.
  EXPECT_EQ(Text("player.getrace()"), "base_seiry");
  EXPECT_EQ(Run("player.addhp(-5); player.movetojail(\"base_jail\");"), 0);
  EXPECT_EQ(Requests("jail").size(), 0u) << "the player asks the game's own exploration state";
}

TEST_F(ScriptGame, PlayerFunctionsLearnForgetCatchAndCure) {
  AddSpell("base_bolt", 3, 10);
  auto ability = std::make_unique<SAbility>();
  ability->name.SetName("base_nightsight");
  ability->displayName = "Night sight";
  game->abilities.records.Add(std::move(ability));
  auto fever = std::make_unique<SDiseaseType>();
  fever->name.SetName("base_fever");
  fever->displayName = "Fever";
  game->diseaseTypes.records.Add(std::move(fever));
  struct Case {
    const char* call;
    const char* query;
    int32_t answer;
  };
  // The order of the rows matters: each removal undoes the row before it, so a query that answers
  // 0 shows a change and not an untouched start.
  const Case cases[] = {
      {"player.addspell(\"base_bolt\")", "player.knowsspell(\"base_bolt\")", 1},
      {"player.removespell(\"base_bolt\")", "player.knowsspell(\"base_bolt\")", 0},
      {"player.addability(\"base_nightsight\")", "player.hasability(\"base_nightsight\")", 1},
      {"player.removeability(\"base_nightsight\")", "player.hasability(\"base_nightsight\")", 0},
      {"player.infectdisease(\"base_fever\")", "player.isdiseased(\"base_fever\")", 1},
      {"player.curedisease(\"base_fever\")", "player.isdiseased(\"\")", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(std::string(c.call) + ";"), 0) << c.call;
    EXPECT_EQ(Int(c.query), c.answer) << c.call;
  }
}

TEST_F(ScriptGame, PlayerPositionOnASurfaceTileIsTheCellWithinIt) {
  SStateGame& state = *game->stateGame;
  SDungeonMap tile;
  tile.flags = SDungeonMap::kFlagSurfaceTile;
  // The position is read from the game's own exploration state, not from the recording host, which
  // still has the player at 5, 5.
  state.map = &tile;
  game->viewRadius = 7;
  // The surface cell counts from the edge of a margin as wide as the view radius: 27 less 7 is
  // cell 20 of the tile, and 10 less 7 is cell 3.
  state.cellX = 7 + 20;
  state.cellY = 7 + 3;
  EXPECT_EQ(Int("player.getposx()"), 20);
  EXPECT_EQ(Int("player.getposy()"), 3);
  // The tile is a local variable, so the state must let go of it before the test ends and the
  // teardown begins.
  state.map = nullptr;
}

}  // namespace
}  // namespace OrvaneTest
