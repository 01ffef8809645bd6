// The sound bank: its chunk laid out by hand, the music modules stepped over, and playing by name, by
// entry and by music key on the manual audio device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Daxo/ResourceSystem/Opus.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/Sound/Sound.h"
#include "Game/GameFixture.h"
#include "Game/SSoundManager.h"
#include "Objects/SMusicModuleHeader.h"
#include "Objects/SSounds.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "common/OggOpusEncoder.h"
#include "common/WavWriter.h"
#include "hss/hssSound.h"
#include "hss/hssSpeaker.h"
#include "support/ChunkFuzzInput.h"
#include "support/FatalHook.h"
#include "support/Golden.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;

void Pad(Bytes& bytes, size_t alignment) {
  while (bytes.size() % alignment) bytes.push_back(0);
}
void Append(Bytes& bytes, std::initializer_list<uint8_t> more) {
  bytes.insert(bytes.end(), more);
}
void AppendText(Bytes& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
}

// A module header record of the first form, laid out field by field: the name, a 20-byte title,
// 31 sample headers (22-byte name, u16 length in big-endian words aligned to 2, finetune, volume,
// u16 loop start, u16 loop length), song length, restart, 128-byte order table, 4-byte signature, the
// u16 sample count and from version 66 two u16 values.
Bytes ModuleHeader(const std::string& name, const std::vector<uint16_t>& lengths, uint16_t sampleCount,
                   int version) {
  Bytes bytes;
  AppendText(bytes, name);
  bytes.insert(bytes.end(), 20, 'T');
  for (int i = 0; i < 31; ++i) {
    bytes.insert(bytes.end(), 22, 'n');
    Pad(bytes, 2);
    uint16_t length = i < static_cast<int>(lengths.size()) ? lengths[i] : 0;
    Append(bytes, {static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0, 64});
    Append(bytes, {0, 0, 1, 0});  // loop start, loop length
  }
  Append(bytes, {2, 0});
  bytes.insert(bytes.end(), 128, 0);
  Append(bytes, {'M', '.', 'K', '.'});
  Pad(bytes, 2);
  Append(bytes, {static_cast<uint8_t>(sampleCount), static_cast<uint8_t>(sampleCount >> 8)});
  if (version >= 66) Append(bytes, {1, 0, 2, 0});
  return bytes;
}

Bytes Wave(int16_t value, size_t frames) {
  return OrvaneTools::WavWriter::Build16(1, 48000, std::vector<int16_t>(frames, value));
}

// A sound record of a version-133 world: name, external byte 0, two u16 and three bytes, padding to 4,
// then the WAVE image.
Bytes SoundRecord(const std::string& name, const Bytes& wave) {
  Bytes bytes;
  AppendText(bytes, name);
  bytes.push_back(0);  // external
  Pad(bytes, 2);
  Append(bytes, {1, 0, 2, 0, 3, 4, 5});
  Pad(bytes, 4);
  bytes.insert(bytes.end(), wave.begin(), wave.end());
  return bytes;
}

// Records 4000..4010: the counts (1, 1, 2), a first-form module with a 40,000-word and a 10-word sample
// (header and three sample records), a second-form module with two records (its header, the module
// header record and two), then the sounds "bsnd_a" and the external "base_ext" (or another name).
std::vector<Bytes> SoundChunk(const std::string& externalName = "base_ext") {
  std::vector<Bytes> records;
  records.push_back({',', 0, 1, 0, 1, 0, 2, 0});               // tag, pad, A, B, C
  records.push_back(ModuleHeader("mm", {40000, 10}, 2, 133));  // 4001
  records.push_back({0xAA});                                   // 4002, 4003: the long sample
  records.push_back({0xAA});
  records.push_back({0xBB});                              // 4004
  records.push_back({'g', 0, 't', 0, 2, 0, 7, 0, 8, 0});  // 4005: name, text, count 2, two values
  records.push_back({0xCC});                              // 4006: its module header record
  records.push_back({0xCC});                              // 4007, 4008
  records.push_back({0xCC});
  records.push_back(SoundRecord("bsnd_a", Wave(1000, 64)));  // 4009
  Bytes external;
  AppendText(external, externalName);
  external.push_back(1);
  records.push_back(external);  // 4010
  return records;
}

TEST(SoundChunk, ModulesAreSteppedOverAndSoundsKeepTheirPlace) {
  SSounds sounds;
  uint32_t after =
      OrvaneTest::ReadChunkFixture(SoundChunk(), [&](PdbFile& file, uint32_t& cursor, SArchive& a) {
        sounds.LoadFromWorld(file, cursor, a, 133);
        ASSERT_EQ(sounds.entries.Size(), 2);
        SSound* wave = sounds.Find("bsnd_a");
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->database, &file);
        EXPECT_EQ(wave->recordIndex, 4009);
        EXPECT_EQ(wave->dataOffset, 16u);
        EXPECT_EQ(wave->record, nullptr) << "the data is read when first needed";
        SSound* external = sounds.Find("base_ext");
        EXPECT_EQ(external->external, 1);
        EXPECT_EQ(external->database, nullptr);
      });
  EXPECT_EQ(after, 4011u);
  EXPECT_EQ(sounds.keptRecords.Size(), 0);
}

// The chunk above is also a seed of fuzz_world_chunks (see fuzz/corpus/fuzz_world_chunks/README.md).
TEST(SoundChunk, ModuleSeedIsTheChunkAbove) {
  OrvaneTest::ChunkFuzzInput input;
  input.chunk = WorldChunk::kSounds;
  input.version = 133;
  input.records = SoundChunk();
  EXPECT_TRUE(
      OrvaneTest::MatchesCommittedSeed(input.Encode(), "fuzz/corpus/fuzz_world_chunks/sound-modules.bin"));
}

TEST(SoundChunk, DataOffsetsFollowTheVersionGates) {
  struct Case {
    int version;
    Bytes record;
    uint32_t offset;
  };
  const Case cases[] = {
      // name, two u16, three bytes: the data follows at once before version 110
      {109, {'b', 0, 0, 0, 0, 0, 1, 2, 3}, 9},
      // the same padded to a multiple of 4 from version 110
      {110, {'b', 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0}, 12},
      {131, {'b', 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0}, 12},
      // from version 132 the external byte follows the name
      {132, {'b', 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0}, 12},
      {132, {'b', 'c', 'd', 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0}, 16},
  };
  for (const Case& c : cases) {
    SSounds sounds;
    OrvaneTest::ReadChunkFixture({{',', 0, 0, 0, 0, 0, 1, 0}, c.record},
                                 [&](PdbFile& file, uint32_t& cursor, SArchive& a) {
                                   sounds.LoadFromWorld(file, cursor, a, c.version);
                                 });
    ASSERT_EQ(sounds.entries.Size(), 1);
    EXPECT_EQ(sounds.entries[0]->dataOffset, c.offset) << c.version;
  }
}

TEST(SoundChunk, ModuleHeadersGainTwoValuesAtVersion66) {
  for (int version : {65, 66}) {
    SSounds sounds;
    std::vector<Bytes> records = {
        {',', 0, 1, 0, 0, 0, 1, 0}, ModuleHeader("m", {5}, 1, version), {0}, {'s', 0, 0, 0, 0, 0, 0}};
    uint32_t after = OrvaneTest::ReadChunkFixture(records, [&](PdbFile& file, uint32_t& cursor, SArchive& a) {
      sounds.LoadFromWorld(file, cursor, a, version);
    });
    EXPECT_EQ(after, 4004u);
    ASSERT_EQ(sounds.entries.Size(), 1);
    EXPECT_STREQ(sounds.entries[0]->name.name, "s");
  }
}

TEST(SoundChunk, BrokenModulesAndCountsAreFatal) {
  SSounds sounds;
  std::vector<Bytes> tooMany = {{',', 0, 1, 0, 0, 0, 0, 0}, ModuleHeader("m", {}, 32, 133)};
  OrvaneTest::ReadChunkFixture(tooMany, [&](PdbFile& file, uint32_t& cursor, SArchive& a) {
    EXPECT_FATAL_DETAIL(sounds.LoadFromWorld(file, cursor, a, 133),
                        OrvaneTest::FatalHead("Objects/SMusicModuleHeader", 44),
                        "32 samples in the module of \"OrvaneTest record 4001\"");
  });
  // Two sounds announced, one present.
  OrvaneTest::ReadChunkFixture({{',', 0, 0, 0, 0, 0, 2, 0}, SoundRecord("bsnd_a", {})},
                               [&](PdbFile& file, uint32_t& cursor, SArchive& a) {
                                 EXPECT_FATAL_DETAIL(sounds.LoadFromWorld(file, cursor, a, 133),
                                                     OrvaneTest::FatalHead("Core/PdbFile", 217),
                                                     "Missing record \"OrvaneTest record 4002\"");
                               });
  // A second-form module whose records would run past record 65535.
  OrvaneTest::ReadChunkFixture({{',', 0, 0, 0, 1, 0, 1, 0}, {'g', 0, 't', 0, 0xFF, 0xFF, 0, 0, 0, 0}},
                               [&](PdbFile& file, uint32_t& cursor, SArchive& a) {
                                 EXPECT_FATAL_DETAIL(
                                     sounds.LoadFromWorld(file, cursor, a, 133),
                                     OrvaneTest::FatalHead("Core/PdbFile", 214),
                                     "Record 69538 is past the last record id in \"OrvaneTest\"");
                               });
  // A wrong chunk tag.
  OrvaneTest::ReadChunkFixture(
      {{'+', 0, 0, 0, 0, 0, 0, 0}}, [&](PdbFile& file, uint32_t& cursor, SArchive& a) {
        EXPECT_FATAL_DETAIL(sounds.LoadFromWorld(file, cursor, a, 133),
                            OrvaneTest::FatalHead("Core/SArchive", 140),
                            "OrvaneTest record 4000: expected tag ',' (0x2C), found '+' (0x2B)");
      });
}

TEST(MusicModuleHeader, SamplesOf32001WordsOrMoreTakeTwoRecords) {
  SMusicModuleHeader header;
  header.sampleCount = 3;
  const uint16_t lengths[] = {32000, 32001, 0, 50000};  // the fourth is past the count: not a sample
  for (int i = 0; i < 4; ++i) header.samples[i].lengthWords = lengths[i];
  EXPECT_EQ(header.SampleRecords(), 4u);

  // The writer's layout is the one laid out by hand.
  header.name = "mm";
  std::memset(header.title, 'T', sizeof(header.title));
  for (SMusicModuleHeader::Sample& sample : header.samples) {
    std::memset(sample.name, 'n', sizeof(sample.name));
    sample.volume = 64;
    sample.loopLength = 1;
  }
  header.songLength = 2;
  std::memcpy(header.signature, "M.K.", 4);
  header.extra[0] = 1;
  header.extra[1] = 2;
  const Bytes written = OrvaneTest::Written([&](SArchive& a) { header.Serialize(a, 133); });
  EXPECT_EQ(written, ModuleHeader("mm", {32000, 32001, 0, 50000}, 3, 133));
  PdbRecord record = OrvaneTest::RecordOf(written);
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  SMusicModuleHeader read;
  read.Serialize(archive, 133);
  EXPECT_EQ(read.samples[1].lengthWords, 32001);
  EXPECT_EQ(read.SampleRecords(), 4u);
}

// The bank of a game on the manual audio device, with a resource folder of its own.
class SoundBank : public OrvaneTest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
    game->soundManager = std::make_unique<SSoundManager>(game.get());
    game->soundManager->Open(true, 10, 10, &game->musicChannels);
    ASSERT_TRUE(game->soundManager->GetSpeaker()->IsOpen());
    game->sounds.SetGame(game.get());
    Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
    resources.RegisterFactory(".wav", &Daxo::Sound::Create);
    resources.RegisterFactory(".ogg", &Daxo::Opus::Create);
    // The game's bank opens a world only with its external sounds' files.
    AddFile("worlds/base/ext.wav", Wave(7, 9));
  }
  void TearDown() override {
    game.reset();
    hssDevice::SetFactory(nullptr);
    Daxo::ResourceSystem::Instance().RemovePaths();
    Daxo::ResourceSystem::Instance().ClearCache();
    GameFixture::TearDown();
  }

  void Mount() {
    if (!mounted) Daxo::ResourceSystem::Instance().AddPath(resources.path());
    mounted = true;
  }
  void AddFile(const std::string& name, const Bytes& bytes) {
    resources.WriteFile(name, std::string(bytes.begin(), bytes.end()));
  }
  Bytes Ogg() { return OrvaneTools::OggOpusEncoder::Encode(std::vector<int16_t>(4800, 500), 1); }
  // Reads the sound chunk laid out above from the mounted resources; the database stays open for the
  // sounds' data.
  void LoadChunk(const std::string& externalName = "base_ext") {
    Mount();
    world = std::make_unique<OrvaneTest::OpenedWorld>(OrvaneTest::DatabaseImage(SoundChunk(externalName)));
    uint32_t cursor = 4000;
    SArchive archive(nullptr);
    game->sounds.LoadFromWorld(world->file(), cursor, archive, 133);
  }
  hssChannel* Channel(int i) { return game->soundManager->GetSpeaker()->GetChannel(i); }

  OrvaneTest::TempDir resources;
  bool mounted = false;
  std::unique_ptr<OrvaneTest::OpenedWorld> world;
};

TEST_F(SoundBank, PlaysByNameAtTheLevelsVolume) {
  LoadChunk();
  SSounds& sounds = game->sounds;
  const struct {
    int level;
    uint32_t volume;
  } levels[] = {{10, 256}, {5, 48}, {1, 1}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    int channel = sounds.Play("bsnd_a", levels[i].level, false);
    ASSERT_EQ(channel, i);
    EXPECT_EQ(Channel(channel)->volume, levels[i].volume) << levels[i].level;
    EXPECT_FALSE(Channel(channel)->music);
  }
  SSound* entry = sounds.Find("bsnd_a");
  ASSERT_NE(entry->record, nullptr);
  EXPECT_EQ(entry->mixerSound->length, 64u);
  EXPECT_EQ(sounds.Play("bsnd_none", 10, false), SSounds::kNoSound);
  EXPECT_EQ(sounds.Play(nullptr, 10, false), SSounds::kNoSound);
  EXPECT_EQ(sounds.PlayEntry(nullptr, 10, false, false), SSounds::kNoSound);
  EXPECT_TRUE(Channel(4)->stopped);
}

TEST_F(SoundBank, TheMixersRefusalPassesThrough) {
  LoadChunk();
  for (int i = 0; i < hssSpeaker::kChannelCount; ++i) ASSERT_EQ(game->sounds.Play("bsnd_a", 5, true), i);
  EXPECT_EQ(game->sounds.Play("bsnd_a", 5, true), hssSpeaker::kRefused);
}

TEST_F(SoundBank, PackageSoundsReadTheirRecordEvenWhenAFileExists) {
  AddFile("worlds/bsnd/a.wav", Wave(7, 5));
  AddFile("worlds/isle/b.wav", Wave(7, 5));
  Mount();
  LoadChunk();
  SSounds& sounds = game->sounds;
  ASSERT_GE(sounds.Play("bsnd_a", 10, false), 0);
  EXPECT_NE(sounds.Find("bsnd_a")->record, nullptr);
  EXPECT_EQ(sounds.Find("bsnd_a")->resource, nullptr);
  EXPECT_EQ(sounds.Find("bsnd_a")->mixerSound->length, 64u);

  // The external sound comes from its file although its name is a package's.
  ASSERT_GE(sounds.Play("base_ext", 10, false), 0);
  EXPECT_NE(sounds.Find("base_ext")->resource, nullptr);
  EXPECT_EQ(sounds.Find("base_ext")->mixerSound->length, 9u);

  // Entries whose data is the record of "bsnd_a".
  auto addEntry = [&](const char* name) {
    auto entry = std::make_unique<SSound>();
    entry->name.SetName(name);
    entry->database = &world->file();
    entry->recordIndex = 4009;
    entry->dataOffset = 16;
    sounds.entries.Add(std::move(entry));
    EXPECT_GE(sounds.Play(name, 10, false), 0);
    return sounds.Find(name);
  };
  // Another world's sound prefers its file.
  SSound* isle = addEntry("isle_b");
  EXPECT_EQ(isle->record, nullptr);
  EXPECT_EQ(isle->mixerSound->length, 5u);
  // A name that would climb out of its folder names no resource: the record it is.
  SSound* climbing = addEntry("isle_../isle/b");
  EXPECT_NE(climbing->record, nullptr);
  EXPECT_EQ(climbing->mixerSound->length, 64u);
}

// An external sound's data is its file alone: a world whose external sound names a file no resource
// location holds is refused when it opens, naming the record, not when the sound is first played.
TEST_F(SoundBank, AnExternalSoundWithoutItsFileIsFatalWhenTheWorldOpens) {
  // The file taken away; another of the folder begins alike.
  std::filesystem::remove(resources.path() + "/worlds/base/ext.wav");
  AddFile("worlds/base/extra.wav", Wave(7, 9));
  struct Case {
    std::string name, id;
  };
  // The file gone, a folder no location has, a name whose id is no resource id.
  const Case cases[] = {{"base_ext", "worlds/base/ext"},
                        {"base_sub/ext", "worlds/base/sub/ext"},
                        {"base_ext:2", "worlds/base/ext:2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FATAL_DETAIL(LoadChunk(c.name), OrvaneTest::FatalHead("Objects/SSounds", 98),
                        "The external sound \"" + c.name + "\" has no file \"" + c.id +
                            "\" among the resources, in \"OrvaneTest record 4010\"");
  }
}

TEST_F(SoundBank, MusicKeysMapToLoopingStreamsInTheMusicGroup) {
  for (const char* name : {"music/battle.ogg", "music/tavern.ogg"}) AddFile(name, Ogg());
  AddFile("music/title.wav", Wave(1, 10));
  Mount();
  SSounds& sounds = game->sounds;
  int battle = sounds.PlayMusic("bmus_fight");
  ASSERT_GE(battle, 0);
  EXPECT_TRUE(Channel(battle)->loop);
  EXPECT_TRUE(Channel(battle)->music);
  EXPECT_EQ(Channel(battle)->volume, 256u);
  EXPECT_EQ(game->musicChannels.count(battle), 1u);
  ASSERT_EQ(sounds.streams.count("music/battle"), 1u);
  EXPECT_EQ(sounds.streams["music/battle"]->stream, 1);

  int tavern = sounds.PlayMusic("bmus_unknown");
  ASSERT_GE(tavern, 0);
  EXPECT_EQ(sounds.streams.count("music/tavern"), 1u);
  EXPECT_EQ(SSounds::MusicResource("bmus_main"), std::string("music/title"));
  EXPECT_EQ(SSounds::MusicResource("bmus_surfaceday"), std::string("music/daylight"));
  EXPECT_EQ(SSounds::MusicResource("bmus_surfacenight"), std::string("music/midnight"));
  EXPECT_EQ(SSounds::MusicResource("bmus_dungeon"), std::string("music/dungeon"));
  EXPECT_EQ(SSounds::MusicResource(nullptr), std::string("music/tavern"));

  EXPECT_FATAL_DETAIL(sounds.PlayMusic("bmus_main"), OrvaneTest::FatalHead("Objects/SSounds", 671),
                      "\"music/title\" is not an Ogg stream");
  EXPECT_FATAL_DETAIL(sounds.PlayStream("music/none"),
                      OrvaneTest::FatalHead("Daxo/ResourceSystem/ResourceSystem.h", 41),
                      "Failed to load \"music/none\"");
  EXPECT_EQ(sounds.streams.count("music/title"), 0u) << "a refused stream leaves no entry";
}

TEST_F(SoundBank, StopAllStopsEverythingAndEmptiesTheBank) {
  AddFile("music/tavern.ogg", Ogg());
  LoadChunk();
  SSounds& sounds = game->sounds;
  int effect = sounds.Play("bsnd_a", 10, true);
  int music = sounds.PlayMusic("bmus_other");
  int area = sounds.Play("bsnd_a", 10, true);
  game->stateGame->areaSoundChannel = area;
  sounds.MarkTypeSounds();
  EXPECT_EQ(sounds.Find("bsnd_a")->lazy, 1);
  sounds.StopAll();
  EXPECT_TRUE(Channel(effect)->stopped);
  EXPECT_TRUE(Channel(music)->stopped);
  EXPECT_TRUE(Channel(area)->stopped);
  EXPECT_EQ(game->stateGame->areaSoundChannel, -1);
  EXPECT_TRUE(game->musicChannels.empty());
  EXPECT_EQ(sounds.entries.Size(), 0);
  EXPECT_EQ(sounds.streams.size(), 1u) << "streams stay for the run";
}

}  // namespace
