// The sample's conversations and fighting monsters as a new game loads them: every NPC greets by the
// conditions of its nodes, answers hide by theirs, and the monsters of each attack kind know their
// spells.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Core/PdbRecord.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Game/SWorldList.h"
#include "Objects/SMonsterType.h"
#include "Objects/SNpcCondition.h"
#include "Objects/SNpcConversation.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcDialogAnswer.h"
#include "Objects/SNpcDialogNode.h"
#include "Objects/SNpcType.h"
#include "Objects/SSpells.h"
#include "common/ScriptAssembler.h"
#include "common/ScriptDisassembler.h"
#include "support/SampleGameTest.h"

namespace {

using SampleConversations = OrvaneTest::SampleGameTest;

// Gives the text of the node that the NPC would greet with in the game's present state, so a test
// can change the player and ask again. A missing NPC or greeting comes back as a readable string,
// which makes the comparison fail with a clear message instead of following a null pointer.
std::string Greeting(SGame& game, const char* npcName) {
  const SNpcType* npc = game.npcTypes.Find(npcName);
  if (npc == nullptr) return "no such NPC";
  auto greeting = npc->FindGreeting(game);
  return greeting ? greeting->second->text : "no greeting";
}

TEST_F(SampleConversations, EveryNpcGreetsAndOffersATopic) {
  // The order matters: StartGame comes before game() is used, and StartNewGame loads the worlds
  // whose records the test then looks up.
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  for (const SNpcType* npc : g.npcTypes.records) {
    EXPECT_TRUE(npc->FindGreeting(g).has_value()) << npc->name.name;
    std::vector<SNpcType::Topic> topics;
    npc->CollectTopics(topics, g);
    EXPECT_FALSE(topics.empty()) << npc->name.name;
  }
}

// A chosen answer is answered by a later node that reads its number: a reply placed before the node
// that offers the answer is never found, and the talk stops at the player's question. Every world of
// the sample is loaded by a new game; each answer of each of their conversations is followed to its
// reply.
TEST_F(SampleConversations, EveryAnswerOfEveryWorldHasItsReplyAfterIt) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  std::set<std::string> folders, loaded;
  for (const auto& folder :
       std::filesystem::directory_iterator(std::string(ORVANE_SOURCE_DIR) + "/sampledata/worlds"))
    if (folder.is_directory()) folders.insert(folder.path().filename().string());
  // The id is read as exactly four characters, so it needs no terminator; a folder matches only if
  // its name is those same four, such as "base".
  for (const auto& world : g.worldList.worlds) loaded.insert(std::string(world->id, 4));
  // Without this check, a world that failed to load would add no conversations, and its answers
  // would go untested unnoticed.
  EXPECT_EQ(loaded, folders) << "every sample world is loaded";

  std::vector<const SNpcConversation*> conversations;
  // Conversations sit in two places, the game's shared lists and an NPC's own, and both hold
  // topics and named ones. Only pointers are gathered, so the game must stay loaded while they are
  // used.
  auto gather = [&](const SNpcConversations& from) {
    for (const auto* list : {&from.topics, &from.named})
      for (const SNpcConversation* conversation : *list) conversations.push_back(conversation);
  };
  gather(g.npcConversations);
  for (const SNpcType* npc : g.npcTypes.records)
    if (npc->conversations != nullptr) gather(*npc->conversations);

  int answers = 0;
  for (const SNpcConversation* conversation : conversations) {
    // A conversation may have no name, and a null char pointer must not be streamed into the
    // failure message.
    const char* name = conversation->name.name != nullptr ? conversation->name.name : "";
    for (int i = 0; i < conversation->nodes.Size(); ++i) {
      for (int k = 0; k < SNpcDialogNode::kAnswers; ++k) {
        const SNpcDialogAnswer* answer = conversation->nodes[i]->answers[k].get();
        // Answer slots may be empty, also in front of a filled one, so an empty slot is skipped
        // and does not end the loop.
        if (answer == nullptr) continue;
        ++answers;
        // A later node whose every answer condition accepts the answer's number k + 1.
        bool replied = false;
        // The search starts after the offering node, as a reply at or before it does not count,
        // and stops at the first reply found.
        for (int j = i + 1; j < conversation->nodes.Size() && !replied; ++j) {
          // A node is a reply only if it has a condition on the answer and all such conditions
          // accept the number. For the second answer, k is 1 and Compare gets 2. A node without
          // such a condition leaves reads false, so it does not pass just because nothing rejected
          // it. Conditions of other kinds are ignored, since they hang on the state of the game
          // and not on the answer.
          bool reads = false, accepts = true;
          for (const auto& condition : conversation->nodes[j]->conditions) {
            if (condition == nullptr || condition->kind != SNpcCondition::kKindAnswer) continue;
            reads = true;
            accepts = accepts && condition->Compare(k + 1);
          }
          replied = reads && accepts;
        }
        EXPECT_TRUE(replied) << name << " node " << i + 1 << " answer " << k + 1 << " \"" << answer->text
                             << "\" has no reply after it";
      }
    }
  }
  // If no answers were gathered at all, the loops above would pass without checking anything.
  EXPECT_GT(answers, 0);
}

// One guard is asked repeatedly while a single fact changes at a time, so each new greeting is due
// to that fact. Gold is tried on both sides of its limit: with crime at 3, 300 is enough and 299
// is not. Comparing rfind(text, 0) with 0 tests that the greeting begins with the text.
TEST_F(SampleConversations, TheGuardWeighsCrimeAgainstGoldAndTheAnswer) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SPlayer& player = g.player;
  player.race = 2;
  player.crime = 0;
  EXPECT_EQ(Greeting(g, "base_npcguard"), "Keep the peace in the village and we will get along.");
  player.race = 1;
  EXPECT_EQ(Greeting(g, "base_npcguard").rfind("Your kind", 0), 0u);
  player.crime = 3;
  player.gold = 300;
  EXPECT_EQ(Greeting(g, "base_npcguard").rfind("You are wanted, but", 0), 0u);
  player.gold = 299;
  EXPECT_EQ(Greeting(g, "base_npcguard").rfind("You are wanted, and", 0), 0u);
  // Refusing to pay is answered by the node that reads the answer.
  g.engineManager->currentAnswer = 2;
  EXPECT_EQ(Greeting(g, "base_npcguard").rfind("So you will not pay", 0), 0u);
  // Answers count from 1, so 0 means that none is chosen. The value is state of the engine manager
  // that later greetings would read.
  g.engineManager->currentAnswer = 0;
}

TEST_F(SampleConversations, AnAnswerHidesWhileItsConditionFails) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  const SNpcType* merchant = g.npcTypes.Find("base_npcmerchant");
  ASSERT_NE(merchant, nullptr);
  auto greeting = merchant->FindGreeting(g);
  ASSERT_TRUE(greeting.has_value());
  // The node is looked up once and asked at both amounts of gold, so only its answers' conditions
  // can change the outcome.
  const SNpcDialogNode& node = *greeting->second;
  for (auto [gold, shown] : {std::pair{99, 1}, {100, 2}}) {
    g.player.gold = gold;
    SNpcDialogAnswer* slots[SNpcDialogNode::kAnswers] = {};
    // The result is the number of visible answers, while the slots keep their places: with 99 gold
    // the count is 1, slot 0 is null and the remaining answer is still in slot 1. A caller must
    // therefore test each slot and not read just the first ones.
    EXPECT_EQ(node.GetVisibleAnswers(slots, merchant, g), shown) << gold;
    EXPECT_EQ(slots[0] != nullptr, shown == 2) << gold;
    ASSERT_NE(slots[1], nullptr);
    EXPECT_STREQ(slots[1]->text, "Only looking.");
  }
}

TEST_F(SampleConversations, NodeScriptsAreTheirSourcesAssembledInPlace) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  const SNpcConversation* cellar = nullptr;
  for (const SNpcConversation* topic : g.npcConversations.topics)
    if (topic->name.Equals("base_topiccellar")) cellar = topic;
  ASSERT_NE(cellar, nullptr);
  const SNpcDialogNode& node = *cellar->nodes[0];
  ASSERT_GT(node.scriptLength, 0);
  // Where the block sits in the kept world record.
  const PdbRecord* holder = nullptr;
  // The node's script is a pointer into the bytes of a kept record, not a copy, so that record has
  // to live as long as the node. The holder is the record whose data encloses the whole block,
  // from its first byte to its last.
  for (const PdbRecord* record : g.npcConversations.keptRecords)
    if (node.script >= record->data.get() &&
        node.script + node.scriptLength <= record->data.get() + record->size)
      holder = record;
  ASSERT_NE(holder, nullptr);
  // Assembler and disassembler are both told where the block starts within its record, so the
  // comparison is made for that place and not for a block at 0.
  const uint32_t offset = uint32_t(node.script - holder->data.get());
  const std::vector<uint8_t> expected = OrvaneTools::ScriptAssembler::Assemble(
      "player.addquest(\"base_quest_cellar\");\nsetglobal(\"base_welcomed\", 1);\n", offset);
  EXPECT_EQ(std::vector<uint8_t>(node.script, node.script + node.scriptLength), expected);
  // Reading the block back checks the other direction: it must decode without damage, and the two
  // calls must come in source order. Other tokens are left out of the list.
  const auto listing = OrvaneTools::ScriptDisassembler::Read(node.script, node.scriptLength, offset);
  EXPECT_TRUE(listing.damage.empty()) << listing.damage;
  std::vector<std::string> calls;
  for (const auto& token : listing.tokens) {
    const std::string meaning = OrvaneTools::ScriptDisassembler::Meaning(token.code);
    if (meaning == "addquest" || meaning == "setglobal") calls.push_back(meaning);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"addquest", "setglobal"}));
}

TEST_F(SampleConversations, TheFightingMonstersOfEachKind) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  const SSpell* firebolt = g.spells.Find("base_spellfirebolt");
  ASSERT_NE(firebolt, nullptr);
  struct Row {
    const char* name;
    uint8_t attackKind;
    uint8_t category;
    bool knowsFirebolt;
    // True for a type that names an NPC; of these rows, only the hermit does.
    bool waitsToTalk;
  };
  const Row rows[] = {
      {"base_rockthrower", 2, 1, false, false}, {"base_firemage", 3, 1, true, false},
      {"base_shaman", 4, 1, true, false},       {"base_hermit", 1, 1, false, true},
      {"base_skeleton", 1, 3, false, false},
  };
  for (const Row& row : rows) {
    const SMonsterType* type = g.monsterTypes.FindType(row.name);
    ASSERT_NE(type, nullptr) << row.name;
    EXPECT_EQ(type->attackKind, row.attackKind) << row.name;
    EXPECT_EQ(type->category, row.category) << row.name;
    EXPECT_EQ(type->KnowsSpell(*firebolt), row.knowsFirebolt) << row.name;
    EXPECT_EQ(type->npcName != nullptr, row.waitsToTalk) << row.name;
  }
  // The lookup needs no null check here, because the loop has already asserted that this type
  // exists.
  EXPECT_NE(g.monsterTypes.FindType("base_rockthrower")->appearance->missileAnimation, nullptr);
}

}  // namespace
