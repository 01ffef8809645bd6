// Sky presets and interior scenes: their world chunks and the choice of a sky for the hour.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/SMediaObject.h"
#include "Objects/SInteriorPictures.h"
#include "Objects/SSkies.h"
#include "TablesGame.h"
#include "common/WorldRecordWriter.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace OrvaneTest {
namespace {

using OrvaneTools::WorldRecordWriter;

// Checks how sky presets and interior scenes are read from world records, and how a sky is picked
// for an hour and cloud level. The chunk tests work in two ways: bytes laid out by hand fix the
// format, and ReadBack writes a table at a given version and reads it into a second one, so that
// fields a version lacks show their fallback values. The choice tests skip the records and build
// presets in a game, where pictures must be published and resolved before a sky is selected.
template <class Table>
void ReadBack(Table& written, Table& read, WorldChunk chunk, int version) {
  WorldRecordWriter::Header header;
  // The same version goes into the header and to the reader below; if they differed, the reader
  // would expect fields the writer left out, or the reverse.
  header.version = static_cast<uint8_t>(version);
  header.worldId = "test";
  WorldRecordWriter writer(header);
  writer.SetChunk(chunk, WorldRecordWriter::TableChunk(written));
  // Closed when this function returns, while the callers compare names afterwards, so what was
  // read may not depend on the open world.
  OpenedWorld world(writer.Database("OrvaneTest"));
  uint32_t cursor = writer.ChunkStarts().at(chunk);
  SArchive archive(nullptr);
  read.LoadFromWorld(world.file(), cursor, archive, version);
}

// The sky "s" of a world of version 76.
const Bytes kSkyV76 = {
    'B',  0,   1,  0,  // chunk tag, pad, one preset
    'A',  's', 0,  0,  // tag, name, no second picture
    2,    50,          // night, cloud level
    0x1F, 0,   80, 1,  // colour, light, drifting
};

// Shared by the format test and by the fatal-error test, which needs a sky that came from a
// record.
void ReadSkyFixture(SSkies& skies) {
  ReadChunkFixture({kSkyV76}, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
    skies.LoadFromWorld(file, cursor, archive, 76);
  });
}

TEST(SkyChunk, HandLaidAndRoundTripsOnEveryGate) {
  SSkies skies;
  ReadSkyFixture(skies);
  ASSERT_EQ(skies.records.Size(), 1);
  const SSky& sky = *skies.records[0];
  EXPECT_STREQ(sky.secondPicture, "s") << "none stored: the sky's own picture";
  EXPECT_EQ(sky.period, 2);
  EXPECT_EQ(sky.cloudLevel, 50);
  EXPECT_EQ(sky.colour, 0x1F);
  EXPECT_EQ(sky.light, 80);
  EXPECT_EQ(sky.drifting, 1);

  // The versions stand in pairs on both sides of a gate: 31 and 32 for colour and light, 38 and 39
  // for the second picture, 75 and 76 for drifting. Version 38, for example, keeps the colour but
  // falls back to the sky's own picture.
  for (int version : {31, 32, 38, 39, 75, 76, 133}) {
    SSkies written;
    written.records.Add(std::make_unique<SSky>());
    SSky& preset = *written.records[0];
    preset.SetName("base_skyday");
    preset.secondPicture = "base_clouds";
    preset.period = 4;
    preset.cloudLevel = 70;
    // This and the other gated values differ from their fallbacks (colour 0, light 100, drifting
    // 0), so a field lost on the way can't pass unnoticed.
    preset.colour = 0x1234;
    preset.light = 60;
    preset.drifting = 1;
    SSkies read;
    ReadBack(written, read, WorldChunk::kSkies, version);
    ASSERT_EQ(read.records.Size(), 1) << version;
    const SSky& back = *read.records[0];
    EXPECT_STREQ(back.secondPicture, version >= 39 ? "base_clouds" : "base_skyday") << version;
    EXPECT_EQ(back.period, 4);
    EXPECT_EQ(back.cloudLevel, 70);
    EXPECT_EQ(back.colour, version >= 32 ? 0x1234 : 0) << version;
    EXPECT_EQ(back.light, version >= 32 ? 60 : 100) << version;
    EXPECT_EQ(back.drifting, version >= 76 ? 1 : 0) << version;
  }
}

class SkyChoice : public TablesGame {
 protected:
  void SetUp() override {
    TablesGame::SetUp();
    game->skies.SetGame(game.get());
  }

  // A preset with its own picture in the media store.
  void AddSky(const char* name, uint8_t period, uint8_t cloudLevel, uint8_t light) {
    // The picture gets the sky's name because resolving looks it up by that name; a preset without
    // one is a fatal error.
    auto picture = std::make_unique<SMediaObject>();
    picture->SetName(name);
    game->mediaStore.AddImage(std::move(picture));
    auto sky = std::make_unique<SSky>();
    sky->SetName(name);
    sky->secondPicture = name;
    sky->period = period;
    sky->cloudLevel = cloudLevel;
    // The tests give each preset its own light, which then tells which preset was chosen.
    sky->light = light;
    game->skies.records.Add(std::move(sky));
  }
};

TEST_F(SkyChoice, PeriodBoundariesAndTheNearestCloudLevel) {
  AddSky("base_day0", SSky::kDay, 0, 1);
  AddSky("base_day50", SSky::kDay, 50, 2);
  AddSky("base_day100", SSky::kDay, 100, 3);
  AddSky("base_dawn", SSky::kDawnOrDusk, 0, 4);
  AddSky("base_night", SSky::kNight, 0, 5);
  // Same period and cloud level as "base_day50" but added later, so it should lose each tie; its
  // light 6 is in none of the expected results.
  AddSky("base_day50b", SSky::kDay, 50, 6);
  game->mediaStore.PublishTables();
  game->skies.ResolveImageIndexes();
  struct Case {
    int32_t hour;
    int32_t clouds;
    uint8_t light;
  };
  // Night runs to hour 5 and again from 22, dawn covers 6 and 7, day 8 to 19, dusk 20 and 21.
  // Clouds of 25 lie midway between levels 0 and 50 and stay with the earlier preset, while 26
  // goes to 50; likewise 75 stays at 50 and 76 goes to 100. At hour 7 the only dawn preset wins
  // although it is 90 away.
  const Case cases[] = {
      {5, 0, 5},  {6, 0, 4},   {7, 90, 4},  {8, 0, 1},   {19, 0, 1},  {20, 0, 4},  {21, 0, 4},
      {22, 0, 5}, {12, 24, 1}, {12, 25, 1}, {12, 26, 2}, {12, 60, 2}, {12, 75, 2}, {12, 76, 3},
  };
  for (const Case& c : cases) {
    SSkies::Choice choice;
    // No preset has light 0, so a selection that found nothing would show as a mismatch.
    choice.light = 0;
    game->skies.SelectForHour(c.hour, c.clouds, choice);
    EXPECT_EQ(choice.light, c.light) << c.hour << " " << c.clouds;
  }
  SSkies::Choice choice;
  game->skies.SelectForHour(12, 50, choice);
  // Picture indexes start at 1 in the order the pictures were added, so 2 is "base_day50", and
  // "base_day50b" would be 6.
  EXPECT_EQ(choice.pictureIndex, 2) << "the earlier of two equal presets stays";
  EXPECT_TRUE(game->skies.SelectByName("base_night", choice));
  EXPECT_EQ(choice.light, 5);
  EXPECT_FALSE(game->skies.SelectByName("base_storm", choice));
  EXPECT_EQ(choice.light, 5) << "an unknown name leaves the outputs";
}

TEST_F(SkyChoice, NoPresetOfThePeriodLeavesTheOutputsAndMissingPicturesAreFatal) {
  AddSky("base_day", SSky::kDay, 0, 1);
  game->mediaStore.PublishTables();
  SSkies::Choice choice;
  // Marker values: hour 3 is night and only a day preset exists, so both must come back unchanged.
  choice.light = 42;
  choice.colour = 7;
  game->skies.SelectForHour(3, 0, choice);
  EXPECT_EQ(choice.light, 42);
  EXPECT_EQ(choice.colour, 7);
  auto orphan = std::make_unique<SSky>();
  orphan->SetName("base_lost");
  game->skies.records.Add(std::move(orphan));
  EXPECT_FATAL_DETAIL(game->skies.ResolveImageIndexes(), FatalHead("Objects/SSkies", 112),
                      "Sky \"base_lost\" names a picture the worlds lack");
  // One read from a world is named with its record.
  game->skies.Clear();
  // The table was emptied first, or the lost preset above would stop the resolving before it
  // reached "s", which has no picture in the store either.
  ReadSkyFixture(game->skies);
  EXPECT_FATAL_DETAIL(game->skies.ResolveImageIndexes(), FatalHead("Objects/SSkies", 112),
                      "Sky \"s\" in OrvaneTest record 4000 names a picture the worlds lack");
}

TEST(InteriorChunk, HandLaidAndRoundTripsOnTheMusicGate) {
  const Bytes v112 = {
      ';', 0,   1, 0,                 // chunk tag, pad, one scene
      ':', 's', 0, 'm', 0,            // tag, name, music key
      0,   2,   0,                    // pad, two frames
      'b', 0,   1, 0,   2, 0, 50, 0,  // base picture at (1, 2) for 50
      'o', 0,   9, 0,   8, 0, 20, 0,  // overlay
  };
  SInteriorPictures scenes;
  ReadChunkFixture({v112}, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
    scenes.LoadFromWorld(file, cursor, archive, 112);
  });
  const SInteriorPicture* scene = scenes.Find("s");
  ASSERT_NE(scene, nullptr);
  EXPECT_STREQ(scene->musicKey, "m");
  EXPECT_EQ(scene->GetFrame(1).x, 9);
  EXPECT_EQ(scene->GetFrame(1).duration, 20);
  EXPECT_STREQ(scene->GetFrame(0).pictureName, "b");
  // With two frames the valid indexes are 0 and 1; the first one past the end is fatal rather than
  // an empty frame.
  EXPECT_FATAL_AT(scene->GetFrame(2), "Objects/SInteriorPictures", 77);

  // Version 111 lies just below the gate, so the music key comes back null, yet the frames after
  // it must still be read in the right place.
  for (int version : {111, 112, 133}) {
    SInteriorPictures written;
    written.records.Add(std::make_unique<SInteriorPicture>());
    written.records[0]->SetName("base_inn");
    written.records[0]->musicKey = "bmus_inn";
    written.records[0]->frames = {{"base_inn0", 0, 0, 50}, {"base_inn1", 40, 30, 25}};
    SInteriorPictures read;
    ReadBack(written, read, WorldChunk::kInteriorPictures, version);
    ASSERT_EQ(read.records.Size(), 1);
    EXPECT_STREQ(read.records[0]->musicKey, version >= 112 ? "bmus_inn" : nullptr) << version;
    ASSERT_EQ(read.records[0]->frames.size(), 2u);
    EXPECT_EQ(read.records[0]->frames[1].y, 30);
  }
}

// A shop or inn shows its scene from its first frame, the base picture: a scene without one would end
// the game when it opens, so the world is refused when it opens.
TEST(InteriorChunk, ASceneWithoutFramesIsFatal) {
  const Bytes empty = {
      ';', 0,   1, 0,       // chunk tag, pad, one scene
      ':', 's', 0, 'm', 0,  // tag, name, music key
      0,   0,   0,          // pad, no frames
  };
  SInteriorPictures scenes;
  // The error is raised while the chunk is being read, so the whole fixture call stands inside the
  // check, whereas a sky's missing picture comes out only when the indexes are resolved.
  EXPECT_FATAL_DETAIL(
      ReadChunkFixture({empty}, [&](PdbFile& file, uint32_t& cursor,
                                    SArchive& archive) { scenes.LoadFromWorld(file, cursor, archive, 112); }),
      FatalHead("Objects/SInteriorPictures", 78),
      "OrvaneTest record 4000: the scene \"s\" has no frame: its first is its base picture");
}

}  // namespace
}  // namespace OrvaneTest
