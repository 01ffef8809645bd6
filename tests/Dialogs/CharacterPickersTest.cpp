#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Dialogs/DialogFixture.h"
#include "Dialogs/SDialogRaceSelect.h"
#include "Dialogs/SDialogSelectClass.h"
#include "Dialogs/SDialogSelectSkill.h"
#include "Objects/TablesGame.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using Strings = std::vector<std::string>;

const std::string kEtherimHint =
    "- Dexterity affects melee and ranged damage, armor and encumbrance.\r"
    "- Endurance affects health, resistances and encumbrance.";

// A skill's hover text tells what the skill improves and ends with its governing attribute; the
// healing and undead schools also say who may learn them.
void ExpectSkillHint(int32_t skill, const std::string& hint) {
  static const int kGoverning[21] = {0, 2, 2, 1, 2, 2, 3, 2, 4, 4, 4, 5, 4, 4, 2, 5, 4, 5, 2, 4, 2};
  static const char* const kAttribute[6] = {"",          "Strength",     "Dexterity",
                                            "Endurance", "Intelligence", "Personality"};
  const std::string ending = std::string(kAttribute[kGoverning[skill]]) + ".";
  EXPECT_TRUE(hint.size() > ending.size() &&
              hint.compare(hint.size() - ending.size(), ending.size(), ending) == 0)
      << "skill " << skill << ": " << hint;
  EXPECT_EQ(hint.find("undead") != std::string::npos, skill == 8 || skill == 12)
      << "skill " << skill << ": " << hint;
}

class CharacterPickersTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    // Distinct pictures stand for the five race heads.
    const Daxo::Image* heads[] = {pictures.checkBoxes[0], pictures.checkBoxes[1], pictures.checkBoxes[2],
                                  pictures.checkBoxes[3], pictures.buttonPair[0]};
    for (int race = 1; race <= 5; ++race) game->raceHeads[race] = heads[race - 1];
    game->races.rows[2].description.SetName("Tall folk of the high passes.");
    game->races.rows[3].description.SetName("River people.");
    game->skills.rows[14].description = "Keeps arms and armour whole.";
    game->skills.rows[3].description = "Axes, maces and great swords.";
  }

  std::vector<int32_t> ClassSkills(const SDialogSelectClass& d) {
    return std::vector<int32_t>(d.skillNumbers, d.skillNumbers + SClass::kSkillCount);
  }
  Strings ClassLines(const SDialogSelectClass& d) {
    Strings lines;
    for (const SLabelCtrl& label : d.skillLabels) lines.push_back(label.text);
    return lines;
  }
  // The lit lines of the skill picker.
  std::vector<int32_t> Lit(const SDialogSelectSkill& d) {
    std::vector<int32_t> lit;
    for (int32_t k = 0; k < SDialogSelectSkill::kLineCount; ++k)
      if ((d.skillLines[k].state & SCtrl::kHighlighted) != 0) lit.push_back(k);
    return lit;
  }
};

TEST_F(CharacterPickersTest, TheRacePickerShowsTheRaceOfTheSelectedRow) {
  SDialogRaceSelect dialog;
  Own(dialog);
  dialog.Open(2);
  EXPECT_EQ(dialog.isOpen, 1);
  ASSERT_EQ(dialog.raceList.rows.size(), 5u);
  EXPECT_EQ(dialog.raceList.rows[4].text, "Nogur");
  EXPECT_EQ(dialog.raceList.rows[4].value, 5);
  EXPECT_EQ(dialog.raceList.selection, 1);
  EXPECT_EQ(dialog.raceList.rows[1].text, "Etherim");
  EXPECT_EQ(dialog.selectedRace, 2);
  EXPECT_EQ(dialog.racePicture.image, game->raceHeads[2]);
  EXPECT_EQ(dialog.racePicture.fill, 0);
  EXPECT_EQ(dialog.descriptionLabel.text, "Tall folk of the high passes.");
  EXPECT_EQ(dialog.abilityColumns[0].tooltipText, kEtherimHint);
  EXPECT_EQ(Heard(), "") << "opening is silent";

  // Each change of the row sounds and shows the new race at once; the owner hears nothing yet.
  EXPECT_EQ(dialog.OnKeyDown(kKeyBack), 0);
  EXPECT_EQ(Heard(), "first");
  EXPECT_EQ(dialog.selectedRace, 3);
  EXPECT_EQ(dialog.racePicture.image, game->raceHeads[3]);
  EXPECT_EQ(dialog.descriptionLabel.text, "River people.");
  EXPECT_EQ(dialog.OnKeyDown(kKeyBack), 0);
  EXPECT_EQ(Heard(), "first");
  EXPECT_EQ(dialog.descriptionLabel.text, "") << "a race without a description";
  EXPECT_TRUE(owner.received.empty());

  // A relayout keeps the row and the race.
  game->screenLayoutCode = 20;
  dialog.Relayout();
  EXPECT_EQ(dialog.selectedRace, 4);
  EXPECT_EQ(dialog.raceList.selection, 3);

  // The use key is OK (ahead of the list), Esc is Cancel; both reach the owner after the closing click.
  EXPECT_EQ(dialog.OnKeyDown(kKeyUse), 77);
  EXPECT_EQ(dialog.OnKeyDown(kKeyCancel), 77);
  EXPECT_EQ(owner.received, (Strings{"25 second", "26 second"}));
  EXPECT_EQ(dialog.selectedRace, 4);

  // Drawn only while shown.
  driver->ClearCalls();
  dialog.Draw();
  EXPECT_FALSE(driver->Calls().empty());
  dialog.isOpen = 0;
  driver->ClearCalls();
  dialog.Draw();
  EXPECT_TRUE(driver->Calls().empty());
}

TEST_F(CharacterPickersTest, TheRacePickerOpensOnItsRowsOnly) {
  SDialogRaceSelect dialog;
  Own(dialog);
  dialog.Open(5);
  EXPECT_EQ(dialog.raceList.GetSelectedValue(), 5);
  EXPECT_EQ(dialog.selectedRace, 5);
  // The creature race has no row: the first row is highlighted and its race handed over.
  dialog.Open(0);
  EXPECT_EQ(dialog.raceList.selection, 0);
  EXPECT_EQ(dialog.selectedRace, 1);
  EXPECT_EQ(dialog.racePicture.image, game->raceHeads[1]);
  dialog.OnCommand(25);
  EXPECT_EQ(dialog.selectedRace, 1);
  // Showing a race beyond the table is fatal.
  dialog.selectedRace = 6;
  EXPECT_FATAL_AT(dialog.ShowRace(), "Objects/SRaces", 123);
}

TEST_F(CharacterPickersTest, TheRacePickerSplitsTheAbilityIntoTwoColumns) {
  auto addAbility = [&](const char* name, std::vector<std::unique_ptr<SEnchantment>> effects) {
    auto ability = std::make_unique<SAbility>();
    ability->name.SetName(name);
    for (auto& effect : effects) ability->effects.entries.Add(std::move(effect));
    const SAbility& kept = *ability;
    game->abilities.records.Add(std::move(ability));
    return &kept;
  };
  std::vector<std::unique_ptr<SEnchantment>> three;
  three.push_back(Effect(15, 120));
  three.push_back(Effect(11, 3));
  three.push_back(Effect(10, -2));
  std::vector<std::unique_ptr<SEnchantment>> one;
  one.push_back(Effect(11, 4));
  const SAbility* threeEffects = addAbility("test_three", std::move(three));
  const SAbility* oneEffect = addAbility("test_one", std::move(one));
  addAbility("test_none", {});
  auto lines = [&](const SAbility* ability) {
    std::string whole;
    ability->DescribeEffects(*game, whole);
    Strings split;
    size_t start = 0;
    for (size_t end; (end = whole.find('\r', start)) != std::string::npos; start = end + 1)
      split.push_back(whole.substr(start, end - start));
    split.push_back(whole.substr(start));
    return split;
  };
  const Strings threeLines = lines(threeEffects);
  ASSERT_EQ(threeLines.size(), 3u);
  const Strings oneLine = lines(oneEffect);
  ASSERT_FALSE(oneLine[0].empty());

  // Race 4's ability is not in the table; shown after race 3 it must not keep the old columns.
  const struct {
    int32_t race;
    const char* ability;
    std::string first;
    std::string second;
  } cases[] = {
      {1, "test_one", oneLine[0], ""},
      {2, "test_none", "", ""},
      {3, "test_three", threeLines[0] + "\r" + threeLines[1], threeLines[2]},
      {4, "test_missing", "", ""},
  };
  for (const auto& c : cases) game->races.rows[c.race].abilityName.SetName(c.ability);
  SDialogRaceSelect dialog;
  Own(dialog);
  for (const auto& c : cases) {
    dialog.Open(c.race);
    EXPECT_EQ(dialog.abilityColumns[0].text, c.first) << c.ability;
    EXPECT_EQ(dialog.abilityColumns[1].text, c.second) << c.ability;
  }
  // A change of row redraws the columns; the missing ability keeps the race's hint.
  dialog.Open(3);
  EXPECT_EQ(dialog.OnKeyDown(kKeyBack), 0);
  EXPECT_EQ(dialog.selectedRace, 4);
  EXPECT_EQ(dialog.abilityColumns[0].text, "");
  EXPECT_EQ(dialog.abilityColumns[1].text, "");
  EXPECT_EQ(
      dialog.abilityColumns[0].tooltipText,
      std::string(
          "- Strength affects melee damage and encumbrance.\r"
          "- Dexterity affects melee and ranged damage, armor and encumbrance.\r"
          "- Endurance affects health, resistances and encumbrance.\r"
          "- Intelligence affects mana, magic and paralysis resistance and the maximum number of positions "
          "for Mark."));
}

TEST_F(CharacterPickersTest, TheClassPickerAlwaysOpensOnTheFirstClass) {
  SDialogSelectClass dialog;
  Own(dialog);
  dialog.Open();
  ASSERT_EQ(dialog.classList.rows.size(), 6u);
  EXPECT_EQ(dialog.classList.rows[3].text, "Battle Mage");
  EXPECT_EQ(dialog.classList.visibleRows, 6);
  EXPECT_EQ(dialog.selectedClass, 1);
  EXPECT_EQ(ClassSkills(dialog), (std::vector<int32_t>{3, 6, 2, 4, 1, 14}));
  EXPECT_EQ(ClassLines(dialog),
            (Strings{"Heavy Weapons", "Heavy Armour", "Light Weapons", "Dual Wielding", "Block", "Repair"}));
  for (int32_t i = 0; i < SClass::kSkillCount; ++i)
    ExpectSkillHint(dialog.skillNumbers[i], dialog.skillLabels[i].tooltipText);

  // A change sounds and updates the six lines at once.
  EXPECT_EQ(dialog.OnKeyDown(kKeyBack), 0);
  EXPECT_EQ(Heard(), "first");
  EXPECT_EQ(dialog.selectedClass, 2);
  EXPECT_EQ(ClassSkills(dialog), (std::vector<int32_t>{2, 5, 7, 20, 18, 19}));
  EXPECT_EQ(dialog.skillLabels[3].text, "Stealth");
  for (int32_t i = 0; i < SClass::kSkillCount; ++i)
    ExpectSkillHint(dialog.skillNumbers[i], dialog.skillLabels[i].tooltipText);

  // A relayout keeps the row and the class; OK hands over, Cancel too; a new opening starts over.
  dialog.OnKeyDown(kKeyBack);
  dialog.OnKeyDown(kKeyBack);
  game->screenLayoutCode = 27;
  dialog.Relayout();
  EXPECT_EQ(dialog.selectedClass, 4);
  EXPECT_EQ(dialog.classList.selection, 3);
  EXPECT_EQ(ClassSkills(dialog), (std::vector<int32_t>{2, 5, 1, 10, 9, 11}));
  Heard();
  EXPECT_EQ(dialog.OnKeyDown(kKeyUse), 77);
  EXPECT_EQ(owner.received, (Strings{"25 second"}));
  dialog.Open();
  EXPECT_EQ(dialog.selectedClass, 1);
  EXPECT_EQ(dialog.classList.selection, 0);
  dialog.selectedClass = 7;
  EXPECT_FATAL_AT(dialog.ShowClass(), "Objects/SClasses", 43);
}

TEST_F(CharacterPickersTest, TheSkillPickerLightsTheSelectedSkill) {
  SDialogSelectSkill dialog;
  Own(dialog);
  dialog.Open(14);
  EXPECT_EQ(dialog.commands[0], 0);
  EXPECT_EQ(dialog.commands[1], 63);
  EXPECT_EQ(dialog.commands[20], 82);
  EXPECT_FALSE(dialog.skillLines[0].IsVisible()) << "line 0 is never laid out";
  EXPECT_EQ(Lit(dialog), std::vector<int32_t>{14});
  // The fourth line of the second column.
  EXPECT_EQ(dialog.skillLines[14].x, dialog.skillLines[11].x);
  EXPECT_EQ(dialog.skillLines[14].y, dialog.skillLines[4].y);
  EXPECT_GT(dialog.skillLines[14].x, dialog.skillLines[4].x);
  EXPECT_EQ(dialog.skillLines[14].text, "Repair");
  // Every line carries its skill's hint, not the skill's description.
  std::set<std::string> hints;
  for (int32_t skill = 1; skill <= 20; ++skill) {
    ExpectSkillHint(skill, dialog.skillLines[skill].tooltipText);
    hints.insert(dialog.skillLines[skill].tooltipText);
  }
  EXPECT_EQ(hints.size(), 20u) << "one hint a skill";
  EXPECT_NE(dialog.skillLines[14].tooltipText, "Keeps arms and armour whole.");
  EXPECT_EQ(dialog.descriptionLabel.text, "Keeps arms and armour whole.");
  EXPECT_EQ(Heard(), "");

  // A click on a line moves the light and the description and sounds; again on it keeps it.
  const SChoiceCtrl& line3 = dialog.skillLines[3];
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(dialog.OnPointerDown(line3.x + 5, line3.y + 5), 0);
    EXPECT_EQ(dialog.OnPointerUp(line3.x + 5, line3.y + 5), 0);
    EXPECT_EQ(Heard(), "first");
    EXPECT_EQ(dialog.selectedSkill, 3);
    EXPECT_EQ(Lit(dialog), std::vector<int32_t>{3});
    EXPECT_EQ(dialog.descriptionLabel.text, "Axes, maces and great swords.");
  }
  // A command of no line puts every light out and keeps the skill.
  EXPECT_EQ(dialog.SelectCommand(83), 83);
  EXPECT_TRUE(Lit(dialog).empty());
  EXPECT_EQ(dialog.selectedSkill, 3);
  // A relayout reopens on the skill; OK reaches the owner.
  dialog.Relayout();
  EXPECT_EQ(Lit(dialog), std::vector<int32_t>{3});
  EXPECT_EQ(dialog.OnKeyDown(kKeyUse), 77);
  EXPECT_EQ(owner.received, (Strings{"25 second"}));
  // A skill outside the table is fatal once the dialog is laid out.
  EXPECT_FATAL_AT(dialog.Open(21), "Objects/SSkills", 151);
  EXPECT_TRUE(dialog.skillLines[1].IsVisible());
}

}  // namespace
}  // namespace OrvaneTest
