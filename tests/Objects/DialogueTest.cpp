// Dialogue: the amount table, the comparison ops, every condition kind against a player and context
// set by hand, node and answer choice, topics and greeting, and the keys refused when read.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SExplorationHost.h"
#include "Game/SMapEntry.h"
#include "Game/SMapEntryNames.h"
#include "Game/SMonster.h"
#include "Game/SPlayerEffect.h"
#include "Game/SPlayerJournalEntry.h"
#include "Objects/SMonsterType.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcType.h"
#include "Script/SScriptGlobals.h"
#include "States/SStateGame.h"
#include "TablesGame.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace OrvaneTest {
namespace {

// Builds a condition in memory, without the checks made when one is read from a chunk. The order
// is kind, op, value, key: MakeCondition(25, 1, 1, 24) means kind 25, op 1, value 1 and key 24.
std::unique_ptr<SNpcCondition> MakeCondition(uint8_t kind, uint8_t op, int16_t value, uint8_t key = 0,
                                             const char* text = "") {
  auto condition = std::make_unique<SNpcCondition>();
  condition->kind = kind;
  condition->op = op;
  condition->value = value;
  condition->key = key;
  condition->text = text;
  return condition;
}

// The table turns a row index into an amount, and an index outside it gives 0 at either end: -1
// lies before the first row and 228 after the last.
TEST(AmountTable, StepsAndEnds) {
  struct Row {
    int index;
    int64_t amount;
  } rows[] = {{-1, 0},   {0, 0},    {1, 1},      {20, 20},         {21, 25},          {24, 100},
              {25, 150}, {33, 600}, {59, 15000}, {219, 200000000}, {227, 1000000000}, {228, 0}};
  for (const Row& row : rows) EXPECT_EQ(SExplorationHost::GetAmount(row.index), row.amount) << row.index;
  // Each amount must exceed the one before. With row 0 at 0 and row 20 at 20, rising whole numbers
  // leave no choice for the rows between: there the amount equals the index.
  for (int i = 1; i < SExplorationHost::kAmountCount; ++i)
    EXPECT_LT(SExplorationHost::GetAmount(i - 1), SExplorationHost::GetAmount(i)) << i;
}

// The game's value stands on the left and the condition's on the right. Ops 1 to 6 are equal, not
// equal, greater, at least, less and at most; for instance op 3 passes for 6 against 5. Ops 0 and
// 7 fail for each of the three values.
TEST(ConditionCompare, EveryOpAgainstTheValue) {
  struct Row {
    uint8_t op;
    bool below, equal, above;  // game value 4, 5, 6 against value 5
  } rows[] = {{1, false, true, false},  {2, true, false, true},  {3, false, false, true},
              {4, false, true, true},   {5, true, false, false}, {6, true, true, false},
              {0, false, false, false}, {7, false, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.op));
    // The kind plays no part here, because Compare is given the game's value directly.
    auto condition = MakeCondition(8, row.op, 5);
    EXPECT_EQ(condition->Compare(4), row.below);
    EXPECT_EQ(condition->Compare(5), row.equal);
    EXPECT_EQ(condition->Compare(6), row.above);
  }
}

// Gives the tests a player, a clock and an NPC with known values. The expected results in the
// tables below depend on these numbers, so a change here has to be carried through to the rows.
class Dialogue : public TablesGame {
 protected:
  void SetUp() override {
    TablesGame::SetUp();
    game->engineManager = std::make_unique<SEngineManager>();
    // The engine manager keeps its own pointer to the game, which is set by hand because no
    // regular start-up runs.
    game->engineManager->game = game.get();
    game->stateGame = std::make_unique<SStateGame>();
    SPlayer& player = game->player;
    player.gold = 250;
    player.crime = 2;
    player.fame = -3;
    player.level = 4;
    player.race = 3;
    player.male = 0;
    player.savedExperience = 10;
    // One solved quest, "base_q". The quest rows use it as the entry that exists and "base_r" as
    // the one that does not.
    auto quest = std::make_unique<SPlayerJournalEntry>();
    quest->key.SetName("base_q");
    quest->state = SPlayerJournalEntry::kSolved;
    player.quests.push_back(std::move(quest));
    npc.race = 3;
    npc.willing = 0;
  }
  void TearDown() override {
    // Done before the base class tears down, because game is dereferenced here.
    game->stateGame.reset();
    TablesGame::TearDown();
  }
  // Sets the pending answer; 0 means that none is waiting.
  void SetAnswer(int32_t answer) { game->engineManager->currentAnswer = answer; }
  SNpcType npc;
};

// Each row names one condition and whether it must pass. Many rows compare with 0 and name
// something the game does not have: an absent item, global or entry counts as 0 and raises no
// error.
TEST_F(Dialogue, EveryKindAgainstAPlayerAndContextSetByHand) {
  // 3 * 1440 + 22 * 60 = 5640 minutes. Three full days have passed, which makes it day 4 because
  // days count from 1, and 22 hours remain.
  game->stateGame->gameMinutes = 3 * 1440 + 22 * 60;  // day 4, 22:00, night
  game->stateGame->cloudLevel = 40;
  game->stateGame->rainStrength = 300;
  game->engineManager->objectListChoice = "chest";
  // Some rows come in pairs. Fame is -3, so "below -1" passes and "below -3" does not. With 250
  // gold, kind 25 passes for amount row 24, which is 100, and fails for row 28. Kind 0 passes even
  // with op 0, which Compare refuses. Kind 99 fails although its value is 0, so an unknown kind is
  // not treated as a zero, and op 9 fails although the fame equals the value.
  struct Row {
    uint8_t kind, op;
    int16_t value;
    uint8_t key;
    const char* text;
    bool expected;
  } rows[] = {
      {0, 0, 0, 0, "", true},           {2, 1, 0, 0, "", true},         {3, 1, 2, 0, "", true},
      {4, 1, 1, 0, "", true},           {6, 1, 0, 0, "", true},         {7, 1, 1, 0, "", true},
      {8, 5, -1, 0, "", true},          {8, 5, -3, 0, "", false},       {10, 3, 0, 0, "", true},
      {11, 1, 4, 0, "", true},          {12, 1, 1, 3, "", true},        {12, 1, 1, 2, "", false},
      {15, 1, 0, 0, "", true},          {16, 1, 0, 0, "", true},        {17, 1, 1, 0, "", true},
      {18, 1, 0, 0, "base_none", true}, {19, 1, 0, 0, "", true},        {20, 1, 0, 0, "x", true},
      {22, 1, 0, 0, "x", true},         {23, 1, 0, 0, "nospell", true}, {24, 1, 1, 0, "", true},
      {25, 1, 1, 24, "", true},         {25, 1, 1, 28, "", false},      {26, 1, 0, 0, "none", true},
      {27, 1, 0, 0, "", true},          {28, 1, 0, 0, "x", true},       {29, 1, 0, 0, "", true},
      {30, 5, 100, 0, "", true},        {31, 1, 40, 0, "", true},       {32, 1, 300, 0, "", true},
      {33, 1, 22, 0, "", true},         {34, 1, 4, 0, "", true},        {37, 1, 0, 0, "", true},
      {38, 1, 1, 0, "", true},          {39, 1, 0, 0, "g", true},       {40, 1, 0, 0, "x", true},
      {41, 1, 0, 0, "x", true},         {42, 1, 1, 0, "base_q", true},  {43, 1, 1, 0, "base_q", true},
      {44, 1, 0, 0, "base_q", true},    {42, 1, 0, 0, "base_r", true},  {45, 1, 0, 0, "m", true},
      {46, 1, 0, 0, "base", true},      {51, 1, 1, 0, "", true},        {52, 1, 0, 0, "", true},
      {53, 1, 0, 0, "", true},          {54, 1, 0, 0, "", true},        {56, 1, 0, 0, "", true},
      {58, 1, 0, 0, "", true},          {60, 1, 0, 0, "t", true},       {99, 1, 0, 0, "", false},
      {8, 9, -3, 0, "", false},         {13, 5, 1000, 0, "", true},     {21, 1, 0, 0, "", true},
      {47, 1, 0, 0, "", true},          {49, 1, 0, 0, "", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "kind " << int(row.kind) << " op " << int(row.op) << " value " << row.value);
    auto condition = MakeCondition(row.kind, row.op, row.value, row.key, row.text);
    EXPECT_EQ(condition->Evaluate(&npc, *game), row.expected);
  }
  // The hour decides day and night at the edges.
  for (auto [hour, day] : {std::pair{5, false}, {6, true}, {21, true}, {22, false}}) {
    game->stateGame->gameMinutes = uint32_t(hour) * 60;
    EXPECT_EQ(MakeCondition(37, 1, 1)->Evaluate(&npc, *game), day) << hour;
    EXPECT_EQ(MakeCondition(38, 1, 1)->Evaluate(&npc, *game), !day) << hour;
  }
  // Gold against crime, and the amount row of 100 at both sides.
  game->player.gold = 199;
  // Crime is still 2. The 250 gold of the set-up passed this condition in the table above, and 199
  // falls short.
  EXPECT_FALSE(MakeCondition(4, 1, 1)->Evaluate(&npc, *game));
  game->player.gold = 99;
  EXPECT_FALSE(MakeCondition(25, 1, 1, 24)->Evaluate(&npc, *game));
  game->player.gold = 100;
  EXPECT_TRUE(MakeCondition(25, 1, 1, 24)->Evaluate(&npc, *game));
  // The player's poison, paralysis and curse.
  SPlayer& player = game->player;
  // Makes a player effect with nothing but its value set.
  auto effect = [](int32_t value) {
    auto made = std::make_unique<SPlayerEffect>();
    made->value = value;
    return made;
  };
  player.effects[SPlayer::kCategoryPoison].push_back(effect(3));
  player.effects[SPlayer::kCategoryPoison].push_back(effect(4));
  player.effects[SPlayer::kCategoryParalysis].push_back(effect(10));
  player.effects[SPlayer::kCategoryCurse].push_back(effect(10));
  // Poison adds up over the effects, 3 + 4 = 7. Paralysis and curse are yes or no: a value of 10
  // is read as 1.
  EXPECT_TRUE(MakeCondition(21, 1, 7)->Evaluate(&npc, *game));
  EXPECT_TRUE(MakeCondition(47, 1, 1)->Evaluate(&npc, *game));
  EXPECT_TRUE(MakeCondition(49, 1, 1)->Evaluate(&npc, *game));
  // A pending answer is read by kind 2.
  SetAnswer(2);
  EXPECT_TRUE(MakeCondition(2, 1, 2)->Evaluate(&npc, *game));
}

// Kinds 35 and 36 read a global as a point in time and give the hours and the days since then,
// while kind 39 reads it as a plain number.
TEST_F(Dialogue, GlobalsAsValuesAndAsTimes) {
  game->stateGame->gameMinutes = 3 * 1440 + 22 * 60;
  // Returns a reference to the value inside the new global. Moving the owning pointer into the
  // table leaves the object in place, so the reference can be used after the move.
  auto add = [&](const char* name) -> SScriptValue& {
    auto global = std::make_unique<SScriptGlobal>();
    global->name.SetName(name);
    SScriptValue& value = global->value;
    game->scriptGlobals.records.Add(std::move(global));
    return value;
  };
  // The clock stands at 5640 and this time is 2940, a gap of 2700 minutes. That is 45 hours for
  // kind 35; for kind 36 it is 1.875 days, which counts as 1.
  add("base_met").SetInt(2 * 1440 + 60);  // 45 hours before the clock
  // Ten minutes ahead of the clock. A time still to come gives 0 hours and 0 days.
  add("base_later").SetInt(3 * 1440 + 22 * 60 + 10);
  // Stored as text, yet kind 39 has to compare it as the number 77.
  add("base_count").SetText("77");
  struct Row {
    uint8_t kind;
    int16_t value;
    const char* text;
  } rows[] = {{35, 45, "base_met"}, {36, 1, "base_met"},    {35, 0, "base_later"}, {36, 0, "base_later"},
              {35, 0, "base_none"}, {39, 77, "base_count"}, {39, 0, "base_none"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "kind " << int(row.kind) << " " << row.text);
    EXPECT_TRUE(MakeCondition(row.kind, 1, row.value, 0, row.text)->Evaluate(&npc, *game));
  }
}

// Kinds 54 to 60 look at the monster the engine holds as context. The test adds the monster, then
// its map, then effects on it, and after each step checks which kinds have changed.
TEST_F(Dialogue, TheContextMonsterKinds) {
  SDungeonMap map;
  SMonsterType type;
  type.name.SetName("base_wolf");
  type.appearanceName = "base_greywolf";
  type.flags = SMonsterType::kFlagAggressive;
  SMonster monster;
  monster.id = 7;
  monster.type = &type;
  // This flag makes the monster take its aggression from its type, which is marked aggressive
  // above.
  monster.flags = SMonster::kFlagAggressionFromType;
  SEngineManager& engine = *game->engineManager;
  struct Row {
    uint8_t kind;
    const char* text;
  };
  const Row rows[] = {{54, ""},         {55, ""}, {56, ""}, {57, ""}, {58, ""}, {59, "base_greywolf"},
                      {60, "base_wolf"}};
  // Evaluates the seven rows against the value 1 and gives one digit for each, in row order, so
  // the first digit is kind 54 and the last is kind 60.
  auto values = [&] {
    std::string seen;
    for (const Row& row : rows)
      seen += char('0' + MakeCondition(row.kind, 1, 1, 0, row.text)->Evaluate(&npc, *game));
    return seen;
  };
  EXPECT_EQ(values(), "0000000") << "no context monster";
  engine.contextMonster = &monster;
  EXPECT_EQ(values(), "1000011") << "without its map only the flags and the type";
  engine.contextMap = &map;
  // The first argument is the monster's id, the second the strength and the fourth the effect
  // type. Effects are kept on the map and found by id, which is why they need the context map.
  map.AddMonsterEffect(7, 3, 5, 28, 0, nullptr);  // paralysed
  map.AddMonsterEffect(7, 2, 5, 27, 0, nullptr);  // cursed
  map.AddMonsterEffect(7, 1, 5, 26, 0, nullptr);  // poison 1
  // Kinds 55, 57 and 58 have turned to 1 through the three effects. Kind 56 stays at 0, as none of
  // them concerns it.
  EXPECT_EQ(values(), "1101111");
  EXPECT_TRUE(MakeCondition(58, 1, 1)->Evaluate(&npc, *game));
  monster.flags = 0;
  EXPECT_FALSE(MakeCondition(54, 1, 1)->Evaluate(&npc, *game)) << "the type's nature only when told";
  // The monster's own flag is enough, even when its type is not aggressive.
  monster.flags = SMonster::kFlagAggressive;
  type.flags = 0;
  EXPECT_TRUE(MakeCondition(54, 1, 1)->Evaluate(&npc, *game));
  EXPECT_FALSE(MakeCondition(60, 1, 1, 0, "base_bear")->Evaluate(&npc, *game));
  // The monster and the map are locals of this test while the engine belongs to the fixture, so
  // both pointers are cleared before the locals go.
  engine.contextMonster = nullptr;
  engine.contextMap = nullptr;
}

// These kinds start from the name of a map entry. The name leads to the entry, its id 5 to the
// monster with that entry id, and the monster's id 3 to its effects. The two ids differ, so mixing
// them up would make rows fail.
TEST_F(Dialogue, TheNamedEntryKinds) {
  SDungeonWorld world;
  std::memcpy(world.id, "base", 4);
  // The guard is on the second map and no row may depend on that map being current: until
  // SetCurrentMap is called below, kind 45 gives 0 for "base_cellar", yet the guard is found.
  world.maps.push_back(std::make_unique<SDungeonMap>());
  world.maps.push_back(std::make_unique<SDungeonMap>());
  SDungeonMap& map = *world.maps[1];
  map.name = "base_cellar";
  auto entry = std::make_unique<SMapEntry>();
  entry->names = std::make_unique<SMapEntryNames>();
  entry->names->name = "guard";
  entry->id = 5;
  // Negative on purpose: kind 28 must read the byte as signed, as -7 and not as 249.
  entry->scriptByte = -7;
  SMapEntry& guard = *entry;
  map.entries.push_back(std::move(entry));
  SMonsterType type;
  type.flags = 0;
  auto monster = std::make_unique<SMonster>();
  monster->id = 3;
  monster->entryId = 5;
  monster->type = &type;
  monster->flags = SMonster::kFlagAggressive;
  map.monsters.push_back(std::move(monster));
  map.AddMonsterEffect(3, 4, 5, 26, 0, nullptr);  // poison 4
  map.AddMonsterEffect(3, 1, 5, 27, 0, nullptr);  // cursed
  // The world is a local of this test, so the pointer has to be cleared at the end, before the
  // fixture is torn down.
  game->currentWorld = &world;

  struct Row {
    uint8_t kind;
    int16_t value;
    const char* text;
    bool expected;
  } rows[] = {
      {28, -7, "guard", true}, {28, 0, "nobody", true}, {40, 0, "guard", true},       {41, 1, "guard", true},
      {22, 4, "guard", true},  {22, 0, "nobody", true}, {50, 1, "guard", true},       {48, 0, "guard", true},
      {20, 0, "guard", true},  {41, 0, "nobody", true}, {45, 0, "base_cellar", true},
  };
  // A name that no entry has, such as "nobody", reads as 0. Kind 22 gives the strength of the
  // poison, 4, and not merely whether there is one.
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "kind " << int(row.kind) << " " << row.text);
    EXPECT_EQ(MakeCondition(row.kind, 1, row.value, 0, row.text)->Evaluate(&npc, *game), row.expected);
  }
  // Death is marked on the entry, not on the monster, and kind 40 reads it from there.
  guard.flags |= SMapEntry::kFlagDead;
  EXPECT_TRUE(MakeCondition(40, 1, 1, 0, "guard")->Evaluate(&npc, *game));
  world.SetCurrentMap(&map);
  EXPECT_TRUE(MakeCondition(45, 1, 1, 0, "base_cellar")->Evaluate(&npc, *game));
  // The world's id is "base"; a part of it does not match.
  EXPECT_FALSE(MakeCondition(46, 1, 1, 0, "bas")->Evaluate(&npc, *game));
  game->currentWorld = nullptr;
}

// While an answer is pending, a node is considered only if one of its conditions has kind 2. Other
// nodes wait until the answer is back at 0, so text that ignores the choice cannot push in front
// of the reply to it.
TEST_F(Dialogue, NodesWaitForAPendingAnswerUnlessTheyReadIt) {
  SNpcConversation conversation;
  auto plain = std::make_unique<SNpcDialogNode>();
  auto answered = std::make_unique<SNpcDialogNode>();
  // Put in the second slot with the first left empty, so the search for kind 2 must look past an
  // empty slot.
  answered->conditions[1] = MakeCondition(2, 1, 2);
  SNpcDialogNode* plainNode = plain.get();
  SNpcDialogNode* answeredNode = answered.get();
  conversation.nodes.Add(std::move(plain));
  conversation.nodes.Add(std::move(answered));

  EXPECT_EQ(conversation.FindNextNode(nullptr, &npc, *game), plainNode);
  // The search goes on behind the given node and does not wrap round, or it would find the plain
  // node again.
  EXPECT_EQ(conversation.FindNextNode(plainNode, &npc, *game), nullptr) << "kind 2 wants answer 2";
  SetAnswer(2);
  EXPECT_FALSE(plainNode->ConditionsPass(&npc, *game)) << "skipped right after a choice";
  EXPECT_EQ(conversation.FindNextNode(nullptr, &npc, *game), answeredNode);
  // Nothing fits answer 1: the plain node waits and the other one wants 2.
  SetAnswer(1);
  EXPECT_EQ(conversation.FindNextNode(nullptr, &npc, *game), nullptr);
  SetAnswer(0);
  EXPECT_TRUE(plainNode->ConditionsPass(&npc, *game)) << "shown again once the answer clears";
  SNpcDialogNode stranger;
  // For a node that the conversation does not contain, the search begins at the first node, just
  // as it does for null.
  EXPECT_EQ(conversation.FindNextNode(&stranger, &npc, *game), plainNode) << "a node not in the list";

  // Fails because kind 3 does not give 99 here. The same search from null found the plain node at
  // the start of this test, so the null now comes from the start condition.
  conversation.startCondition = MakeCondition(3, 1, 99);
  EXPECT_EQ(conversation.FindNextNode(nullptr, &npc, *game), nullptr) << "start condition fails";
  EXPECT_EQ(conversation.FindNextNode(plainNode, &npc, *game), nullptr);
}

// With the fame at -3, the answer that wants more than 0 is hidden and the one that wants less is
// shown. The return value counts the visible answers, but each keeps its own index, so a caller
// must look through all slots and not just the first two.
TEST_F(Dialogue, HiddenAnswersKeepTheirSlots) {
  SNpcDialogNode node;
  for (int i = 0; i < 3; ++i) node.answers[i] = std::make_unique<SNpcDialogAnswer>();
  node.answers[1]->condition = MakeCondition(8, 3, 0);  // fame above 0: hidden
  node.answers[2]->condition = MakeCondition(8, 5, 0);  // fame below 0: shown
  SNpcDialogAnswer* slots[SNpcDialogNode::kAnswers];
  // Filled with a valid address beforehand, so that the nulls checked below must have been written
  // by the call.
  for (SNpcDialogAnswer*& slot : slots) slot = &*node.answers[0];
  EXPECT_EQ(node.GetVisibleAnswers(slots, &npc, *game), 2);
  EXPECT_EQ(slots[0], node.answers[0].get());
  EXPECT_EQ(slots[1], nullptr);
  EXPECT_EQ(slots[2], node.answers[2].get());
  EXPECT_EQ(slots[3], nullptr);
}

// A topic is offered when its start condition passes and at least one of its nodes does. The
// player's level is 4, so conditions of kind 11 pass with the value 4 and fail with 9.
TEST_F(Dialogue, TopicsAndGreetingSkipWhatCannotBeShown) {
  npc.conversations = std::make_unique<SNpcConversations>(false);
  // Owns the conversations, while the NPC's lists hold bare addresses. Those stay valid when this
  // vector grows, because only the owning pointers move.
  std::vector<std::unique_ptr<SNpcConversation>> kept;
  // The title is free text for the checks. With a node requested, the conversation gets two: the
  // first carries the given condition, if any, and the second has none and can always stand in for
  // it.
  auto add = [&](std::vector<SNpcConversation*>& list, const char* title,
                 std::unique_ptr<SNpcCondition> start, std::unique_ptr<SNpcCondition> nodeCondition,
                 bool withNode) {
    kept.push_back(std::make_unique<SNpcConversation>());
    kept.back()->title = title;
    kept.back()->startCondition = std::move(start);
    if (withNode) {
      auto node = std::make_unique<SNpcDialogNode>();
      node->conditions[0] = std::move(nodeCondition);
      kept.back()->nodes.Add(std::move(node));
      kept.back()->nodes.Add(std::make_unique<SNpcDialogNode>());
    }
    list.push_back(kept.back().get());
  };
  auto& topics = npc.conversations->topics;
  auto& named = npc.conversations->named;
  add(topics, "closed", MakeCondition(11, 1, 9), nullptr, true);
  add(topics, "empty", nullptr, nullptr, false);  // a reference the world lacked
  add(topics, "second", nullptr, MakeCondition(11, 1, 9), true);
  add(topics, "first", nullptr, nullptr, true);
  add(named, "g-closed", MakeCondition(11, 1, 9), nullptr, true);
  add(named, "g-empty", nullptr, nullptr, false);
  add(named, "g-open", MakeCondition(11, 1, 4), MakeCondition(11, 1, 9), true);

  std::vector<SNpcType::Topic> list;
  npc.CollectTopics(list, *game);
  // The list keeps the order in which topics were added, so "second" comes before "first". The
  // indexes into kept follow the order of the add calls: 0 to 3 are topics and 4 to 6 are named
  // conversations.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(list[0].title, "second");
  EXPECT_EQ(list[0].node, kept[2]->nodes[1]) << "the first node that passes";
  EXPECT_STREQ(list[1].title, "first");
  EXPECT_EQ(list[1].node, kept[3]->nodes[0]);

  auto greeting = npc.FindGreeting(*game);
  ASSERT_TRUE(greeting.has_value());
  // Greetings come from the named conversations. The first is closed and the next has no nodes, so
  // the third is taken, with its second node because the first asks for level 9.
  EXPECT_EQ(greeting->first, kept[6].get());
  EXPECT_EQ(greeting->second, kept[6]->nodes[1]);
  SetAnswer(3);
  EXPECT_FALSE(npc.FindGreeting(*game).has_value()) << "no node shows while an answer is pending";
  // The NPC belongs to the fixture and outlives kept, so its lists are emptied before the
  // conversations are destroyed.
  topics.clear();
  named.clear();
}

// One topic whose start condition has the kind and key given.
Bytes ConversationWithKey(uint8_t kind, uint8_t key) {
  // Everything but the kind and the key is fixed, so whether a row below is fatal depends on these
  // two alone.
  return {
      '$', 0,   1,    0,                // chunk tag, pad, one topic
      '#', 0,   0,    0, 0,   0, 0, 0,  // tag, pad, reference 0
      'k', 0,   'T',  0,                // name, title
      1,   ' ', 0,    0,                // a start condition: tag, empty text, pad
      1,   0,   kind, 1, key,           // value 1, kind, op 1, key
      0,   0,   0,                      // no opening text, no nodes
      0,   0,                           // no named conversations
  };
}

// Keys are checked while the chunk is read, before any condition is evaluated. The rows sit at the
// limits: kind 25 takes keys up to 227, the last row of the amount table, kind 14 takes 1 to 5,
// and kind 15 takes 0 to 20. Kind 12 has no such check, so 200 loads.
TEST(ConversationKeys, KeysPastTheirTablesAreFatalWhenRead) {
  struct Row {
    uint8_t kind, key;
    bool fatal;
  } rows[] = {{25, 227, false}, {25, 228, true}, {25, 255, true}, {14, 0, true},  {14, 5, false},
              {14, 6, true},    {15, 0, false},  {15, 20, false}, {15, 21, true}, {12, 200, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "kind " << int(row.kind) << " key " << int(row.key));
    SNpcConversations world;
    // Wrapped in a lambda so that the fatal and the accepted rows go through exactly the same
    // call.
    auto read = [&] {
      ReadChunkFixture({ConversationWithKey(row.kind, row.key)},
                       [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
                         world.LoadFromWorld(file, cursor, archive, 133);
                       });
    };
    if (row.fatal) {
      EXPECT_FATAL_AT(read(), "Objects/SNpcConversation", 58);
    } else {
      read();
      ASSERT_EQ(world.topics.size(), 1u);
      // An accepted key must arrive unchanged, neither clamped nor reset, as with 200 for kind 12.
      EXPECT_EQ(world.topics[0]->startCondition->key, row.key);
    }
  }
}

}  // namespace
}  // namespace OrvaneTest
