/*
 * Exercises the dialog in which the player repairs gear with tools of their own. It keeps two
 * lists, usable tools and damaged items; a repair wears the selected tool, rolls against the skill
 * and raises the condition of the selected item, after which both lists have to follow the new
 * values. Outcomes are checked in two ways: as ranges over many seeds, and exactly, with the twin
 * generator making the same draws beside the dialog. A full repair is also counted in the Steam
 * statistics, if their object exists. Opening, layout and repair have fatal checks, which come
 * last.
 */
#include "Dialogs/SDialogRepair.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dialogs/ExplorationDialogFixture.h"
#include "Steam/StatsAndAchievements.h"
#include "support/FakeSteamClient.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

constexpr int kRepair = 14;

class SDialogRepairTest : public ExplorationDialogFixture {
 protected:
  void SetUp() override {
    ExplorationDialogFixture::SetUp();
    for (const char* id :
         {"controls/inventory/moreup", "controls/inventory/moreupp", "controls/inventory/moredown",
          "controls/inventory/moredownp", "controls/inventory/repair", "controls/inventory/repairp",
          "controls/general/background"})
      WritePicture(id, 4, 4);
    game->player.race = 2;
    tool = &Type(SItemType::kClassRepairTool, 1, "base_repairkit", "Trousse");
    sword = &Type(SItemType::kClassWeapon, 1, "base_sword", "Ep$e");
    AddRepairSounds();
    Own(dialog);
  }
  void TearDown() override {
    // The static pointer is cleared before the object goes, or the next test would find it
    // pointing at freed memory.
    StatsAndAchievements::instance = nullptr;
    stats.reset();
    ExplorationDialogFixture::TearDown();
  }

  void AddRepairSounds() {
    for (const char* name : {"bsnd_repairok", "bsnd_repairfail"}) {
      std::unique_ptr<SSound> sound = WaveEntry(300, 10);
      sound->name.SetName(name);
      game->sounds.entries.Add(std::move(sound));
    }
  }
  // The repair sounds are registered again after they have been read, so that the next repair
  // finds them. A test that repairs in a loop has to call this in each round.
  std::string Named() {
    const std::string heard = HeardNamed();
    AddRepairSounds();
    return heard;
  }

  // The owner's opening from a used tool.
  void Open(const SItemEntry* used) {
    dialog.Open();
    // The tool is looked up after the dialog has opened. A tool that is not listed gives -1, which
    // leaves the dialog without a selected tool.
    dialog.selectedTool = dialog.IndexOfItem(used);
    dialog.ShowSelectedTool();
    dialog.FillItemList();
  }

  SItemType* tool = nullptr;
  SItemType* sword = nullptr;
  SDialogRepair dialog;
  FakeSteamClient steam;
  std::unique_ptr<StatsAndAchievements> stats;
};

TEST_F(SDialogRepairTest, TheListsTakeWornWeaponsAndArmourAndUsableTools) {
  SItemType& flagged = Type(SItemType::kClassWeapon, 1, "flagged", "Marqu$e");
  flagged.flags = 0x10;
  SItemType& throwing = Type(SItemType::kClassWeapon, 8, "throw", "Dague de jet");
  SItemType& quiver = Type(SItemType::kClassWeapon, 11, "quiver", "Carquois");
  SItemType& bolts = Type(SItemType::kClassWeapon, 13, "bolts", "Carreaux");
  SItemType& plate = Type(SItemType::kClassHeavyArmour, 1, "plate", "Armure");
  SItemType& leather = Type(SItemType::kClassLightArmour, 1, "leather", "Cuir");
  SItemType& odd = Type(SItemType::kClassLightArmour, 2, "odd", "Sans maximum");
  // With a maximum of 0 an item counts as whole, so this one is not listed as damaged although its
  // value is 0. The same rule makes the tool below usable.
  odd.maxCondition = 0;
  SItemType& oddTool = Type(SItemType::kClassRepairTool, 1, "oddtool", "Outil sans maximum");
  oddTool.maxCondition = 0;
  SItemType& ring = Type(SItemType::kClassAccessory, 1, "ring", "Anneau");

  Give(flagged, 10);
  Give(throwing, 10);
  Give(quiver, 10);
  Give(bolts, 10);
  const SItemEntry& whole = Give(*sword, 1000);
  const SItemEntry& worn = Give(*sword, 400);
  Give(plate, 999);
  Give(leather, 0);
  Give(odd, 0);
  Give(ring, 5);
  // The limit is 10 percent: 99 of 1000 falls below it and 100 just meets it, so this tool is left
  // out and the next one stays.
  const SItemEntry& broken = Give(*tool, 99);  // below 10 percent
  const SItemEntry& tenth = Give(*tool, 100);  // exactly 10 percent
  Give(oddTool, 0);
  const SMediaObject* toolPicture = ClassPictures(*tool);
  Open(&tenth);
  // The tool shows its class's inventory picture, as the item grid does.
  EXPECT_EQ(dialog.toolIcon.picture, toolPicture);

  std::vector<std::string> rows;
  for (const SListBoxItem& row : dialog.itemList.rows) rows.push_back(row.text + " / " + row.detail);
  // The percentage is rounded down: 999 of 1000 gives 99, which reads "bonne" and still counts as
  // damaged.
  EXPECT_EQ(rows, (std::vector<std::string>{"Ep$e / moyenne", "Armure / bonne", "Cuir / cass$e"}));
  ASSERT_EQ(dialog.tools.size(), 2u);
  EXPECT_EQ(dialog.selectedTool, 0);
  EXPECT_EQ(dialog.toolText.title, "Trousse");
  EXPECT_NE(dialog.toolText.pages[0].find("Durabilit$: ab=m$e"), std::string::npos);
  EXPECT_FALSE(dialog.previousToolButton.state & SCtrl::kVisible);
  EXPECT_TRUE(dialog.nextToolButton.state & SCtrl::kVisible);
  dialog.OnCommand(SDialogRepair::kCommandNextTool);
  EXPECT_EQ(dialog.toolText.title, "Outil sans maximum");
  EXPECT_NE(dialog.toolText.pages[0].find("parfaite"), std::string::npos) << "no maximum counts as whole";

  // The search covers the damaged items as well as the tools, and this sword is the first item
  // listed. What stands in neither list gives -1, and so does null.
  EXPECT_EQ(dialog.IndexOfItem(&worn), 0);
  EXPECT_EQ(dialog.IndexOfItem(&whole), -1);
  EXPECT_EQ(dialog.IndexOfItem(&broken), -1);
  EXPECT_EQ(dialog.IndexOfItem(nullptr), -1);

  // Opened from the broken tool: no tool shown, and the next arrow offers the first.
  Open(&broken);
  EXPECT_EQ(dialog.selectedTool, -1);
  EXPECT_EQ(dialog.toolText.title, "");
  EXPECT_TRUE(dialog.nextToolButton.state & SCtrl::kVisible);
  // An item is selected but no tool is, so the command must leave before it draws, wears or plays
  // a sound.
  dialog.OnCommand(SDialogRepair::kCommandRepair);
  EXPECT_EQ(worn.value, 400) << "no tool, no repair";
  EXPECT_EQ(Named(), "");
}

TEST_F(SDialogRepairTest, WearAndOutcomeFollowTheSkill) {
  // The tool's loss per attempt and the blade's condition after it (from 100 of 1000), by skill.
  struct Case {
    int skill;
    int lossMin, lossMax;
    bool alwaysMended;
    int mendedMin, mendedMax;  // after a success
  };
  // The rows fit one pattern. With w = (120 - skill) / 2 the tool loses w to 2w - 1, so skill 50
  // costs 35 to 69. With g = 150 + skill the item gains 2g to 3g - 1, so skill 50 lifts it from
  // 100 to between 500 and 699. The roll of 0 to 99 must not exceed twice the skill, which skill
  // 50 cannot miss.
  const Case cases[] = {
      {120, 0, 0, true, 1000, 1000},  // restores in full, the tool untouched
      {119, 0, 0, true, 638, 906},    // the tool loses nothing
      {50, 35, 69, true, 500, 699},   // success certain
      {0, 60, 119, false, 400, 549},  // success needs a roll of 0
  };
  for (const Case& c : cases) {
    int failures = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(std::to_string(c.skill) + " seed " + std::to_string(seed));
      // Tool and blade are made new for each seed, as the last round has changed both.
      game->player.inventory.entries.DeleteNamedItems();
      game->player.skills[kRepair] = uint16_t(c.skill);
      game->player.practice[kRepair] = 0;
      SItemEntry& kit = Give(*tool, 1000);
      SItemEntry& blade = Give(*sword, 100);
      Open(&kit);
      ASSERT_EQ(dialog.itemList.rows.size(), 1u);
      // The seed is set after opening, so that the repair starts from its first draw.
      game->random->SeedWith(seed);
      dialog.OnCommand(SDialogRepair::kCommandRepair);
      const int loss = 1000 - kit.value;
      EXPECT_GE(loss, c.lossMin);
      EXPECT_LE(loss, c.lossMax);
      // Practice grows by one for a failure as for a success, but no longer from skill 120 on.
      EXPECT_EQ(game->player.practice[kRepair], c.skill < 120 ? 1 : 0);
      const std::string sound = Named();
      // A success adds at least 300, so an unchanged value can only mean a failure.
      if (blade.value == 100) {
        EXPECT_FALSE(c.alwaysMended);
        EXPECT_EQ(sound, "bsnd_repairfail");
        ++failures;
        continue;
      }
      EXPECT_EQ(sound, "bsnd_repairok");
      EXPECT_GE(blade.value, c.mendedMin);
      EXPECT_LE(blade.value, c.mendedMax);
      // Only skill 120 reaches 1000 here and empties the list; skill 119 ends at 906 at most, so
      // its row stays.
      EXPECT_EQ(dialog.itemList.rows.size(), blade.value == 1000 ? 0u : 1u);
    }
    if (c.skill == 0) EXPECT_GT(failures, 30) << "one roll in a hundred mends at skill 0";
  }
}

TEST_F(SDialogRepairTest, APartRepairUpdatesItsRowAndAWornOutToolLeaves) {
  game->player.skills[kRepair] = 0;
  game->player.practice[kRepair] = 255;
  SItemEntry& first = Give(*tool, 1000);
  // The least wear at skill 0 is 60, which leaves at most 50 of the 110.
  SItemEntry& weak = Give(*tool, 110);  // any wear at skill 0 takes it below 10 percent
  SItemType& bigSword = Type(SItemType::kClassWeapon, 1, "big", "Grande $p$e");
  // The high maximum keeps one repair from finishing the blade, so its row has to survive with new
  // text.
  bigSword.maxCondition = 5000;
  SItemEntry& blade = Give(bigSword, 0);
  Open(&weak);
  ASSERT_EQ(dialog.selectedTool, 1);

  // Skill 0 succeeds on a roll of 0 only.
  const int w = 60;
  // The draws come in the dialog's order: wear, roll, and the gain only after a success. Drawing a
  // gain after a failure would put the twin one draw ahead for the second half of the test.
  const int wear = w + twin.Next(w);
  const bool success = twin.Next(100) == 0;
  const int gain = success ? 300 + twin.Next(150) : 0;
  dialog.OnCommand(SDialogRepair::kCommandRepair);
  EXPECT_EQ(weak.value, 110 - wear);
  EXPECT_EQ(game->player.inventory.Count(), 3) << "the tool stays in the pack";
  ASSERT_EQ(dialog.tools.size(), 1u);
  EXPECT_EQ(dialog.tools[0]->item, &first);
  // Index 1 was the worn tool, and with one tool left it has to fall back to 0.
  EXPECT_EQ(dialog.selectedTool, 0) << "the selection clamps";
  EXPECT_FALSE(dialog.nextToolButton.state & SCtrl::kVisible);
  EXPECT_EQ(game->player.practice[kRepair], 255);
  EXPECT_EQ(blade.value, gain);

  // A certain success that leaves the item short of its maximum keeps the row with its new word.
  game->player.skills[kRepair] = 119;
  dialog.Open();
  dialog.FillItemList();
  // The blade is emptied after the list was filled, so its row stays and the gain alone makes up
  // the final value.
  blade.value = 0;
  (void)twin.Next(0);    // no wear
  (void)twin.Next(100);  // the roll: at most 99, below 2 x 119
  // Here g is 150 + 119 = 269, so the gain is 538 to 806. That is 10 to 16 percent of 5000, within
  // the word that covers 10 to 29.
  const int gainAt119 = 2 * 269 + twin.Next(269);
  dialog.OnCommand(SDialogRepair::kCommandRepair);
  EXPECT_EQ(blade.value, gainAt119);
  ASSERT_EQ(dialog.itemList.rows.size(), 1u);
  EXPECT_EQ(dialog.itemList.selection, 0);
  EXPECT_EQ(dialog.itemList.rows[0].detail, "ab=m$e");  // 538..806 of 5000
  EXPECT_EQ(first.value, 1000) << "skill 119 wears nothing";
}

TEST_F(SDialogRepairTest, OnlyAFullRepairCountsAndTinkererUnlocksOnce) {
  // Without the stats object nothing is counted and nothing fails.
  game->player.skills[kRepair] = 120;
  SItemEntry& kit = Give(*tool, 1000);
  Give(*sword, 10);
  Open(&kit);
  dialog.OnCommand(SDialogRepair::kCommandRepair);
  EXPECT_TRUE(dialog.itemList.rows.empty());

  // The stored count has to be in place before the object is made and the callbacks run, since
  // that is when it is read.
  steam.stats["RepairCount"] = 98;
  stats = std::make_unique<StatsAndAchievements>();
  StatsAndAchievements::instance = stats.get();
  steam.RunCallbacks();
  ASSERT_TRUE(stats->statsReady);

  // A partial repair (skill 119, far below a high maximum) counts nothing.
  SItemType& tower = Type(SItemType::kClassHeavyArmour, 1, "tower", "Pavois");
  // One repair at skill 119 adds at most 806 of the 60000, so the piece stays damaged and listed
  // for the rest of the test.
  tower.maxCondition = 60000;
  Give(tower, 0);
  game->player.skills[kRepair] = 119;
  Open(&kit);
  dialog.OnCommand(SDialogRepair::kCommandRepair);
  EXPECT_EQ(stats->stats[StatsAndAchievements::kRepairCount], 98);

  game->player.skills[kRepair] = 200;
  for (int i = 0; i < 3; ++i) {
    Give(*sword, 10);
    Open(&kit);
    // The unfinished armour still holds the first row, so the new sword has to be picked as the
    // last one. The swords of earlier rounds are whole and no longer listed.
    dialog.itemList.SetSelection(int32_t(dialog.itemList.rows.size()) - 1);
    dialog.OnCommand(SDialogRepair::kCommandRepair);
  }
  EXPECT_EQ(stats->stats[StatsAndAchievements::kRepairCount], 101);
  // The count passes through 99, 100 and 101, and the achievement may be sent on just one of these
  // steps.
  EXPECT_EQ(steam.CountCalls("SetAchievement Tinkerer"), 1);
  EXPECT_EQ(kit.value, 1000) << "a master's repair spares the tool";
}

TEST_F(SDialogRepairTest, LayoutsAndFatalSites) {
  SItemEntry& kit = Give(*tool, 1000);
  Give(*sword, 10);
  Open(&kit);
  // Centred on the screen: (1920 - 1050) / 2 = 435 and (1080 - 880) / 2 = 100. A width of 1728
  // moves the left edge to 339.
  EXPECT_EQ(Box(dialog), Box(435, 100, 1050, 880));
  EXPECT_EQ(Box(dialog.repairButton), Box(435 + 421, 100 + 880 - kCorner - 96, 96, 76));
  EXPECT_EQ(Box(dialog.closeButton), Box(435 + 532, 100 + 880 - kCorner - 96, 96, 76));
  game->screenLayoutCode = 20;
  game->logicalWidth = 1728;
  dialog.Relayout();
  EXPECT_EQ(Box(dialog), Box(339, 100, 1050, 880));
  // A new layout must keep the rows and the chosen tool.
  EXPECT_EQ(dialog.itemList.rows.size(), 1u);
  EXPECT_EQ(dialog.selectedTool, 0);

  // A screen of each layout group's shape.
  struct Screen {
    int32_t width, height;
  };
  const Screen landscape{1440, 1080}, portrait{1080, 1440}, narrow{810, 1440}, low{1440, 810};
  // The entries belong to codes 21 to 30 in order, so code 21 is portrait and code 30 low.
  const Screen screens[] = {portrait, landscape, landscape, portrait, landscape,
                            portrait, narrow,    low,       narrow,   low};
  for (int code = 21; code <= 30; ++code) {
    game->screenLayoutCode = code;
    game->logicalWidth = screens[code - 21].width;
    game->logicalHeight = screens[code - 21].height;
    dialog.Relayout();
    for (const SCtrl* c : dialog.children) {
      EXPECT_GE(c->x, 0) << code << " " << Box(*c);
      EXPECT_GE(c->y, 0) << code << " " << Box(*c);
      EXPECT_LE(c->x + c->width, game->logicalWidth) << code << " " << Box(*c);
      EXPECT_LE(c->y + c->height, game->logicalHeight) << code << " " << Box(*c);
    }
  }
  // The usual size is restored first, so that the code alone causes the fatal error below.
  game->logicalWidth = 1920;
  game->logicalHeight = 1080;
  for (int code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(dialog.Open(), "Dialogs/SDialogRepair", 86);
  }
  game->screenLayoutCode = 19;
  Open(&kit);
  // There is one tool, so index 4 is out of range and stops the repair at its first check.
  dialog.selectedTool = 4;
  EXPECT_FATAL_AT(dialog.Repair(), "Dialogs/SDialogRepair", 363);
  // The tool index is valid again, so the repair gets as far as the check on the items.
  dialog.selectedTool = 0;
  // The entries are freed before the vector is cleared, because clearing a vector of plain
  // pointers does not free what they point to. The list box still shows its row, so the selection
  // now has no item behind it.
  SDialogLockpick::DeleteToolEntries(dialog.items);
  dialog.items.clear();
  EXPECT_FATAL_AT(dialog.Repair(), "Dialogs/SDialogRepair", 365);

  EXPECT_EQ(dialog.OnKeyDown(10), 77);
  EXPECT_EQ(owner.received, (std::vector<std::string>{"26 second"}));
}

}  // namespace
}  // namespace OrvaneTest
