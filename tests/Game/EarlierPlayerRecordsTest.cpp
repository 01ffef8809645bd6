// Games saved on the sample world as it was, continued on a later version of it: a portrait picture
// taken away, an item type that is worn elsewhere now or keeps a lower best condition, a spell moved to
// another school. Each save loads, a log line says what was changed, everything else is held as it was
// saved, and saved again it stays as it loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Game/SSaveManager.h"
#include "Objects/SFace.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SSpell.h"
#include "States/SStateGame.h"
#include "States/SStateGenerate.h"
#include "States/SStateInventory.h"
#include "support/EarlierSaveTest.h"
#include "support/SampleGame.h"
#include "support/SaveContents.h"
#include "support/WorldFixtures.h"
#include "support/WorldImage.h"

namespace {

using OrvaneTest::WorldImage;

// The version the sample worlds are written in.
constexpr int kEarlierWorldVersion = 133;

// The world record that starts with the tag and the name, read and written again by the record's own
// serializer with the edit between; what followed the record in its place stays after it.
template <class Record>
void EditEarlierRecord(WorldImage& world, uint8_t tag, const std::string& name,
                       const std::function<void(Record&)>& edit) {
  const auto [id, at] = world.Locate(std::string(1, char(tag)) + name + '\0');
  ASSERT_NE(id, 0) << name;
  ASSERT_EQ(at, 0u) << name << " begins its record";
  const std::vector<uint8_t> bytes = world.Record(id);
  const PdbRecord record = OrvaneTest::RecordOf(bytes);
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  Record read;
  read.Serialize(archive, kEarlierWorldVersion);
  const auto write = [&](SArchive& out) { read.Serialize(out, kEarlierWorldVersion); };
  std::vector<uint8_t> written = OrvaneTest::Written(write);
  ASSERT_LE(written.size(), bytes.size()) << name;
  ASSERT_TRUE(std::equal(written.begin(), written.end(), bytes.begin())) << name << " is written as it reads";
  edit(read);
  std::vector<uint8_t> edited = OrvaneTest::Written(write);
  edited.insert(edited.end(), bytes.begin() + std::ptrdiff_t(written.size()), bytes.end());
  world.SetRecord(id, edited);
}

// Every place of the name in the image gets another name of its length.
void RenameEverywhere(WorldImage& world, const std::string& from, const std::string& to) {
  ASSERT_EQ(from.size(), to.size());
  std::vector<uint8_t>& bytes = world.bytes();
  int renamed = 0;
  for (auto at = bytes.begin();
       (at = std::search(at, bytes.end(), from.begin(), from.end())) != bytes.end();) {
    at = std::copy(to.begin(), to.end(), at);
    ++renamed;
  }
  ASSERT_GT(renamed, 0) << from;
}

class EarlierPlayerRecords : public OrvaneTest::EarlierSaveTest {
 protected:
  // The game closes as the window's close closes it: its exit save is the save to continue. What
  // the game held then.
  void CloseGame() {
    held = OrvaneTest::SaveHoldings(game());
    driver.reset();
    ASSERT_TRUE(std::filesystem::exists(user / "saved/Orvane/Save0.save")) << "the exit save";
  }

  // The game started again with the worlds of the Documents folder, and the exit save continued as
  // the main menu's Continue does; false when refused.
  bool Continue() {
    StartGame();
    return EarlierSaveTest::Continue();
  }

  // The log line of a load that changed what it says.
  std::string Changed(const std::string& what) { return Loaded(", but " + what); }

  // The held things, one line taken out or put in for each change the load named.
  std::vector<std::string> HeldBut(const std::vector<std::string>& without,
                                   const std::vector<std::string>& with) {
    std::vector<std::string> expected = held;
    for (const std::string& line : without) {
      const auto at = std::find(expected.begin(), expected.end(), line);
      EXPECT_NE(at, expected.end()) << line;
      if (at != expected.end()) expected.erase(at);
    }
    expected.insert(expected.end(), with.begin(), with.end());
    std::sort(expected.begin(), expected.end());
    return expected;
  }

  SItemEntry* Carried(const char* typeName) {
    for (SItemEntry* entry : game().player.inventory.entries)
      if (std::string(entry->type->name.name) == typeName) return entry;
    return nullptr;
  }

  std::vector<std::string> held;
};

// A portrait the later worlds took away, picture and face: the character takes its race's portrait, as
// character creation shows it first. (A later world that keeps a head's picture but not its face, or
// drops a race's head, is refused when it opens: creation would offer a portrait play draws black.)
TEST_F(EarlierPlayerRecords, APortraitTakenAwayBecomesTheOneCreationShowsFirst) {
  struct Case {
    std::vector<std::string> renamed;
    const char* portrait;
    // Only the face taken away, the picture kept.
    bool faceOnly;
  };
  const Case cases[] = {
      {{"bres_head07"}, "bres_head00_raceseiry", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.portrait);
    std::filesystem::remove_all(user / "saved");
    std::filesystem::remove_all(user / "docs");
    // A Seiry with the eighth head, as the player picks them on the creation screen.
    StartGame();
    SGame& g = game();
    SStateGenerate& creation = *g.stateGenerate;
    g.SwitchState(SGame::kStateGenerate);
    creation.OnCommand(SStateGenerate::kChangeRace);
    creation.racePicker.selectedRace = 3;
    creation.OnCommand(25);  // the picker's OK
    ASSERT_EQ(creation.portraitName, "bres_head00_raceseiry");
    for (int step = 0; step < 40 && creation.portraitName != "bres_head07"; ++step)
      creation.OnCommand(SStateGenerate::kNextPortrait);
    ASSERT_EQ(creation.portraitName, "bres_head07");
    g.SwitchState(creation.OnCommand(SStateGenerate::kStart));
    ASSERT_EQ(g.currentState, static_cast<SState*>(g.stateGame.get()));
    Settle(*g.stateGame);
    ASSERT_EQ(g.player.portrait, "bres_head07");
    ASSERT_NO_FATAL_FAILURE(CloseGame());

    WorldImage res = WorldImage::Sample("OrvaneRes.pdb");
    for (const std::string& name : c.renamed) {
      std::string other = name;
      other[6] = 'x';
      if (c.faceOnly)
        res.ReplaceText(std::string(1, char(SFace::kTag)) + name + '\0',
                        std::string(1, char(SFace::kTag)) + other + '\0');
      else
        ASSERT_NO_FATAL_FAILURE(RenameEverywhere(res, name, other));
    }
    res.InstallIn(user / "docs", "OrvaneRes.pdb");
    // A renamed picture is a picture of the later world, with its file.
    for (const std::string& name : c.renamed) {
      if (c.faceOnly) continue;
      std::string other = name;
      other[6] = 'x';
      const std::string folder = user / "docs/Orvane/worlds/bres/";
      std::filesystem::create_directories(folder);
      std::filesystem::copy_file(OrvaneTest::SampleDataFolder() + "/worlds/bres/" + name.substr(5) + ".bmp",
                                 folder + other.substr(5) + ".bmp");
    }
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{Changed(
                  "the portrait \"bres_head07\" is no " + std::string(c.faceOnly ? "face" : "picture") +
                  " of the loaded worlds and becomes \"" + std::string(c.portrait) + "\"")});
    // The character sheet shows it.
    EXPECT_NE(game().faces.Find(game().player.portrait.c_str()), nullptr);
    EXPECT_EQ(game().player.portrait, c.portrait);
    EXPECT_EQ(game().player.race, 3);
    EXPECT_EQ(OrvaneTest::SaveHoldings(game()), held);
    ASSERT_NO_FATAL_FAILURE(ExpectSavedAgainUnchanged());
    // The save and load screen reads the character from the slot as the load does.
    const std::unique_ptr<SSaveSlotInfo> slot = game().saveManager.ReadSlotInfo(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->playerName, game().player.name);
    driver.reset();
  }
}

// The fur boots a later world makes a helm: taken off, they stay carried.
TEST_F(EarlierPlayerRecords, AWornItemThatCannotGoWhereItIsWornIsTakenOffAndStaysCarried) {
  StartExploring();
  ASSERT_NE(game().player.equipment[11], nullptr);
  ASSERT_STREQ(game().player.equipment[11]->type->name.name, "base_boots_fur");
  ASSERT_NO_FATAL_FAILURE(CloseGame());

  WorldImage base = WorldImage::Sample("OrvaneBase.pdb");
  ASSERT_NO_FATAL_FAILURE(
      EditEarlierRecord<SItemType>(base, SItemType::kTag, "base_boots_fur", [](SItemType& type) {
        ASSERT_EQ(type.subclass, 6);
        type.subclass = 4;
      }));
  base.InstallIn(user / "docs", "OrvaneBase.pdb");
  ASSERT_TRUE(Continue());
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{Changed(
                "the item \"base_boots_fur\" worn in slot 11, where it cannot go any more, is taken off")});
  const SPlayer& player = game().player;
  EXPECT_EQ(player.equipment[11], nullptr);
  EXPECT_EQ(player.equipment[1], nullptr) << "no helm is put on in its place";
  EXPECT_NE(Carried("base_boots_fur"), nullptr);
  EXPECT_EQ(OrvaneTest::SaveHoldings(game()), HeldBut({"worn 11 base_boots_fur"}, {}));
  ASSERT_NO_FATAL_FAILURE(ExpectSavedAgainUnchanged());
}

// The short sword carried and the round shield dropped on the floor, in condition 1000, of types
// whose best condition a later world lowers to 800.
TEST_F(EarlierPlayerRecords, AConditionAboveItsTypesMostIsBroughtToIt) {
  StartExploring();
  ASSERT_NE(Carried("base_shield_woodenround"), nullptr);
  ASSERT_NO_FATAL_FAILURE(DropOnTheFloor("base_shield_woodenround"));
  ASSERT_EQ(Carried("base_shield_woodenround"), nullptr);
  SItemEntry* sword = Carried("base_weap_shortswordcheap");
  ASSERT_NE(sword, nullptr);
  ASSERT_EQ(sword->value, 1000);
  ASSERT_NO_FATAL_FAILURE(CloseGame());
  ASSERT_EQ(std::count_if(held.begin(), held.end(),
                          [](const std::string& line) {
                            return line.find(" pile ") != std::string::npos &&
                                   line.find(" base_shield_woodenround") != std::string::npos;
                          }),
            1)
      << "the floor holds the shield";

  WorldImage base = WorldImage::Sample("OrvaneBase.pdb");
  for (const char* name : {"base_weap_shortswordcheap", "base_shield_woodenround"})
    ASSERT_NO_FATAL_FAILURE(EditEarlierRecord<SItemType>(base, SItemType::kTag, name, [](SItemType& type) {
      ASSERT_EQ(type.maxCondition, 1000);
      type.maxCondition = 800;
    }));
  base.InstallIn(user / "docs", "OrvaneBase.pdb");
  ASSERT_TRUE(Continue());
  // The maps' piles are read before the player.
  EXPECT_EQ(
      LogLines(),
      (std::vector<std::string>{
          Changed(
              "the item \"base_shield_woodenround\" in condition 1000 is brought to its type's most, 800"),
          Changed(
              "the item \"base_weap_shortswordcheap\" in condition 1000 is brought to its type's most, 800"),
      }));
  EXPECT_EQ(Carried("base_weap_shortswordcheap")->value, 800);
  EXPECT_EQ(game().player.equipment[5], Carried("base_weap_shortswordcheap")) << "still in the hand";
  EXPECT_EQ(OrvaneTest::ImpossibleSaveValues(game()), std::vector<std::string>{});
  EXPECT_EQ(OrvaneTest::SaveHoldings(game()), held);
  ASSERT_NO_FATAL_FAILURE(ExpectSavedAgainUnchanged());
}

// The healing spell a later world moves to the protection school is known there; a later world that
// moves it to a school no character learns from is refused when it opens.
TEST_F(EarlierPlayerRecords, ASpellMovedToAnotherSchoolIsKnownUnderItsOwn) {
  struct Case {
    uint8_t school;
    const char* line;
    std::vector<std::string> with;
  };
  const Case cases[] = {
      {2,
       "the spell \"base_spellcurelightwounds\" known under school 1 is filed under its own school, 2",
       {"spell 2 base_spellcurelightwounds"}},
      {7, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.school));
    std::filesystem::remove_all(user / "saved");
    std::filesystem::remove_all(user / "docs");
    StartExploring();
    ASSERT_EQ(game().player.spellsBySchool[1].size(), 1u);
    ASSERT_STREQ(game().player.spellsBySchool[1][0]->name.name, "base_spellcurelightwounds");
    ASSERT_NO_FATAL_FAILURE(CloseGame());

    WorldImage base = WorldImage::Sample("OrvaneBase.pdb");
    ASSERT_NO_FATAL_FAILURE(
        EditEarlierRecord<SSpell>(base, SSpell::kTag, "base_spellcurelightwounds", [&](SSpell& spell) {
          ASSERT_EQ(spell.school, 1);
          spell.school = c.school;
        }));
    base.InstallIn(user / "docs", "OrvaneBase.pdb");
    if (c.line == nullptr) {
      EXPECT_FATAL_AT(Continue(), "Objects/SSpells", 96);
      driver.reset();
      continue;
    }
    ASSERT_TRUE(Continue());
    EXPECT_EQ(LogLines(), std::vector<std::string>{Changed(c.line)});
    EXPECT_TRUE(game().player.spellsBySchool[1].empty());
    EXPECT_EQ(OrvaneTest::ImpossibleSaveValues(game()), std::vector<std::string>{});
    EXPECT_EQ(OrvaneTest::SaveHoldings(game()), HeldBut({"spell 1 base_spellcurelightwounds"}, c.with));
    ASSERT_NO_FATAL_FAILURE(ExpectSavedAgainUnchanged());
    driver.reset();
  }
}

}  // namespace
