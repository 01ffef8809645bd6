// The seeds of fuzz_world_chunks for spells, spell effects, monster looks and types, NPC types,
// faces, conversations, skies and interior scenes: each committed seed must be what the world writer
// writes now (see fuzz/corpus/fuzz_world_chunks/README.md).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Objects/SFaces.h"
#include "Objects/SInteriorPictures.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SSkies.h"
#include "Objects/SSpellEffects.h"
#include "Objects/SSpells.h"
#include "common/CreatureChunks.h"
#include "common/WorldRecordWriter.h"
#include "support/ChunkSeeds.h"
#include "support/Golden.h"

namespace {

using OrvaneTools::WorldRecordWriter;
using OrvaneTest::WriterChunk;

// Encodes the input and compares it with the committed file of that name. A mismatch fails the
// test but lets the seeds after it be compared as well.
void Check(const std::string& name, const OrvaneTest::ChunkFuzzInput& input) {
  EXPECT_TRUE(OrvaneTest::MatchesCommittedSeed(input.Encode(), "fuzz/corpus/fuzz_world_chunks/" + name));
}

// Fills one small table after another and checks its seeds, at an older version and at 133 for
// most kinds. The chunk bodies are built without a version, which is handed to WriterChunk
// instead, so a pair of seeds carries the same content.
TEST(CreatureFuzzSeeds, CommittedSeedsAreWhatTheWriterWrites) {
  SSpellEffects effects;
  auto effect = std::make_unique<SSpellEffect>();
  effect->name.SetName("seed_bleed");
  effect->imageNames.Add("seed_bleed1");
  effect->mediaVariants.Add("seed_green");
  effects.records.Add(std::move(effect));
  for (int version : {108, 133})
    Check("spelleffects-" + std::to_string(version) + ".bin",
          WriterChunk(WorldChunk::kSpellEffects, version, WorldRecordWriter::TableChunk(effects)));

  SSpells spells;
  auto spell = std::make_unique<SSpell>();
  spell->name.SetName("seed_spell");
  // The name of the spell effect written above. The tables are separate objects and nothing but
  // the string ties them together.
  spell->aimedAnimation = "seed_bleed";
  spell->castSound = "seed_sound";
  auto damage = std::make_unique<SEnchantment>();
  damage->type = 25;
  damage->strength = 10;
  damage->mode = 4;
  spell->effects.entries.Add(std::move(damage));
  spells.records.Add(std::move(spell));
  for (int version : {50, 133})
    Check("spells-" + std::to_string(version) + ".bin",
          WriterChunk(WorldChunk::kSpells, version, OrvaneTools::SpellChunk(spells)));

  SMonsterTypes monsters;
  auto look = std::make_unique<SMonsterAppearance>();
  look->name.SetName("seed_look");
  // Ten different names, so that a picture that is lost or out of place changes the bytes.
  static const char* kPictures[] = {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"};
  look->imageNames.assign(kPictures, kPictures + 10);
  // The count is a field of its own and is not derived from the list here, so it has to be changed
  // together with the number of names.
  look->storedImageCount = 10;
  look->category = 4;
  look->attackSound = "seed_hit";
  look->mediaVariants.Add("seed_red");
  monsters.appearances.Add(std::move(look));
  auto type = std::make_unique<SMonsterType>();
  type->name.SetName("seed_type");
  // The type points at the look inside the table. The local pointer is empty once the look has
  // been moved in, so the look must be added first and fetched from there.
  type->appearance = monsters.appearances[0];
  type->npcName = "seed_npc";
  type->maxHitPoints = 10;
  type->category = 4;
  monsters.types.Add(std::move(type));
  for (int version : {104, 133})
    Check("monsters-" + std::to_string(version) + ".bin",
          WriterChunk(WorldChunk::kMonsterTypes, version, OrvaneTools::MonsterTypeChunks(monsters)));

  SNpcTypes npcs;
  auto npc = std::make_unique<SNpcType>();
  npc->name.SetName("seed_npc");
  npc->shopLevel = 2;
  // 0x81 sets two bits, the lowest one and the one worth 128, so both ends of a byte are in use.
  npc->shopCategories = 0x81;
  npc->hasNamePairs = true;
  npc->namePairs.push_back({"a", "b"});
  npc->conversations = std::make_unique<SNpcConversations>(false);
  // An entry that refers to a conversation and has no nodes of its own. The topic list gets a bare
  // address, while this local pointer stays the owner.
  auto reference = std::make_unique<SNpcConversation>();
  reference->name.SetName("seed_talk");
  reference->reference = 1;
  npc->conversations->topics.push_back(reference.get());
  npcs.records.Add(std::move(npc));
  for (int version : {103, 133})
    Check("npcs-" + std::to_string(version) + ".bin",
          WriterChunk(WorldChunk::kNpcTypes, version, OrvaneTools::NpcTypeChunk(npcs)));
  // The local owner is declared after the table and so is destroyed before it. Emptying the list
  // keeps the table from being left with a dead address; it must not happen before the seeds are
  // written.
  npcs.records[0]->conversations->topics.clear();

  SFaces faces;
  faces.faces.Add(std::make_unique<SFace>());
  faces.faces[0]->SetName("seed_head");
  Check("faces.bin", WriterChunk(WorldChunk::kFaces, 133, WorldRecordWriter::TableChunk(faces)));

  SNpcConversations conversations;
  auto talk = std::make_unique<SNpcConversation>();
  talk->name.SetName("seed_talk");
  talk->title = "Talk";
  talk->nodes.Add(std::make_unique<SNpcDialogNode>());
  talk->nodes[0]->text = "Hello.";
  talk->nodes[0]->answers[0] = std::make_unique<SNpcDialogAnswer>();
  talk->nodes[0]->answers[0]->text = "Hi.";
  talk->nodes[0]->answers[0]->condition = std::make_unique<SNpcCondition>();
  // Only the kind is set. The other fields of the condition keep their defaults and are written
  // with them.
  talk->nodes[0]->answers[0]->condition->kind = 8;
  conversations.topics.push_back(talk.get());
  Check("conversations.bin",
        WriterChunk(WorldChunk::kConversations, 133, OrvaneTools::ConversationChunk(conversations)));
  // Same arrangement as with the NPC type: the conversation belongs to the local pointer, which
  // goes first, so the list must let go of it.
  conversations.topics.clear();

  SSkies skies;
  skies.records.Add(std::make_unique<SSky>());
  skies.records[0]->SetName("seed_sky");
  skies.records[0]->colour = 0x1234;
  for (int version : {75, 133})
    Check("skies-" + std::to_string(version) + ".bin",
          WriterChunk(WorldChunk::kSkies, version, WorldRecordWriter::TableChunk(skies)));

  SInteriorPictures scenes;
  scenes.records.Add(std::make_unique<SInteriorPicture>());
  scenes.records[0]->SetName("seed_scene");
  scenes.records[0]->musicKey = "seed_music";
  // The second frame has three different numbers, 4, 5 and 20, so two of them written in the wrong
  // order would change the bytes.
  scenes.records[0]->frames = {{"seed_base", 0, 0, 50}, {"seed_over", 4, 5, 20}};
  for (int version : {111, 133})
    Check("interiors-" + std::to_string(version) + ".bin",
          WriterChunk(WorldChunk::kInteriorPictures, version, WorldRecordWriter::TableChunk(scenes)));
}

}  // namespace
