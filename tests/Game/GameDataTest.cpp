/*
 * Checks three things: that a filled game is emptied by ResetGameData, that map notes survive a
 * trip through an archive, and that an archive in checking mode reports bad input instead of
 * stopping. The reset test loads the game with non-zero data first, so that every zero or empty
 * container afterwards is the work of the reset. The archive tests write into a byte vector and
 * turn it into a record for reading, which lets a test alter the bytes in between.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Game/GameFixture.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SMediaObject.h"
#include "Game/SSoundManager.h"
#include "Script/SEngineRun.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using Strings = std::vector<std::string>;

// GameFixture builds a new game for each test. Only the reset test calls Fill; the map notes test
// counts on starting without notes.
class GameDataTest : public GameFixture {
 protected:
  // Worlds, pictures, notes, hands and a call context, as a running game has them.
  void Fill() {
    game->sounds.SetGame(game.get());
    auto world = std::make_unique<SDungeonWorld>();
    std::memcpy(world->id, "base", 4);
    // The raw pointer has to be taken before the move below, which leaves `world` null. The list
    // owns the world, so currentWorld must not outlive its entry there.
    game->currentWorld = world.get();
    game->worldList.worlds.push_back(std::move(world));
    game->mediaStore.Init(game.get());
    auto* picture = new SMediaObject();
    picture->record = new PdbRecord();
    game->mediaStore.images[1] = picture;
    // One past the highest index in use, which is 1.
    game->mediaStore.imageCount = 2;
    game->GetMapNotes("base_town")[5] = SMapNote{5, 0, "well"};
    SDungeonView& view = game->stateGame->dungeonView;
    view.offHandImage = 4;
    view.offHandVariant = 5;
    view.mainHandImage = 6;
    view.mainHandVariant = 7;
    view.offHandTargetHeight = 80;
    game->engineRun = std::make_unique<SEngineRun>();
    game->engineRun->Init(game.get());
    game->engineManager = std::make_unique<SEngineManager>();
    game->engineManager->Init(game.get());
    game->engineManager->callContext[0] = 11;
    game->engineManager->callContext[1] = 12;
    auto gate = std::make_unique<SScriptGlobal>();
    gate->name.SetName("gate");
    gate->value.SetInt(1);
    game->scriptGlobals.records.Add(std::move(gate));
    game->scripts.programs.Add(std::make_unique<SScriptProgram>());
    game->scripts.keptRecords.Add(std::make_unique<PdbRecord>());
  }

  struct Record {
    std::vector<uint8_t> bytes;
    // Each call makes a separate copy, so later edits to `bytes` show up only in a newly made
    // record. The additional byte is zero and is not counted in `size`.
    PdbRecord Attachable() const {
      PdbRecord record;
      record.size = uint32_t(bytes.size());
      record.data = std::make_unique<uint8_t[]>(bytes.size() + 1);
      std::memcpy(record.data.get(), bytes.data(), bytes.size());
      return record;
    }
  };

  // The bytes are copied out while the archive still exists, so the result does not depend on its
  // buffer.
  Record Write(const std::function<void(SArchive&)>& write) {
    SArchive archive(nullptr);
    archive.BeginWrite();
    write(archive);
    Record record;
    record.bytes.assign(archive.GetBuffer(), archive.GetBuffer() + archive.GetSize());
    return record;
  }
};

TEST_F(GameDataTest, ResetEmptiesTheWorldDataInItsOrder) {
  Fill();
  game->soundManager = std::make_unique<SSoundManager>(game.get());
  game->stateGame->areaSoundChannel = 3;
  // Drops what the setup logged, so that the exact list and the count below cover the reset alone.
  driver->ClearCalls();
  CallTrace::Clear();
  game->ResetGameData();
  EXPECT_EQ(CallTrace::Entries(),
            (Strings{"SGame::LoadCreatureSprites", "SItemTypes::Clear", "SSoundManager::StopSoundEffects",
                     "SSoundManager::StopMusic", "SSkills::Reset"}));
  EXPECT_EQ(driver->CountCalls("ReleaseAllTextures"), 1);
  EXPECT_TRUE(game->mediaStore.images.empty());
  EXPECT_EQ(game->mediaStore.imageCount, 1) << "index 0 stays empty";
  SDungeonView& view = game->stateGame->dungeonView;
  EXPECT_EQ(view.offHandImage + view.offHandVariant + view.mainHandImage + view.mainHandVariant, 0);
  EXPECT_EQ(view.offHandTargetHeight, 80) << "only the pictures of the hands go";
  EXPECT_EQ(game->stateGame->areaSoundChannel, -1);
  EXPECT_TRUE(game->worldList.worlds.empty());
  EXPECT_EQ(game->currentWorld, nullptr);
  EXPECT_TRUE(game->mapNotes.empty());
  EXPECT_GE(game->mapNotes.bucket_count(), SGame::kMapNoteBuckets);
  EXPECT_EQ(game->engineManager->callContext[0], 0u);
  EXPECT_EQ(game->engineManager->callContext[1], 0u);
  EXPECT_TRUE(game->scriptGlobals.records.Empty());
  EXPECT_TRUE(game->scripts.programs.Empty());
  EXPECT_TRUE(game->scripts.keptRecords.Empty());
  EXPECT_EQ(game->attributes.game, game.get());

  CallTrace::Clear();
  game->ResetGameData();  // twice is harmless
  EXPECT_EQ(CallTrace::Entries().size(), 5u);
  EXPECT_TRUE(game->worldList.worlds.empty());
}

TEST_F(GameDataTest, MapNotesRecordLeavesOutMapsWithoutNotes) {
  // The key is the second number times 10000 plus the first: 12 * 10000 + 5 = 120005.
  game->GetMapNotes("town")[120005] = SMapNote{5, 12, "smith"};
  game->GetMapNotes("town")[3] = SMapNote{3, 0, ""};
  game->GetMapNotes("cave")[10001] = SMapNote{1, 1, "bats"};
  EXPECT_TRUE(game->GetMapNotes("empty").empty()) << "made on first lookup";
  // The lookup above added "empty", so it counts here and its 5 letters count in the estimate,
  // though it is not written.
  EXPECT_EQ(game->mapNotes.size(), 3u);
  // (4 + 15) + (4 + 15) + (5 + 15) + (5 + 13) + (0 + 13) + (4 + 13)
  EXPECT_EQ(game->EstimateMapNotesSize(), 106u);

  Record record = Write([&](SArchive& archive) { game->SerializeMapNotes(archive); });
  EXPECT_EQ(record.bytes[0], 'g');
  EXPECT_EQ(record.bytes[4], 2) << "m counts maps with notes";
  EXPECT_LE(record.bytes.size(), game->EstimateMapNotesSize());

  game->mapNotes.clear();
  // Key 7 is not in the record, so "town" ends up with this note plus the two that are read.
  game->GetMapNotes("town")[7] = SMapNote{7, 0, "kept"};
  PdbRecord attached = record.Attachable();
  SArchive reader(nullptr);
  reader.AttachRecord(attached);
  game->DeserializeMapNotes(reader);
  // Checked before the lookups below, since operator[] would itself add a missing map.
  EXPECT_EQ(game->mapNotes.size(), 2u);
  EXPECT_EQ(game->mapNotes["town"].size(), 3u) << "reading adds to what is there";
  EXPECT_EQ(game->mapNotes["town"].at(120005).text, "smith");
  EXPECT_EQ(game->mapNotes["cave"].at(10001).text, "bats");

  record.bytes[0] = 'G';
  // The reader has to be attached again to read the altered copy from its start.
  attached = record.Attachable();
  reader.AttachRecord(attached);
  EXPECT_FATAL_AT(game->DeserializeMapNotes(reader), "Core/SArchive", 140);
}

TEST_F(GameDataTest, CheckingArchiveFailsSoftlyAndReadsZerosAfterwards) {
  Record record = Write([](SArchive& archive) {
    archive.SerializeTag('a');
    std::string text = "abc";
    archive.SerializeString(text);
  });
  PdbRecord attached = record.Attachable();
  SArchive archive(nullptr);
  // With checking on, a wrong tag sets the failed flag; the reader in the map notes test, without
  // it, ends in a fatal error.
  archive.SetChecking(true);
  archive.AttachRecord(attached);
  archive.SerializeTag('b');
  EXPECT_TRUE(archive.HasFailed());
  // The variables start out non-zero, so the checks below prove that failed reads overwrite them
  // rather than leave them alone.
  uint32_t value = 99;
  archive.SerializeUInt(value);
  std::string text = "old";
  archive.SerializeString(text);
  const uint8_t* data = attached.data.get();
  uint32_t length = 7;
  archive.SerializeBuffer32(data, length);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(text, "");
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(length, 0u);

  // Attaching rewinds to the start and clears the failure, but checking stays on, as the last read
  // shows.
  archive.AttachRecord(attached);
  EXPECT_FALSE(archive.HasFailed()) << "a new record starts clean";
  archive.SerializeTag('a');
  archive.SerializeString(text);
  EXPECT_EQ(text, "abc");
  archive.SerializeUInt(value);  // past the end
  EXPECT_TRUE(archive.HasFailed());
}

}  // namespace
}  // namespace OrvaneTest
