// Every name a world's records use finds what play looks for, with all the game's worlds open: a name
// that finds nothing where play would silently do nothing or draw black refuses the world, naming its
// file, the record and the cause. A name play has a rule of its own for (a passage into a world the
// player lacks, a door's key that no item type has) opens, and play keeps to that rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Controls/GameKey.h"
#include "Core/PdbFile.h"
#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMapEntryNames.h"
#include "Game/SMonster.h"
#include "Game/SSaveManager.h"
#include "Main/GameSetup.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SNpcConversation.h"
#include "Objects/SSkies.h"
#include "Objects/SSky.h"
#include "Objects/SSpellEffect.h"
#include "Objects/SSpellEffects.h"
#include "States/SStateDialog.h"
#include "States/SStateGame.h"
#include "common/MapRecords.h"
#include "common/MapSource.h"
#include "support/FatalHook.h"
#include "support/SampleGame.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"
#include "support/WorldFixtures.h"
#include "support/WorldImage.h"

namespace {

using OrvaneTest::FatalHead;
using OrvaneTest::WorldImage;

const std::string kNul(1, '\0');

// The entries record (B+3 of its map) that holds the entry of that name, or 0.
uint16_t EntriesRecordOf(const WorldImage& image, const std::string& name) {
  const std::string text = name + kNul;
  for (uint32_t id = OrvaneTools::WorldMaps::kFirstMapRecord + 3; id < 0xFFFF; id += 5) {
    const std::vector<uint8_t> bytes = image.Record(uint16_t(id));
    if (bytes.empty()) break;
    if (bytes[0] == OrvaneTools::MapRecords::kEntriesTag &&
        std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end())
      return uint16_t(id);
  }
  return 0;
}

// The texts of the entry of that name changed and written by the world writer; answers its record.
uint16_t EditEntry(WorldImage& image, const std::string& name,
                   const std::function<void(SMapEntryNames&)>& edit) {
  const uint16_t id = EntriesRecordOf(image, name);
  EXPECT_NE(id, 0) << name;
  const PdbRecord record = OrvaneTest::RecordOf(image.Record(id));
  SArchive in(nullptr);
  in.AttachRecord(record);
  OrvaneTools::MapContents map;
  map.area = SMapBounds{SDungeonMap::kDungeonSize, SDungeonMap::kDungeonSize};
  OrvaneTools::MapRecords::SerializeEntries(in, map, 133);
  bool found = false;
  for (const auto& entry : map.entries) {
    if (entry->names == nullptr || entry->names->name == nullptr || name != entry->names->name) continue;
    edit(*entry->names);
    found = true;
  }
  EXPECT_TRUE(found) << name;
  image.SetRecord(id, OrvaneTest::Written(
                          [&](SArchive& out) { OrvaneTools::MapRecords::SerializeEntries(out, map, 133); }));
  return id;
}

// The entry of that name given another key and program.
uint16_t SetEntryTexts(WorldImage& image, const std::string& name, const char* key, const char* program) {
  return EditEntry(image, name, [&](SMapEntryNames& names) {
    names.npcKey = key;
    names.scriptProgram = program;
  });
}

// Every place of a text changed to another of its length.
void ReplaceEverywhere(WorldImage& image, const std::string& from, const std::string& to) {
  ASSERT_EQ(from.size(), to.size());
  std::vector<uint8_t>& bytes = image.bytes();
  for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), from.begin(), from.end())) != bytes.end();)
    at = std::copy(to.begin(), to.end(), at);
}

// The first place of a text changed; answers the record that held it.
uint16_t Replace(WorldImage& image, const std::string& from, const std::string& to) {
  const uint16_t id = image.Locate(from).first;
  image.ReplaceText(from, to);
  return id;
}

// The second place of a text changed, the first kept; answers the record that held it.
uint16_t ReplaceSecond(WorldImage& image, const std::string& from, const std::string& to) {
  std::string held = from;
  held[0] = '\x01';
  Replace(image, from, held);
  const uint16_t id = Replace(image, from, to);
  Replace(image, held, from);
  return id;
}

// The plaque of the first cellar room named as its door, which comes before it.
uint16_t NameThePlaqueAsTheDoor(WorldImage& base) {
  return EditEntry(base, "base_d1_plaque", [](SMapEntryNames& names) { names.name = "base_d1_door"; });
}

// The chunk record of the tag read into a table, the record `pick` finds there given a variant that no
// world has to load with its pictures, and the chunk written back; answers its id.
template <class Table>
uint16_t LoadAVariantNoWorldHas(WorldImage& image, uint8_t tag,
                                const std::function<void(Table&, SArchive&)>& serialize,
                                const std::function<SNamedRecord&(Table&)>& pick) {
  uint16_t id = PdbFile::kWorldHeaderRecord + 1;
  while (image.Record(id).at(0) != tag) ++id;
  const PdbRecord record = OrvaneTest::RecordOf(image.Record(id));
  SArchive in(nullptr);
  in.AttachRecord(record);
  Table table;
  serialize(table, in);
  pick(table).mediaVariants.Add("bres_novariant");
  image.SetRecord(id, OrvaneTest::Written([&](SArchive& out) { serialize(table, out); }));
  return id;
}

// The old rat of the crypt given an NPC that no world has: its talk then speaks the conversation of its
// type's name.
uint16_t GiveTheOldRatNoNpc(WorldImage& base) {
  return Replace(base, std::string("bres_rat") + kNul + "Old Grey" + kNul + kNul + kNul,
                 std::string("bres_rat") + kNul + "Old Grey" + kNul + kNul + "base_npcnone" + kNul);
}

class WorldNames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
    Daxo::Folders::SetSavedGamesOverride(user.path());
    Daxo::ResourceSystem::Initialize();
    GameSetup::RegisterResourceFactories();
    PdbFile::SetWorldInfoReader(&SDungeonWorld::ReadFileInfo);
  }
  void TearDown() override {
    Resources().RemovePaths();
    Resources().ClearCache();
    Daxo::Folders::SetSavedGamesOverride("");
  }
  static Daxo::ResourceSystem& Resources() { return Daxo::ResourceSystem::Instance(); }

  // The folder of the changed databases, which the game finds before the sample's.
  std::string Changed() const { return user.path() + "/docs/Orvane"; }
  // The name the game gives a database it opened.
  std::string FileOf(const std::string& file) const {
    const std::string changed = Changed() + "/pdbs/" + file;
    return std::filesystem::exists(changed) ? changed : OrvaneTest::SampleDataFolder() + "/pdbs/" + file;
  }

  // The game's worlds opened windowless with the changed databases standing in for the sample's, as the
  // start-up opens them when a world file comes with the game: as a new game opens them, every name then
  // looked up.
  void OpenAndLookUp() {
    Resources().RemovePaths();
    Resources().ClearCache();
    Resources().AddPath(OrvaneTest::SampleDataFolder());
    if (std::filesystem::exists(Changed())) Resources().AddPath(Changed());
    SGame game;
    game.fileStore = std::make_unique<SFileStore>(&game, user.path() + "/Orvane");
    game.AttachModel();
    SGame::mapObjectTable = &game.mapObjects;
    SGame::mediaStoreTable = &game.mediaStore;
    game.worldList.ScanWorldFiles();
    game.saveManager.CheckWorldFiles();
    // Nothing was left out.
    EXPECT_EQ(game.worldList.fileEntries.size(), 1u);
  }

  OrvaneTest::TempDir user;
};

// A sample world changed, and what opening the game's worlds then reports: the source and line of the
// fatal report and its detail, '@' standing for the record `make` answers. A null detail: they open.
struct Change {
  const char* file;
  std::function<uint16_t(WorldImage&)> make;
  int line;
  const char* detail;
  const char* source = "Game/SWorldNames";
  const char* recordIn = nullptr;  // the database of that record when the change is in another
  // A picture file of the sample the change renames along with its picture: from, to.
  std::pair<const char*, const char*> pictureFile{};
};

TEST_F(WorldNames, ANameThatFindsNothingWherePlayLooksRefusesTheWorld) {
  const Change changes[] = {
      // A teleport without its key, stairs to an entry no map of the world has, stairs that ask before
      // leading into another world (play asks only for its own).
      {"OrvaneBase.pdb",
       [](WorldImage& base) { return SetEntryTexts(base, "base_d1_teleport1", nullptr, nullptr); }, 102,
       "Map object \"bres_teleport\" on entry 12 \"base_d1_teleport1\" of map \"base_d1\" has no destination "
       "in its "
       "entry's key: it would move no one, in \"@\""},
      {"OrvaneBase.pdb",
       [](WorldImage& base) {
         return SetEntryTexts(base, "base_d1_stairs", "base_s0804_fromdx#Climb the stairs to the village?",
                              nullptr);
       },
       102,
       "Map object \"bres_stair01\" on entry 7 \"base_d1_stairs\" of map \"base_d1\" leads to "
       "\"base_s0804_fromdx\", "
       "which no map of the world \"base\" holds: it would move no one, in \"@\""},
      {"OrvaneBase.pdb",
       [](WorldImage& base) {
         return SetEntryTexts(base, "base_d1_stairs", "isle_cove_home#Climb the stairs to the isle?",
                              nullptr);
       },
       102,
       "Map object \"bres_stair01\" on entry 7 \"base_d1_stairs\" of map \"base_d1\" asks its question "
       "before "
       "leading to \"isle_cove_home\", outside its world \"base\": play asks it only for a destination of "
       "its own "
       "world, and would do nothing, in \"@\""},
      // Stairs into another world without a question move there; into a world the player lacks, play says
      // that it does not exist.
      {"OrvaneBase.pdb",
       [](WorldImage& base) { return SetEntryTexts(base, "base_d1_stairs", "isle_cove_home", nullptr); }, 0,
       nullptr},
      {"OrvaneBase.pdb",
       [](WorldImage& base) { return SetEntryTexts(base, "base_s0805_toisle", "cove_bay_arrival", nullptr); },
       0, nullptr},
      // The isle's id in capitals: the village's teleport leads to "isle_cove_arrival", and play finds no
      // world "isle".
      {"OrvaneIsle.pdb",
       [](WorldImage& isle) {
         Replace(isle, "The Isle of Gulls" + kNul + "isle" + kNul,
                 "The Isle of Gulls" + kNul + "ISLE" + kNul);
         return EntriesRecordOf(WorldImage::Sample("OrvaneBase.pdb"), "base_s0805_toisle");
       },
       102,
       "Map object \"bres_teleport\" on entry 2 \"base_s0805_toisle\" of map \"base_s0805\" leads to "
       "\"isle_cove_arrival\", an entry of the world \"ISLE\", which play looks for in a world \"isle\" "
       "(world ids are "
       "compared as written): it would say that the world does not exist, in \"@\"",
       "Game/SWorldNames", "OrvaneBase.pdb"},
      // A program, an NPC and a spell that no world has.
      {"OrvaneBase.pdb",
       [](WorldImage& base) {
         return SetEntryTexts(base, "base_s0804_sign", "Orvane village.", "base_welcomx");
       },
       101,
       "Entry 6 \"base_s0804_sign\" of map \"base_s0804\" runs the program \"base_welcomx\", which no loaded "
       "world "
       "has: its events would do nothing, in \"@\""},
      {"OrvaneBase.pdb",
       [](WorldImage& base) { return Replace(base, "base_npctalker" + kNul, "base_npctalkex" + kNul); }, 122,
       "Monster type \"base_villager\" talks as the NPC \"base_npctalkex\", which no loaded world has, and "
       "no loaded world has a conversation of the type's name: it would wait to talk and have nothing to "
       "say, in \"@\""},
      {"OrvaneBase.pdb",
       [](WorldImage& base) { return Replace(base, "base_spellshield" + kNul, "base_spellshielx" + kNul); },
       123,
       "Monster type \"base_firemage\" knows the spell \"base_spellshielx\", which no loaded world has: it "
       "would "
       "never cast it, in \"@\""},
      // A scroll's effect casting a spell no world has.
      {"OrvaneBase.pdb",
       [](WorldImage& base) {
         return Replace(base, "base_spellburninghand" + kNul, "base_spellburninghanx" + kNul);
       },
       181,
       "Item type \"base_scrollburninghand\" has an effect of type 31 on the spell "
       "\"base_spellburninghanx\", which "
       "no loaded world has: the effect would do nothing, in \"@\""},
      // Sounds no sound bank holds: a monster's, a map object's, an item animation's, a spell's.
      {"OrvaneRes.pdb",
       [](WorldImage& res) { return Replace(res, "bsnd_grunt" + kNul, "bsnd_grunx" + kNul); }, 111,
       "Monster look \"bres_skeleton\" plays the attack sound \"bsnd_grunx\", which no loaded world's sound "
       "bank "
       "holds: play would be silent, in \"@\""},
      {"OrvaneRes.pdb",
       [](WorldImage& res) { return Replace(res, "bsnd_teleport" + kNul, "bsnd_teleporx" + kNul); }, 111,
       "Map object \"bres_teleport\" plays its first sound \"bsnd_teleporx\", which no loaded world's sound "
       "bank "
       "holds: play would be silent, in \"@\""},
      {"OrvaneRes.pdb",
       [](WorldImage& res) { return Replace(res, "bsnd_swing" + kNul, "bsnd_swinx" + kNul); }, 111,
       "Item animation \"bres_fpsfist\" plays its sound \"bsnd_swinx\", which no loaded world's sound bank "
       "holds: "
       "play would be silent, in \"@\""},
      {"OrvaneBase.pdb",
       [](WorldImage& base) { return Replace(base, "bsnd_spellcast" + kNul, "bsnd_spellcasx" + kNul); }, 111,
       "Spell \"base_spellheal\" plays the casting sound \"bsnd_spellcasx\", which no loaded world's sound "
       "bank "
       "holds: play would be silent, in \"@\""},
      // An item class's icon and the animation its items are held by.
      {"OrvaneRes.pdb",
       [](WorldImage& res) {
         return Replace(res, "bres_isword" + kNul + "bres_fpsswing" + kNul,
                        "bres_iswore" + kNul + "bres_fpsswing" + kNul);
       },
       156,
       "Item class \"bres_sword\" shows the item picture \"bres_iswore\", which no loaded world has: its "
       "items would "
       "be blank, in \"@\""},
      {"OrvaneRes.pdb",
       [](WorldImage& res) {
         return Replace(res, "bres_isword" + kNul + "bres_fpsswing" + kNul,
                        "bres_isword" + kNul + "bres_fpsswinx" + kNul);
       },
       157,
       "Item class \"bres_sword\" is held as the item animation \"bres_fpsswinx\", which no loaded world "
       "has: its "
       "items would show nothing in hand, in \"@\""},
      // A fire no world has, a spell effect, a portrait, an interior and a greeting.
      {"OrvaneRes.pdb",
       [](WorldImage& res) { return Replace(res, "bres_animfire" + kNul, "bres_animfirx" + kNul); }, 141,
       "Map object \"bres_gate01\" is drawn with the map object \"bres_animfirx\", which no loaded world "
       "has, in "
       "\"@\""},
      {"OrvaneBase.pdb",
       [](WorldImage& base) { return Replace(base, "bres_mindwave" + kNul, "bres_mindwavx" + kNul); }, 151,
       "Spell \"base_spellcalm\" is shown as the spell effect \"bres_mindwavx\", which no loaded world has: "
       "its cast "
       "would show nothing, in \"@\""},
      {"OrvaneBase.pdb",
       [](WorldImage& base) {
         const std::string smith = "Bera the Smith" + kNul + kNul;
         return Replace(base, smith + "bres_guard" + kNul, smith + "bres_guarx" + kNul);
       },
       131,
       "NPC \"base_npcsmith\" shows the portrait \"bres_guarx\", which is no face and no monster look with a "
       "portrait picture of the loaded worlds: its conversations would show no face, in \"@\""},
      {"OrvaneBase.pdb",
       [](WorldImage& base) { return Replace(base, "base_shop" + kNul, "base_shox" + kNul); }, 132,
       "NPC \"base_npcsmith\" receives in the interior \"base_shox\", which no loaded world has: its "
       "interior would "
       "show no picture, in \"@\""},
      {"OrvaneBase.pdb",
       [](WorldImage& base) {
         Replace(base, "base_greetsmith" + kNul, "base_greetsmitx" + kNul);
         return base.Locate(std::string(1, '*') + "base_npcsmith" + kNul).first;
       },
       123,
       "NPC \"base_npcsmith\" in @ names the greeting \"base_greetsmith\", which is no conversation of its "
       "world "
       "or of one opened before it: it would never be spoken",
       "Objects/SNpcTypes"},
      // Faces: one without its picture; a head creation offers that is no face; the head creation shows
      // first, and the one it shows for a race (renamed), no faces.
      {"OrvaneRes.pdb",
       [](WorldImage& res) { return Replace(res, "&bres_head05" + kNul, "&bres_hexd05" + kNul); }, 161,
       "Face \"bres_hexd05\" is no picture of the loaded worlds: a portrait of it would be black, in \"@\""},
      {"OrvaneRes.pdb",
       [](WorldImage& res) {
         Replace(res, "&bres_head05" + kNul, "&bres_head34" + kNul);
         return res.Locate("bres_head05" + kNul).first;
       },
       162,
       "The picture \"bres_head05\" is one character creation offers as a portrait, but no face of the "
       "loaded "
       "worlds: a character who took it would wear it black, in \"@\""},
      {"OrvaneRes.pdb",
       [](WorldImage& res) {
         ReplaceEverywhere(res, "bres_head00_raceetherim", "bres_xead00_raceetherim");
         return res.Locate("&bres_head05" + kNul).first;
       },
       171,
       "The portrait character creation shows first, \"bres_head00_raceetherim\", is no face with a picture "
       "of the "
       "loaded worlds: a new character would wear it black, in \"@\"",
       "Game/SWorldNames",
       nullptr,
       {"worlds/bres/head00_raceetherim.bmp", "worlds/bres/xead00_raceetherim.bmp"}},
      {"OrvaneBase.pdb",
       [](WorldImage& base) {
         Replace(base, "base_seiry" + kNul + "Seiry" + kNul, "base_seiry" + kNul + "Seirx" + kNul);
         return WorldImage::Sample("OrvaneRes.pdb").Locate("&bres_head05" + kNul).first;
       },
       172,
       "The portrait character creation shows for the race \"Seirx\", \"bres_head00_raceseirx\", is no face "
       "with a "
       "picture of the loaded worlds: a character of that race would wear it black, in \"@\"",
       "Game/SWorldNames", "OrvaneRes.pdb"},
      // The ability a race gives, which the world dropped.
      {"OrvaneBase.pdb",
       [](WorldImage& base) {
         Replace(base, "base_ability_seiry" + kNul, "base_ability_seirx" + kNul);
         return base.Locate("base_seiry" + kNul + "Seiry" + kNul).first;
       },
       173,
       "The race \"Seiry\" gives a new character the ability \"base_ability_seiry\", which no loaded world "
       "has: the "
       "character would have none, in \"@\""},
      // Pictures play loads by name and shows nothing without: a cut-scene page's, an interior's frame, a
      // sky's second picture; and the program a page runs.
      {"OrvaneRes.pdb",
       [](WorldImage& res) { return ReplaceSecond(res, "bres_credits1" + kNul, "bres_credits9" + kNul); },
       114,
       "Cut-scene \"bres_credits\" shows on a page the picture \"bres_credits9\", which is no picture of the "
       "loaded worlds: it would show nothing, in \"@\""},
      {"OrvaneRes.pdb",
       [](WorldImage& res) { return Replace(res, "bres_introseen" + kNul, "bres_introseex" + kNul); }, 191,
       "Cut-scene \"bres_intro\" runs on a page the program \"bres_introseex\", which no loaded world has: "
       "the page would run nothing, in \"@\""},
      {"OrvaneBase.pdb",
       [](WorldImage& base) { return ReplaceSecond(base, "base_shop1" + kNul, "base_shop9" + kNul); }, 114,
       "Interior \"base_shop\" shows as a frame \"base_shop9\", which is no picture of the loaded worlds: it "
       "would show nothing, in \"@\""},
      {"OrvaneBase.pdb",
       [](WorldImage& base) {
         const uint16_t id = base.Locate("Abase_skyday0" + kNul).first;
         const PdbRecord record = OrvaneTest::RecordOf(base.Record(id));
         SArchive in(nullptr);
         in.AttachRecord(record);
         SSkies skies;
         skies.SerializeChunk(in, 133);
         skies.records[0]->secondPicture = "base_skydayxy";
         base.SetRecord(id, OrvaneTest::Written([&](SArchive& out) { skies.SerializeChunk(out, 133); }));
         return id;
       },
       114,
       "Sky \"base_skyday0\" shows as its second picture \"base_skydayxy\", which is no picture of the "
       "loaded "
       "worlds: it would show nothing, in \"@\""},
      // The key of a monster's entry names the NPC its scripts and its talk find; one that names an NPC
      // opens.
      {"OrvaneBase.pdb",
       [](WorldImage& base) {
         return SetEntryTexts(base, "base_yewyard_scarecrow", "base_npcnone", "base_yewyard_scarecrow");
       },
       104,
       "Entry 2 \"base_yewyard_scarecrow\" of map \"base_yewyard\", the entry of a monster, has the key "
       "\"base_npcnone\", which is no NPC of the loaded worlds: its scripts would find no NPC, in \"@\""},
      {"OrvaneBase.pdb",
       [](WorldImage& base) {
         return SetEntryTexts(base, "base_yewyard_scarecrow", "base_npcelder", "base_yewyard_scarecrow");
       },
       0, nullptr},
      // The base world's id in capitals: the game finds its packages by their ids.
      {"OrvaneBase.pdb",
       [](WorldImage& base) {
         return Replace(base, "The Vale of Orvane" + kNul + "base" + kNul,
                        "The Vale of Orvane" + kNul + "BASE" + kNul);
       },
       61,
       "The package \"OrvaneBase\" has the world id \"BASE\", but the game finds it by the id \"base\" "
       "(world ids are "
       "compared as written), in \"@\"",
       "Game/SWorldList"},
      // Names play has a rule of its own for: a door's key that no item type has (the door is as without a
      // key); a monster's NPC that no world has, while a conversation of the type's name answers; a variant
      // an item picture loads with its picture, which no world has (it is skipped); the picture of a page the
      // introduction shows as its own animation; an entry of a name that one before it has (the first is
      // found).
      {"OrvaneBase.pdb",
       [](WorldImage& base) { return SetEntryTexts(base, "base_d1_dendoor", "base_nokey", nullptr); }, 0,
       nullptr},
      {"OrvaneBase.pdb", GiveTheOldRatNoNpc, 0, nullptr},
      {"OrvaneRes.pdb",
       [](WorldImage& res) {
         return ReplaceSecond(res, "bres_ipotionblue" + kNul, "bres_ipotionbluf" + kNul);
       },
       0, nullptr},
      {"OrvaneRes.pdb",
       [](WorldImage& res) { return ReplaceSecond(res, "bres_intro1" + kNul, "bres_intro9" + kNul); }, 0,
       nullptr},
      // The variants a monster look, a map object and a spell effect load with their pictures, one of
      // which no world has: it is skipped too.
      {"OrvaneRes.pdb",
       [](WorldImage& res) {
         return LoadAVariantNoWorldHas<SMonsterTypes>(
             res, SMonsterTypes::kLooksTag, [](SMonsterTypes& t, SArchive& a) { t.SerializeLooks(a, 133); },
             [](SMonsterTypes& t) -> SNamedRecord& { return *t.appearances[0]; });
       },
       0, nullptr},
      {"OrvaneBase.pdb",
       [](WorldImage& base) {
         return LoadAVariantNoWorldHas<SMapObjects>(
             base, SMapObjects::kChunkTag, [](SMapObjects& t, SArchive& a) { t.SerializeChunk(a, 133); },
             [](SMapObjects& t) -> SNamedRecord& { return *t.Find("base_well"); });
       },
       0, nullptr},
      {"OrvaneRes.pdb",
       [](WorldImage& res) {
         return LoadAVariantNoWorldHas<SSpellEffects>(
             res, SSpellEffects::kChunkTag, [](SSpellEffects& t, SArchive& a) { t.SerializeChunk(a, 133); },
             [](SSpellEffects& t) -> SNamedRecord& { return *t.records[0]; });
       },
       0, nullptr},
      {"OrvaneBase.pdb", NameThePlaqueAsTheDoor, 0, nullptr},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.detail != nullptr ? change.detail : "opens");
    WorldImage image = WorldImage::Sample(change.file);
    const uint16_t record = change.make(image);
    image.InstallIn(user.path() + "/docs", change.file);
    if (change.pictureFile.first != nullptr) {
      const std::filesystem::path to = Changed() + "/" + change.pictureFile.second;
      std::filesystem::create_directories(to.parent_path());
      std::filesystem::copy_file(OrvaneTest::SampleDataFolder() + "/" + change.pictureFile.first, to);
    }
    if (change.detail == nullptr) {
      OpenAndLookUp();
    } else {
      std::string detail = change.detail;
      const std::string holder = change.recordIn != nullptr ? change.recordIn : change.file;
      detail.replace(detail.find('@'), 1, FileOf(holder) + " record " + std::to_string(record));
      EXPECT_FATAL_DETAIL(OpenAndLookUp(), FatalHead(change.source, change.line), detail);
    }
    std::filesystem::remove_all(user.path() + "/docs");
  }
}

// Play on those worlds keeps to the rules it has for what the names find: the old rat without its NPC
// talks through the conversation of its type's name, the den's door with a key no item type has opens
// on use as an unlocked door does, and the lever opens the first entry of the name its program gives.
class WorldNamesPlay : public OrvaneTest::SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    startOptions.user = user.path();
  }
  OrvaneTest::TempDir user{"orvane-names-"};
};

TEST_F(WorldNamesPlay, PlayKeepsItsOwnRulesForWhatTheNamesFind) {
  WorldImage base = WorldImage::Sample("OrvaneBase.pdb");
  GiveTheOldRatNoNpc(base);
  SetEntryTexts(base, "base_d1_dendoor", "base_nokey", nullptr);
  NameThePlaqueAsTheDoor(base);
  base.InstallIn(user / "docs", "OrvaneBase.pdb");
  SStateGame& s = StartExploring();
  SGame& g = game();
  g.currentState = &s;

  GoTo("base_yewcrypt", 2, 4, 1);
  ASSERT_STREQ(s.map->FindMonsterById(2)->type->npcName, "base_npcnone");
  s.OnKeyDown(kKeyUse);
  ASSERT_EQ(g.currentState, static_cast<SState*>(g.stateDialog.get()));
  ASSERT_NE(g.stateDialog->currentConversation, nullptr);
  EXPECT_STREQ(g.stateDialog->currentConversation->name.name, "base_oldrat");
  g.SwitchState(SGameContext::kStateBack);
  ASSERT_EQ(g.currentState, static_cast<SState*>(&s));

  GoTo("base_d1", 19, 6, 0);
  SDungeonMap& cellar = *s.map;
  const SMapEntry& den = *cellar.FindEntryByName("base_d1_dendoor");
  ASSERT_STREQ(den.names->npcKey, "base_nokey");
  s.OnKeyDown(kKeyUse);
  EXPECT_NE(den.flags & SMapObject::kEntryOpening, 0) << "the den's door opens";

  std::vector<SMapEntry*> doors;
  for (const auto& entry : cellar.entries)
    if (entry->GetName() != nullptr && std::string(entry->GetName()) == "base_d1_door")
      doors.push_back(entry.get());
  ASSERT_EQ(doors.size(), 2u);
  const uint8_t plaqueFlags = doors[1]->flags;
  ASSERT_NE(doors[0]->flags & SMapObject::kEntryOff, 0) << "the first room's door starts closed";
  SMapEntry& lever = *cellar.FindEntryByName("base_d1_lever");
  SEngineManager& engine = *g.engineManager;
  engine.SetObjectContext(SEngineManager::kEventUse, &lever, &cellar, nullptr, nullptr, lever.x, lever.y, -1,
                          1, SEngineManager::kContextGame);
  engine.RunEntryScript();
  EXPECT_NE(doors[0]->flags & SMapObject::kEntryOpening, 0) << "the first of the name opens";
  EXPECT_EQ(doors[1]->flags, plaqueFlags) << "the plaque after it stays as it was";
}

}  // namespace
