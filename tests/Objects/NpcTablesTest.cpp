// NPC types, faces and the conversation records: their world chunks (hand-laid and through the
// writer on both sides of every gate), references to the world's conversations, the lookup by name,
// the price factor, the attitude and the restocking of shops.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SExplorationHost.h"
#include "Game/SMapEntry.h"
#include "Objects/SFaces.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcTypes.h"
#include "Script/SScriptGlobals.h"
#include "States/SStateGame.h"
#include "TablesGame.h"
#include "common/CreatureChunks.h"
#include "common/WorldRecordWriter.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace OrvaneTest {
namespace {

using OrvaneTools::WorldRecordWriter;

// One world of that version with the chunks given, read back through the readers.
struct WrittenWorld {
  // Building the object does the whole write: the chunks go into the writer, the start records are
  // taken down, and the finished database is opened. The tables a chunk writer was made from are
  // needed only until this returns, which is why a test may empty its written table right
  // afterwards.
  WrittenWorld(int version,
               const std::vector<std::pair<WorldChunk, WorldRecordWriter::ChunkWriter>>& chunks) {
    WorldRecordWriter::Header header;
    header.version = static_cast<uint8_t>(version);
    header.worldId = "test";
    WorldRecordWriter writer(header);
    for (const auto& [chunk, write] : chunks) writer.SetChunk(chunk, write);
    starts = writer.ChunkStarts();
    world = std::make_unique<OpenedWorld>(writer.Database("OrvaneTest"));
  }
  // The return value is how far the reader moved the cursor, that is the number of records the
  // chunk took. The version is passed again because the reader picks its gates from this argument,
  // so it must be the version the world was built with.
  template <class Table>
  uint32_t Read(Table& table, WorldChunk chunk, int version) {
    // A chunk that was not given to the constructor makes at() throw instead of reading from a
    // wrong record.
    uint32_t cursor = starts.at(chunk);
    SArchive archive(nullptr);
    table.LoadFromWorld(world->file(), cursor, archive, version);
    return cursor - starts.at(chunk);
  }
  std::map<WorldChunk, uint16_t> starts;
  std::unique_ptr<OpenedWorld> world;
};

// The world's conversations: one topic "w" whose node has a hidden-answer condition.
const Bytes kWorldConversations = {
    '$', 0,   1,   0,              // chunk tag, pad, one topic
    '#', 0,   0,   0, 0, 0, 0, 0,  // tag, pad, reference 0
    'w', 0,   'T', 0,              // name, title
    0,   0,                        // no start condition, no opening text
    1,   0,                        // one node
    '"', 0,   0,   0, 0, 0,        // tag, five conditions absent
    'h', 0,                        // text
    1,   '!', 1,                   // an answer with a condition
    ' ', 0,   0,   2, 0,           // tag, empty text, pad, value 2
    2,   1,   0,                   // kind 2 (current answer), op 1 (equal), key
    'y', 0,                        // the answer's text
    0,   0,   0,                   // answers 2 to 4 absent
    2,   0,   9,   9,              // a script of two bytes
    0,   0,                        // no named conversations
};

// Reads one record laid out by hand, then reads it again with one tag damaged per pass, so both
// the field order and the tag checks are pinned without the writer's help.
TEST(ConversationChunk, HandLaidRecordReadsWholeAndMarksTheWorlds) {
  SNpcConversations world;
  // The fixture's records are numbered from 4000 and the cursor ends on the next unread one, so
  // 4001 means the whole collection was taken from a single record.
  EXPECT_EQ(ReadChunkFixture({kWorldConversations},
                             [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
                               world.LoadFromWorld(file, cursor, archive, 133);
                               EXPECT_FALSE(archive.IsFullRead());
                             }),
            4001u);
  ASSERT_EQ(world.topics.size(), 1u);
  const SNpcConversation& topic = *world.topics[0];
  // The record stores reference 0. Loading as a world's table turns it into 1, the mark by which
  // an NPC's entry later points at a conversation of the world instead of carrying its own.
  EXPECT_EQ(topic.reference, 1);
  EXPECT_STREQ(topic.title, "T");
  ASSERT_EQ(topic.nodes.Size(), 1);
  const SNpcDialogNode& node = *topic.nodes[0];
  EXPECT_STREQ(node.text, "h");
  // The count is the highest used slot plus one, not the number of filled slots; with five absent
  // conditions it is 0. The round trip below fills only slot 2 and gets 3.
  EXPECT_EQ(node.GetConditionCount(), 0);
  EXPECT_EQ(node.GetAnswerCount(), 1);
  ASSERT_NE(node.answers[0]->condition, nullptr);
  EXPECT_EQ(node.answers[0]->condition->value, 2);
  EXPECT_EQ(node.answers[0]->condition->kind, 2);
  EXPECT_STREQ(node.answers[0]->text, "y");
  EXPECT_EQ(node.scriptLength, 2);
  EXPECT_EQ(node.script[1], 9);
  // The collection's, conversation's, node's, answer's and condition's tags.
  for (size_t at : {size_t(0), size_t(4), size_t(20), size_t(29), size_t(31)}) {
    SCOPED_TRACE(at);
    Bytes broken = kWorldConversations;
    // Flipping one bit changes the tag and leaves the length and the other bytes alone, so the
    // failure can come only from the tag check. Offset 4, for instance, is the '#' right after the
    // four bytes of the collection's head.
    broken[at] ^= 0x40;
    SNpcConversations other;
    EXPECT_FATAL_AT(ReadChunkFixture({broken},
                                     [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
                                       other.LoadFromWorld(file, cursor, archive, 133);
                                     }),
                    "Core/SArchive", 140);
  }
}

// Starts each test with topic "w" in the game's conversation table, because the NPC records below
// refer to it by name.
class NpcTables : public TablesGame {
 protected:
  void SetUp() override {
    TablesGame::SetUp();
    // Both tables get the game before anything is loaded: the NPC table has to reach the world's
    // conversations through it while it reads.
    game->npcConversations.SetGame(game.get());
    game->npcTypes.SetGame(game.get());
    ReadChunkFixture({kWorldConversations}, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
      game->npcConversations.LoadFromWorld(file, cursor, archive, 133);
    });
  }
};

const Bytes kNpcCount = {'+', 0, 1, 0};  // chunk tag, pad, one NPC type
// A further world's topic "off", without nodes.
const Bytes kOffTopic = {
    '$', 0,   1,   0,              // chunk tag, pad, one topic
    '#', 0,   0,   0, 0, 0, 0, 0,  // tag, pad, reference 0
    'o', 'f', 'f', 0,              // name
    0,   0,   0,   0,              // title, no start condition, opening text, pad
    0,   0,   0,   0,              // no nodes, no named conversations
};

// Loads the same NPC twice, first while topic "off" is unknown and then after a second
// conversation chunk has added it. After that, single bytes of the record are changed to probe the
// limits of shop level, race and trained skill.
TEST_F(NpcTables, NpcRecordsReadEveryFieldAndShareTheWorldsConversations) {
  // Both topics are references to conversations of the world table; the named list has one own.
  const Bytes npc = {
      '*', 'n', 0,    'N', 0,   0,  0,  // tag, name, display name, textA, portrait
      'i', 0,   0,    'g', 0,           // interior, textB, price global
      7,   0,   0,    0,                // valueA
      1,   0,   0x81, 0,                // shop level, pad, shop categories
      2,   12,  14,   40,  10,  65,     // race, price factor, skill, limit, enchant level, services
      200, 0,                           // card purse
      1,   0,   1,    0,                // name pairs present, pad, one pair
      ')', 's', 0,    'f', 0,           // tag, second, first
      1,   '$', 0,    2,   0,           // conversations present, tag, pad, two topics
      '#', 0,                           // tag, pad
      1,   0,   0,    0,   'w', 0,      // reference 1, name "w"
      '#', 0,   1,    0,   0,   0,      // tag, pad, reference 1
      'o', 'f', 'f',  0,                // name "off"
      1,   0,                           // one named conversation
      '#', 0,   0,    0,   0,   0,      // tag, pad, reference 0
      'm', 0,   0,    0,   0,   0,      // name, title, no start condition, opening text, pad
      0,   0,                           // no nodes
      3,   2,                           // byteA, byteB
  };
  // Before a world brings the second, the NPC would never speak it: it is refused.
  EXPECT_FATAL_DETAIL(
      ReadChunkFixture({kNpcCount, npc},
                       [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
                         game->npcTypes.LoadFromWorld(file, cursor, archive, 133);
                       }),
      FatalHead("Objects/SNpcTypes", 123),
      "NPC \"n\" in OrvaneTest record 4001 names the topic \"off\", which is no conversation of its "
      "world or of one opened before it: it would never be spoken");
  // A refused NPC does not stay in the table half read, so the second attempt below starts with no
  // leftover of the first.
  EXPECT_EQ(game->npcTypes.records.Size(), 0);
  // Loading a second chunk into the same table adds to it: "w" stays at index 0 and "off" becomes
  // index 1, which the pointer comparisons below rely on.
  ReadChunkFixture({kOffTopic}, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
    game->npcConversations.LoadFromWorld(file, cursor, archive, 133);
  });
  // Two records are consumed here, the count in 4000 and the NPC in 4001, so the cursor ends at
  // 4002. This is also why the messages name record 4001.
  EXPECT_EQ(ReadChunkFixture({kNpcCount, npc},
                             [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
                               game->npcTypes.LoadFromWorld(file, cursor, archive, 133);
                             }),
            4002u);
  SNpcType* read = game->npcTypes.Find("n");
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->interiorName, "i");
  EXPECT_STREQ(read->priceGlobal, "g");
  EXPECT_EQ(read->valueA, 7u);
  EXPECT_EQ(read->shopLevel, 1);
  // The record holds the low byte first: 0x81, 0 reads as 0x0081.
  EXPECT_EQ(read->shopCategories, 0x81);
  EXPECT_EQ(read->race, 2);
  EXPECT_EQ(read->priceFactor, 12);
  EXPECT_EQ(read->trainedSkill, 14);
  EXPECT_EQ(read->trainingLimit, 40);
  EXPECT_EQ(read->services, 65);
  EXPECT_EQ(read->cardPurse, 200);
  ASSERT_EQ(read->namePairs.size(), 1u);
  // A pair is stored with its second name in front, so the 'f' that comes later in the record has
  // to end up in first.
  EXPECT_STREQ(read->namePairs[0].first, "f");
  EXPECT_EQ(read->byteA, 3);
  EXPECT_EQ(read->byteB, 2);
  ASSERT_NE(read->conversations, nullptr);
  ASSERT_EQ(read->conversations->topics.size(), 2u);
  // Pointer equality is the point: a reference 1 entry resolves to the world's own object, not to
  // a copy with the same name.
  EXPECT_EQ(read->conversations->topics[0], game->npcConversations.topics[0]) << "shared with the world";
  EXPECT_EQ(read->conversations->topics[1], game->npcConversations.topics[1]) << "shared with the world";
  ASSERT_EQ(read->conversations->named.size(), 1u);
  // An NPC's own conversation keeps the 0 from its record. Only loading as a world's table sets
  // the mark, and the mark decides whether the collection may delete the conversation.
  EXPECT_EQ(read->conversations->named[0]->reference, 0);
  EXPECT_EQ(game->npcTypes.keptRecords.Size(), 1);
  // The NPC's collection lets go of the shared conversation only.
  read->conversations->Clear();
  // The node is still there after the NPC's collection was cleared, so clearing neither deleted
  // nor emptied a conversation that the world's table holds.
  EXPECT_EQ(game->npcConversations.topics[0]->nodes.Size(), 1);

  Bytes tooHigh = npc;
  // Byte 16 is the shop level: 7 bytes up to the portrait, 5 up to the end of the price global and
  // 4 of valueA come before it. The offsets below are counted the same way, so a change to the
  // length of a string in npc moves them all.
  tooHigh[16] = 7;
  SNpcTypes other;
  EXPECT_FATAL_DETAIL(ReadChunkFixture({kNpcCount, tooHigh},
                                       [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
                                         other.LoadFromWorld(file, cursor, archive, 133);
                                       }),
                      FatalHead("Objects/SNpcTypes", 118),
                      "NPC \"n\" in OrvaneTest record 4001 has shop level 7; levels go up to 6");
  // The highest level still accepted, one below the value refused above.
  tooHigh[16] = 6;
  SNpcTypes six;
  ReadChunkFixture({kNpcCount, tooHigh}, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
    six.LoadFromWorld(file, cursor, archive, 133);
  });
  EXPECT_EQ(six.records.Size(), 1);

  // The race is a row of the race table.
  Bytes stranger = npc;
  // Byte 20 is the race, and 6 is the first value past the last row.
  stranger[20] = 6;
  SNpcTypes race6;
  EXPECT_FATAL_DETAIL(ReadChunkFixture({kNpcCount, stranger},
                                       [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
                                         race6.LoadFromWorld(file, cursor, archive, 133);
                                       }),
                      FatalHead("Objects/SNpcTypes", 122),
                      "NPC \"n\" in OrvaneTest record 4001 has race 6; races go from 0 to 5");

  // A trainer teaches one of the twenty skills; the skill byte of someone who trains nobody is unused.
  Bytes trainer = npc;
  // Byte 25 holds the services. Setting it to kTrains is what makes the skill in byte 22 count.
  trainer[25] = SNpcType::kTrains;
  // Just below the range, just above it, and the largest value a byte can hold.
  for (uint8_t skill : {0, 21, 255}) {
    trainer[22] = skill;
    SNpcTypes bad;
    EXPECT_FATAL_DETAIL(ReadChunkFixture({kNpcCount, trainer},
                                         [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
                                           bad.LoadFromWorld(file, cursor, archive, 133);
                                         }),
                        FatalHead("Objects/SNpcTypes", 121),
                        "NPC \"n\" in OrvaneTest record 4001 trains skill " + std::to_string(skill) +
                            "; skills go from 1 to 20");
  }
  // Both ends of the range have to load, so the check is pinned from either side.
  for (uint8_t skill : {1, 20}) {
    trainer[22] = skill;
    SNpcTypes good;
    ReadChunkFixture({kNpcCount, trainer}, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
      good.LoadFromWorld(file, cursor, archive, 133);
    });
    EXPECT_EQ(good.records.Size(), 1);
  }
  Bytes talker = npc;
  // Skill 0 was refused above for a trainer. With the services left at 65 the same value loads, so
  // the range check depends on the services and not on the skill alone.
  talker[22] = 0;
  SNpcTypes quiet;
  ReadChunkFixture({kNpcCount, talker}, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
    quiet.LoadFromWorld(file, cursor, archive, 133);
  });
  EXPECT_EQ(quiet.records.Size(), 1);
}

// The versions come in neighbours around each gate, such as 68 and 69 for the shop level. A field
// written below its gate is dropped and reads back as its default. At version 68 the interior,
// textB, byteA and byteB survive, while the shop level is 0, the price global is null and the card
// purse is 10.
TEST_F(NpcTables, NpcTypesRoundTripOnBothSidesOfEveryGate) {
  for (int version : {48, 49, 55, 56, 57, 66, 67, 68, 69, 80, 81, 103, 104, 133}) {
    SNpcTypes written;
    auto npc = std::make_unique<SNpcType>();
    npc->name.SetName("base_smith");
    npc->displayName = "Smith";
    npc->portraitName = "bres_head01";
    npc->interiorName = "base_shop";
    npc->textB = "B";
    npc->priceGlobal = "base_smithprice";
    // Four different bytes, so a swapped byte order would show in the value read back.
    npc->valueA = 0x01020304;
    npc->shopLevel = 2;
    npc->shopCategories = 0x0103;
    npc->priceFactor = 12;
    npc->cardPurse = 300;
    npc->services = 9;
    npc->byteA = 5;
    npc->byteB = 6;
    npc->hasNamePairs = true;
    npc->namePairs.push_back({"first", "second"});
    npc->conversations = std::make_unique<SNpcConversations>(false);
    auto own = std::make_unique<SNpcConversation>();
    own->name.SetName("base_smithtalk");
    own->title = "Work";
    own->nodes.Add(std::make_unique<SNpcDialogNode>());
    own->nodes[0]->text = "Hot iron.";
    // The list takes a plain pointer while own keeps the conversation alive. own is declared after
    // written and so dies first in each pass; the list must be emptied before that, or written
    // would be destroyed holding a dangling pointer.
    npc->conversations->named.push_back(own.get());
    written.records.Add(std::move(npc));
    WrittenWorld world(version, {{WorldChunk::kNpcTypes, OrvaneTools::NpcTypeChunk(written)}});
    SNpcTypes read;
    read.SetGame(game.get());
    // One record for the count and one for the single NPC.
    EXPECT_EQ(world.Read(read, WorldChunk::kNpcTypes, version), 2u);
    ASSERT_EQ(read.records.Size(), 1);
    const SNpcType& back = *read.records[0];
    EXPECT_STREQ(back.interiorName, version >= 49 ? "base_shop" : nullptr) << version;
    EXPECT_STREQ(back.textB, version >= 56 ? "B" : nullptr) << version;
    EXPECT_STREQ(back.priceGlobal, version >= 81 ? "base_smithprice" : nullptr) << version;
    EXPECT_EQ(back.valueA, 0x01020304u);
    EXPECT_EQ(back.shopLevel, version >= 69 ? 2 : 0) << version;
    EXPECT_EQ(back.shopCategories, 0x0103);
    EXPECT_EQ(back.cardPurse, version >= 104 ? 300 : 10) << version;
    EXPECT_EQ(back.byteA, version >= 57 ? 5 : 1) << version;
    EXPECT_EQ(back.byteB, version >= 67 ? 6 : 1) << version;
    EXPECT_STREQ(back.namePairs.at(0).second, "second");
    ASSERT_EQ(back.conversations->named.size(), 1u);
    EXPECT_STREQ(back.conversations->named[0]->title, version >= 38 ? "Work" : nullptr);
    EXPECT_STREQ(back.conversations->named[0]->nodes[0]->text, "Hot iron.");
    // The written table's collection does not own the conversation made here.
    written.records[0]->conversations->named.clear();
  }
}

// Crosses the gates of the start condition (37), the title (38) and the opening text (60). Version
// 37, for example, brings back the start condition but neither title nor opening text.
TEST_F(NpcTables, ConversationsRoundTripOnBothSidesOfEveryGate) {
  for (int version : {36, 37, 38, 59, 60, 133}) {
    SNpcConversations written;
    auto topic = std::make_unique<SNpcConversation>();
    topic->name.SetName("base_rumours");
    topic->title = "Rumours";
    topic->openingText = "Listen.";
    topic->startCondition = std::make_unique<SNpcCondition>();
    topic->startCondition->kind = 8;
    topic->startCondition->op = 5;
    // A negative value shows that the field is read back with its sign.
    topic->startCondition->value = -1;
    topic->startCondition->text = "x";
    topic->nodes.Add(std::make_unique<SNpcDialogNode>());
    // Slots 0 and 1 stay empty on purpose: gaps must survive the trip, and the counts read back
    // are 3 for conditions and 2 for answers because they reach up to the last used slot.
    topic->nodes[0]->conditions[2] = std::make_unique<SNpcCondition>();
    topic->nodes[0]->answers[1] = std::make_unique<SNpcDialogAnswer>();
    topic->nodes[0]->answers[1]->text = "Bye";
    written.named.push_back(topic.get());
    WrittenWorld world(version, {{WorldChunk::kConversations, OrvaneTools::ConversationChunk(written)}});
    // topic still owns the conversation, so the borrowed pointer is taken out as soon as the world
    // has been written.
    written.named.clear();
    SNpcConversations read;
    // A conversation collection fits into one record here, unlike the NPC types with their
    // separate count record.
    EXPECT_EQ(world.Read(read, WorldChunk::kConversations, version), 1u);
    ASSERT_EQ(read.named.size(), 1u);
    const SNpcConversation& back = *read.named[0];
    EXPECT_EQ(back.reference, 1);
    EXPECT_STREQ(back.title, version >= 38 ? "Rumours" : nullptr) << version;
    EXPECT_STREQ(back.openingText, version >= 60 ? "Listen." : nullptr) << version;
    ASSERT_EQ(back.startCondition != nullptr, version >= 37) << version;
    if (back.startCondition) {
      EXPECT_EQ(back.startCondition->value, -1);
    }
    EXPECT_EQ(back.nodes[0]->GetConditionCount(), 3);
    EXPECT_EQ(back.nodes[0]->GetAnswerCount(), 2);
    EXPECT_STREQ(back.nodes[0]->answers[1]->text, "Bye");
  }
}

// Find looks under the current world's four-letter prefix first and under "bres" second, the
// latter only when a world of that id is in the world list.
TEST_F(NpcTables, FindMovesTheNameToTheCurrentWorldThenToBres) {
  SNpcConversations& table = game->npcConversations;
  // Removes the topic loaded by SetUp, so the names found below can only come from the three
  // entries made here.
  table.Clear();
  std::vector<std::unique_ptr<SNpcConversation>> kept;
  for (const char* name : {"base_greet", "bres_help", "base_x"}) {
    kept.push_back(std::make_unique<SNpcConversation>());
    kept.back()->name.SetName(name);
    table.named.push_back(kept.back().get());
  }
  SDungeonWorld world;
  std::memcpy(world.id, "base", 4);
  // The game borrows a local object here; the pointer has to be reset before the test ends, as
  // happens at the bottom.
  game->currentWorld = &world;
  EXPECT_EQ(table.Find("base_greet"), kept[0].get());
  // The prefix is swapped, not just tried as it stands: "isle_greet" is found as "base_greet".
  EXPECT_EQ(table.Find("isle_greet"), kept[0].get());
  EXPECT_EQ(table.Find("isle_help"), nullptr) << "no world bres loaded, no second step";
  game->worldList.worlds.push_back(std::make_unique<SDungeonWorld>());
  std::memcpy(game->worldList.worlds.back()->id, "bres", 4);
  // "isle_help" becomes "base_help", which does not exist, and then "bres_help", which does.
  EXPECT_EQ(table.Find("isle_help"), kept[1].get()) << "then with the prefix of bres";
  EXPECT_EQ(table.Find("x"), kept[2].get()) << "short names get the prefix in front";
  EXPECT_EQ(table.Find("isle_none"), nullptr);
  EXPECT_EQ(table.Find(nullptr), nullptr);
  // Undoes the borrowing before the locals die: the game outlives this function, and world and the
  // conversations in kept do not.
  game->currentWorld = nullptr;
  game->worldList.worlds.pop_back();
  table.named.clear();
}

// The NPC's own factor of 12 is the fallback whenever the global is not named, not known, or has
// no positive number.
TEST_F(NpcTables, PriceFactorFromAPositiveGlobal) {
  SNpcType npc;
  npc.priceFactor = 12;
  EXPECT_EQ(npc.GetPriceFactor(*game), 12);
  npc.priceGlobal = "base_price";
  EXPECT_EQ(npc.GetPriceFactor(*game), 12) << "an unknown global";
  auto global = std::make_unique<SScriptGlobal>();
  global->name.SetName("base_price");
  // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
  // reference stays valid and can change the global inside the table.
  SScriptGlobal& value = *global;
  game->scriptGlobals.records.Add(std::move(global));
  struct Case {
    const char* text;
    int32_t number;
    int32_t expected;
  };
  // A null text selects the number. The text "20" counts as 20, while "cheap" yields no positive
  // number and falls back to 12.
  for (const Case& c : {Case{nullptr, 15, 15}, Case{nullptr, 0, 12}, Case{nullptr, -3, 12}, Case{"20", 0, 20},
                        Case{"cheap", 0, 12}}) {
    if (c.text != nullptr)
      value.value.SetText(c.text);
    else
      value.value.SetInt(c.number);
    EXPECT_EQ(npc.GetPriceFactor(*game), c.expected) << (c.text ? c.text : std::to_string(c.number));
  }
  EXPECT_FALSE(value.value.IsText()) << "a text global turns into its number for good";
}

// Each row fixes one outcome of the rules. Fame 60 wins in spite of crime 10, while fame 10 with
// the same crime is refused even with a higher personality. Personality 9 against 10 brackets a
// limit. The rows with race 2 on both sides differ between day and night, whereas race 1 on both
// sides is willing at night.
TEST_F(NpcTables, AttitudeTruthTable) {
  struct Case {
    int16_t fame;
    uint32_t crime;
    uint16_t personality;
    int32_t playerRace;
    uint8_t npcRace;
    bool night;
    uint8_t willing;
  };
  const Case cases[] = {
      {60, 10, 5, 2, 2, false, 1},  {50, 0, 5, 1, 2, true, 1},   {10, 0, 40, 1, 2, true, 1},
      {10, 10, 20, 2, 2, false, 0}, {-1, 0, 20, 2, 2, false, 0}, {0, 0, 30, 2, 2, true, 0},
      {0, 0, 30, 1, 1, true, 1},    {0, 0, 30, 2, 2, false, 1},  {0, 0, 30, 1, 2, false, 0},
      {0, 0, 30, 2, 1, false, 0},   {0, 0, 9, 2, 2, false, 0},   {0, 0, 10, 2, 2, false, 1},
  };
  // The attitude depends on the time of day, which is kept in the game state, so one has to exist
  // before ComputeAttitude runs.
  game->stateGame = std::make_unique<SStateGame>();
  for (const Case& c : cases) {
    game->player.fame = c.fame;
    game->player.crime = c.crime;
    game->player.attributes[5] = c.personality;
    game->player.race = c.playerRace;
    // Neighbouring minutes on both sides of the limit: 22:00 is minute 1320 and counts as night,
    // 21:59 is minute 1319 and still counts as day.
    game->stateGame->gameMinutes = c.night ? 22 * 60 : 21 * 60 + 59;
    SNpcType npc;
    npc.race = c.npcRace;
    // 7 is neither of the two results, so a path that forgets to set willing would be noticed.
    npc.willing = 7;
    npc.ComputeAttitude(*game);
    EXPECT_EQ(npc.willing, c.willing) << c.fame << " " << c.crime << " " << c.personality << " " << c.night;
  }
  game->stateGame.reset();
}

}  // namespace
}  // namespace OrvaneTest

namespace OrvaneTest {
namespace {

// A shop of class-1 items: types 0 and 1 at level 1 (type 0 weighted twice), type 2 at level 2 and
// type 3 at level 6, on a map whose pile 4 the shop entry names.
class ShopRestock : public TablesGame {
 protected:
  void SetUp() override {
    TablesGame::SetUp();
    for (int i = 0; i < 4; ++i) {
      auto type = std::make_unique<SItemType>();
      names.push_back("base_ware" + std::to_string(i));
      type->name.SetName(names.back().c_str());
      type->itemClass = 1;
      game->itemTypes.types.Add(std::move(type));
    }
    // A shop sells a class when the class's bit is in its categories. Class 1 gets the bit for a
    // complete stock here; the test of random draws replaces it.
    game->itemTypes.classShopBits[1] = 0x80;
    game->itemTypes.classShopBits[2] = 0x02;
    game->itemTypes.classShopWeights[1] = 6;
    // The first index is the level, the second the class. Type 0 is listed twice, which doubles
    // its share in a draw and lets it appear once or twice in a complete stock.
    game->itemTypes.randomByLevelAndClass[1][1] = {0, 0, 1};
    game->itemTypes.randomByLevelAndClass[2][1] = {2};
    game->itemTypes.randomByLevelAndClass[4][1] = {1};
    game->itemTypes.randomByLevelAndClass[5][1] = {2};
    game->itemTypes.randomByLevelAndClass[6][1] = {3};
    auto pile = std::make_unique<SItemList>();
    pile->id = 4;
    // Old stock of a type that neither level 1 nor level 2 offers, so its disappearance shows that
    // the pile was emptied before it was filled.
    pile->AddItems(game->itemTypes.types[3], 2);
    map.itemPiles.push_back(std::move(pile));
    entry.pileId = 4;
    entry.flags = 0;
  }

  SItemList& Pile() { return *map.FindItemPileById(4); }
  int Count(int type) { return Pile().CountType(game->itemTypes.types[type]); }

  std::vector<std::string> names;
  SDungeonMap map;
  SMapEntry entry;
  SNpcType npc;
};

// The same pile and entry go through several restocks. The stocked flag in the entry blocks a
// repeat, so each new round begins by clearing it.
TEST_F(ShopRestock, CompleteStockOnceADay) {
  npc.shopLevel = 1;
  npc.shopCategories = 0x80;  // the potion class's bit: a complete stock
  npc.RestockShop(*game, map, entry);
  EXPECT_EQ(Count(3), 0) << "the old stock goes";
  EXPECT_GE(Count(0), 1);
  EXPECT_LE(Count(0), 2);
  EXPECT_EQ(Count(1), 1);
  EXPECT_EQ(Count(2), 1) << "the next level joins";
  EXPECT_TRUE(entry.flags & SNpcType::kEntryStocked);
  // Emptied by hand so that a second restock would be visible; the pile staying empty proves that
  // the flag stopped it.
  Pile().DeleteEntries();
  npc.RestockShop(*game, map, entry);
  EXPECT_EQ(Pile().Count(), 0) << "stocked once a day";

  entry.flags = 0;
  npc.shopLevel = 6;
  npc.RestockShop(*game, map, entry);
  EXPECT_EQ(Pile().Count(), 1) << "level 6 has no next level";
  EXPECT_EQ(Count(3), 1);

  entry.flags = 0;
  // The pile still holds the one item from level 6, so a count of 0 afterwards comes from emptying
  // and not from a pile that was empty anyway.
  npc.shopLevel = 0;
  npc.RestockShop(*game, map, entry);
  EXPECT_EQ(Pile().Count(), 0) << "no stock at level 0, but the pile is emptied";
}

TEST_F(ShopRestock, RandomStockDrawsByTheClassWeight) {
  // With this bit the class is stocked by random draws instead of completely, and the amount
  // follows from the class weight of 6.
  game->itemTypes.classShopBits[1] = 0x01;
  npc.shopCategories = 0x01;
  struct Case {
    uint8_t level;
    int least;
    int most;
    int type;  // the next level's type, or -1
  };
  // w = 6: level 5 draws Random (6) + 7; level 4 Random (2) + 3 and from level 5 4 + Random (4) + 1.
  for (const Case& c : {Case{5, 7, 12, -1}, Case{6, 3, 4, -1}, Case{4, 8, 12, 2}}) {
    // Without this the flag set by the previous case would leave its stock in place and the counts
    // would belong to the wrong level.
    entry.flags = 0;
    npc.shopLevel = c.level;
    npc.RestockShop(*game, map, entry);
    EXPECT_GE(Pile().Count(), c.least) << int(c.level);
    EXPECT_LE(Pile().Count(), c.most) << int(c.level);
    if (c.type >= 0) {
      // Type 2 is found only in the level 5 table, so its count isolates the extra draws: 5 to 8
      // of them. Together with the 3 to 4 of level 4 itself they give the total of 8 to 12.
      EXPECT_GE(Count(c.type), 5) << int(c.level);
      EXPECT_LE(Count(c.type), 8) << int(c.level);
    }
  }
  entry.flags = 0;
  npc.shopCategories = 0x02;  // only class 2, whose tables are empty
  npc.RestockShop(*game, map, entry);
  // The last case left at least 8 items, so the old stock goes even when no class supplies
  // anything new.
  EXPECT_EQ(Pile().Count(), 0);
}

// Covers both ways of lacking a pile: the entry names none (0), or it names an id (9) that the map
// does not have. The two end in the same fatal error.
TEST_F(ShopRestock, AShopEntryWithoutAPileIsFatal) {
  npc.name.SetName("base_merchant");
  map.name = "base_town";
  entry.pileId = 0;
  EXPECT_FATAL_DETAIL(npc.RestockShop(*game, map, entry), FatalHead("Objects/SNpcTypes", 252),
                      "The shop of \"base_merchant\" on map \"base_town\" has no item pile");
  // Clears a stocked flag the first call may have left, since a stocked entry would be skipped
  // before its pile mattered.
  entry.flags = 0;
  entry.pileId = 9;
  EXPECT_FATAL_AT(npc.RestockShop(*game, map, entry), "Objects/SNpcTypes", 252);
}

// From version 11 a face is tag, name and flag byte. Before that the flag byte is absent and the
// next face would follow the name directly, so reading by the wrong version would lose the place
// in the record.
TEST(FaceChunk, TheFlagComesFromVersion11) {
  const Bytes v11 = {'%', 0, 2, 0, '&', 'a', 0, 1, '&', 'b', 0, 0};
  SFaces faces;
  ReadChunkFixture({v11}, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
    faces.LoadFromWorld(file, cursor, archive, 11);
  });
  ASSERT_EQ(faces.faces.Size(), 2);
  EXPECT_EQ(faces.Find("a")->flag, 1);
  const Bytes v10 = {'%', 0, 1, 0, '&', 'c', 0};
  ReadChunkFixture({v10}, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
    faces.LoadFromWorld(file, cursor, archive, 10);
  });
  EXPECT_EQ(faces.Find("c")->flag, 0);
  // Two loads into one table, each from a single record, and both records stay with the table.
  EXPECT_EQ(faces.keptRecords.Size(), 2);
  for (int version : {10, 11, 133}) {
    SFaces written;
    written.faces.Add(std::make_unique<SFace>());
    written.faces[0]->SetName("bres_head00");
    written.faces[0]->flag = 3;
    WrittenWorld world(version, {{WorldChunk::kFaces, WorldRecordWriter::TableChunk(written)}});
    SFaces read;
    world.Read(read, WorldChunk::kFaces, version);
    ASSERT_EQ(read.faces.Size(), 1);
    // A flag of 3 written at version 10 is dropped and reads back as 0, the same default the
    // hand-laid record gave.
    EXPECT_EQ(read.faces[0]->flag, version >= 11 ? 3 : 0);
  }
  faces.Clear();
  EXPECT_EQ(faces.Find("a"), nullptr);
}

}  // namespace
}  // namespace OrvaneTest
