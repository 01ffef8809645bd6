// The constant and strike entry editor: its type lists by item kind and mode, the sub-choices, the
// value rules of amounts and percentages, paging and its layouts.
#include "Dialogs/SDialogEnchantEntryOther.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dialogs/ExplorationDialogFixture.h"
#include "Objects/SDiseaseType.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using Values = std::vector<int32_t>;

// Opens the entry editor on a chosen item kind, type, mode and strength, sends it commands and
// reads the edited result from entry.working. Mode 3 holds the constant types and mode 1 the
// strike types.
class SDialogEnchantEntryOtherTest : public ExplorationDialogFixture {
 protected:
  void SetUp() override {
    ExplorationDialogFixture::SetUp();
    for (const char* id :
         {"controls/general/background", "controls/inventory/moreup", "controls/inventory/moreupp",
          "controls/inventory/moredown", "controls/inventory/moredownp", "controls/inventory/arrowup10",
          "controls/inventory/arrowup10p", "controls/inventory/arrowdown10",
          "controls/inventory/arrowdown10p"})
      WritePicture(id, 4, 4);
    // The enchantment tables and the diseases are in place before any test opens the editor, which
    // fills its lists from them.
    game->enchantments.Init(game.get());
    Disease("base_fever", "Fever", 1);
    Disease("base_cough", "Cough", 0);  // not offered for enchanting
    Disease("base_rot", "Rot", 2);
    Own(entry);
  }

  void TearDown() override {
    owned.reset();
    ExplorationDialogFixture::TearDown();
  }

  // Adds a disease to the game's table, which takes ownership. A secondByte of 0 keeps it out of
  // the editor's list, while 1 and 2 both let it in, so the list shows Fever and Rot.
  void Disease(const char* name, const char* display, uint8_t secondByte) {
    auto disease = std::make_unique<SDiseaseType>();
    disease->name.SetName(name);
    disease->displayName = display;
    disease->secondByte = secondByte;
    game->diseaseTypes.records.Add(std::move(disease));
  }

  // Opens on an entry of that type, mode and strength.
  void Open(int32_t kind, uint8_t type, uint8_t mode, int16_t strength, const char* name = nullptr) {
    // This entry is a local that is gone once Open returns, so tests look at entry.working and
    // never at what was passed in.
    SEnchantment e;
    e.type = type;
    e.mode = mode;
    e.strength = strength;
    e.SetOwnedName(name);
    entry.Open(&e, 30, nullptr, kind);
  }

  // Returns the values of all rows in list order, including those beyond the visible page: the
  // armour list has thirteen rows but shows nine at a time.
  static Values RowValues(const SListBoxCtrl& list) {
    Values values;
    for (const SListBoxItem& row : list.rows) values.push_back(row.value);
    return values;
  }
  static bool Visible(const SCtrl& c) { return (c.state & SCtrl::kVisible) != 0; }

  std::unique_ptr<SDialogEnchantEntryOther> owned = std::make_unique<SDialogEnchantEntryOther>();
  // Refers to the object held by owned, so owned has to be declared first, and entry must not be
  // used after TearDown has reset it.
  SDialogEnchantEntryOther& entry = *owned;
};

// Each row asks for type 1 and expects it to be kept where the list has it. Otherwise the first
// listed type is taken, such as 26 for strikes, or 0 when the list is empty, as for armour in mode
// 1. The two mode choices are visible for weapons and staffs, in either mode, and hidden for the
// other kinds.
TEST_F(SDialogEnchantEntryOtherTest, TypeListsFollowTheKindAndTheModeWithoutTheElementalStrikes) {
  const struct {
    int32_t kind;
    uint8_t mode;
    Values types;
    bool modeShown;
  } cases[] = {
      {SEnchantment::kArmour, 3, {1, 2, 5, 8, 10, 11, 15, 16, 17, 20, 22, 33, 58}, false},
      {SEnchantment::kWeapon, 3, {1, 2, 5, 8, 10, 11, 58}, true},
      {SEnchantment::kWeapon, 1, {26, 27, 29, 30, 32}, true},
      {SEnchantment::kAccessory, 3, {1, 2, 5, 8, 10, 11, 15, 16, 17, 20, 22, 33, 36, 58}, false},
      {SEnchantment::kStaff, 3, {1, 2, 5, 8, 10, 11, 15, 16, 22, 36, 38, 58}, true},
      {SEnchantment::kStaff, 1, {26, 27, 29, 30, 32}, true},
      {SEnchantment::kThrown, 1, {26, 27, 28, 32}, false},
      {SEnchantment::kBow, 3, {1, 2, 5, 8, 10, 11, 58}, false},
      {SEnchantment::kArmour, 1, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " mode " + std::to_string(c.mode));
    Open(c.kind, 1, c.mode, 1);
    EXPECT_EQ(RowValues(entry.typeList), c.types);
    EXPECT_EQ(entry.working->type, c.types.empty() ? 0 : c.types[0]) << "type 1, or the first listed";
    EXPECT_EQ(Visible(entry.constantChoice), c.modeShown);
    EXPECT_EQ(Visible(entry.strikeChoice), c.modeShown);
    EXPECT_EQ(entry.working->mode, c.mode) << "the mode stays as the entry has it";
  }
}

// With the value at its lowest, 1, the minus button is hidden and the plus button shown. For a
// thrown weapon the first type needs neither a value nor a sub-choice, so both controls disappear
// while the strength still rests at 1.
TEST_F(SDialogEnchantEntryOtherTest, ANewEntryStartsOnTheFirstSkillAtOne) {
  SEnchantment fresh;
  fresh.InitForItemKind(SEnchantment::kWeapon);
  entry.Open(&fresh, 30, nullptr, SEnchantment::kWeapon);
  EXPECT_EQ(entry.working->type, 1);
  EXPECT_EQ(entry.working->key, 1);
  EXPECT_EQ(entry.working->strength, 1);
  EXPECT_TRUE(Visible(entry.subList));
  EXPECT_EQ(entry.subList.rows.size(), 20u);
  EXPECT_EQ(entry.subList.selection, 0);
  EXPECT_TRUE(Visible(entry.valueLabel));
  EXPECT_EQ(entry.valueLabel.text, "1");
  EXPECT_FALSE(Visible(entry.minusOneButton));
  EXPECT_TRUE(Visible(entry.plusTenButton));
  EXPECT_TRUE(entry.constantChoice.state & SCtrl::kHighlighted);
  EXPECT_FALSE(entry.strikeChoice.state & SCtrl::kHighlighted);
  // Thrown weapons only strike: type 1 is not theirs, the first strike type is taken.
  fresh.InitForItemKind(SEnchantment::kThrown);
  entry.Open(&fresh, 30, nullptr, SEnchantment::kThrown);
  EXPECT_EQ(entry.working->type, 26);
  EXPECT_FALSE(Visible(entry.valueLabel));
  EXPECT_FALSE(Visible(entry.subList));
  EXPECT_EQ(entry.working->strength, 1);
}

// The value shown runs from 1 to 100. Type 15 stores it with 100 added: 195 is 95, plus ten is cut
// to 100 and stored as 200, while 105 is 5, minus ten is raised to 1 and stored as 101. Type 5
// stores the value as it is, so a stored 150 is first read as 50 and one more gives 51.
TEST_F(SDialogEnchantEntryOtherTest, ValuesStepInsideTheirRangeAndPercentagesStoreAHundredMore) {
  const struct {
    uint8_t type;
    int16_t stored;
    int32_t command;
    int16_t after;
    const char* shown;
  } cases[] = {
      {15, 195, SDialogEnchantEntryOther::kCommandPlusTen, 200, "100"},
      {15, 105, SDialogEnchantEntryOther::kCommandMinusTen, 101, "1"},
      {15, 150, SDialogEnchantEntryOther::kCommandPlusOne, 151, "51"},
      {5, 95, SDialogEnchantEntryOther::kCommandPlusTen, 100, "100"},
      {5, 5, SDialogEnchantEntryOther::kCommandMinusTen, 1, "1"},
      {5, 40, SDialogEnchantEntryOther::kCommandMinusOne, 39, "39"},
      {5, 150, SDialogEnchantEntryOther::kCommandPlusOne, 51, "51"},  // above 100 reads as a percentage
      {15, 0, SDialogEnchantEntryOther::kCommandMinusOne, 101, "1"},  // brought into range on opening
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " from " + std::to_string(c.stored));
    Open(SEnchantment::kArmour, c.type, 3, c.stored);
    entry.OnCommand(c.command);
    EXPECT_EQ(entry.working->strength, c.after);
    EXPECT_EQ(entry.valueLabel.text, c.shown);
    // The plus buttons depend on the value shown, not the stored one. Plus ten stays available at
    // 95, for instance, because a step that is too long is cut to 100.
    const int32_t n = entry.ShownValue();
    EXPECT_EQ(Visible(entry.plusOneButton), n < 100);
    EXPECT_EQ(Visible(entry.plusTenButton), n < 100);
    EXPECT_EQ(Visible(entry.minusOneButton), n > 1);
  }
}

// Changing the mode replaces the type list, and a type missing from the new list gives way to its
// first row. Type 5 with strength 40 therefore becomes type 26 with strength 1, and the value
// controls are hidden.
TEST_F(SDialogEnchantEntryOtherTest, SwitchingAWeaponToStrikesRefillsTheTypes) {
  Open(SEnchantment::kWeapon, 5, 3, 40);
  ClearSounds();
  entry.OnCommand(SDialogEnchantEntryOther::kCommandStrike);
  EXPECT_EQ(Heard(), "first");
  EXPECT_EQ(entry.working->mode, 1);
  EXPECT_EQ(RowValues(entry.typeList), (Values{26, 27, 29, 30, 32}));
  EXPECT_EQ(entry.working->type, 26);
  EXPECT_EQ(entry.working->strength, 1) << "a strike type has no strength";
  EXPECT_FALSE(Visible(entry.valueFrame));
  EXPECT_TRUE(entry.strikeChoice.state & SCtrl::kHighlighted);
  // The chosen mode again changes nothing but sounds.
  entry.OnCommand(SDialogEnchantEntryOther::kCommandStrike);
  EXPECT_EQ(entry.working->type, 26);
  // Type 32 names one of the diseases offered for enchanting.
  entry.typeList.SelectByValue(32);
  ClearSounds();
  entry.OnCommand(SDialogEnchantEntryOther::kCommandType);
  EXPECT_EQ(Heard(), "first");
  EXPECT_EQ(entry.working->type, 32);
  ASSERT_EQ(entry.subList.rows.size(), 2u);
  EXPECT_EQ(entry.subList.rows[0].text, "Fever");
  EXPECT_EQ(entry.subList.rows[1].text, "Rot");
  // Choosing a disease type takes the first offered disease at once and identifies it by name,
  // leaving the key at 0. Going back to the constant types below clears that name again.
  EXPECT_STREQ(entry.working->name, "base_fever");
  EXPECT_EQ(entry.working->key, 0);
  entry.OnCommand(SDialogEnchantEntryOther::kCommandType);
  EXPECT_EQ(Heard(), "") << "the same type again plays nothing";
  entry.OnCommand(SDialogEnchantEntryOther::kCommandConstant);
  EXPECT_EQ(entry.working->type, 1) << "back to the constant types";
  EXPECT_EQ(entry.working->name, nullptr);
}

// The sub-list serves two purposes: for types 1 and 2 a row sets the key, and for disease types it
// sets the name. Keys count from 1, so row 3 of the attributes gives key 4.
TEST_F(SDialogEnchantEntryOtherTest, SubChoicesSetTheKeyOrTheDisease) {
  Open(SEnchantment::kArmour, 2, 3, 10);
  EXPECT_EQ(entry.subList.rows.size(), 5u) << "the five attributes";
  entry.subList.SetSelection(3);
  ClearSounds();
  entry.OnCommand(SDialogEnchantEntryOther::kCommandSub);
  EXPECT_EQ(Heard(), "first");
  EXPECT_EQ(entry.working->key, 4);
  entry.OnCommand(SDialogEnchantEntryOther::kCommandSub);
  EXPECT_EQ(Heard(), "") << "the same row again plays nothing";

  // Twenty skills on pages of seven: paging applies the row it lands on.
  Open(SEnchantment::kArmour, 1, 3, 10);
  entry.subList.SetSelection(2);
  entry.OnCommand(SDialogEnchantEntryOther::kCommandSub);
  ASSERT_EQ(entry.subList.visibleRows, 7);
  // From row 2 the next page starts at row 7, whose key is 8. The selection has to move along and
  // be applied, or the editor would keep key 3 while showing other rows.
  entry.OnCommand(SDialogEnchantEntryOther::kCommandSubPageDown);
  EXPECT_EQ(entry.subList.top, 7);
  EXPECT_EQ(entry.working->key, entry.subList.GetSelectedValue());
  EXPECT_GE(entry.working->key, 8);
  EXPECT_TRUE(Visible(entry.subUpButton));

  // A disease the entry names is kept; a percent disease type stores 100 more.
  Open(SEnchantment::kArmour, 17, 3, 130, "base_rot");
  EXPECT_STREQ(entry.working->name, "base_rot");
  EXPECT_EQ(entry.valueLabel.text, "30");
  entry.subList.SetSelection(0);
  entry.OnCommand(SDialogEnchantEntryOther::kCommandSub);
  EXPECT_STREQ(entry.working->name, "base_fever");
  // A disease no longer offered falls back to the first row.
  Open(SEnchantment::kArmour, 17, 3, 130, "base_cough");
  EXPECT_STREQ(entry.working->name, "base_fever");
}

TEST_F(SDialogEnchantEntryOtherTest, PagingTheTypesAppliesTheRowShown) {
  Open(SEnchantment::kArmour, 1, 3, 10);
  ASSERT_EQ(entry.typeList.visibleRows, 9);
  EXPECT_TRUE(Visible(entry.typeDownButton));
  EXPECT_FALSE(Visible(entry.typeUpButton));
  entry.OnCommand(SDialogEnchantEntryOther::kCommandTypePageDown);
  // A full page further would start at row 9 and leave just four rows, so the top is held at 13 -
  // 9 = 4. This is the end of the list, so the down button goes and the up button appears.
  EXPECT_EQ(entry.typeList.top, 4) << "thirteen rows: the last page is a full one";
  EXPECT_EQ(entry.working->type, entry.typeList.GetSelectedValue()) << "OK keeps the type shown";
  EXPECT_NE(entry.working->type, 1);
  EXPECT_TRUE(Visible(entry.typeUpButton));
  EXPECT_FALSE(Visible(entry.typeDownButton));
  // OK and Cancel answer the parent after the second click.
  ClearSounds();
  // The command itself returns the owner's answer, so the caller gets the parent's decision and
  // not a value from the editor.
  EXPECT_EQ(entry.OnCommand(SDialogEnchantEntryOther::kCommandOk), owner.answer);
  EXPECT_EQ(entry.OnCommand(SDialogEnchantEntryOther::kCommandCancel), owner.answer);
  EXPECT_EQ(owner.received, (std::vector<std::string>{"25 second", "26 second"}));
}

TEST_F(SDialogEnchantEntryOtherTest, Layouts) {
  Open(SEnchantment::kWeapon, 1, 3, 10);
  // 410 and 80 centre a dialog of 1100 by 920 on 1920 by 1080. The buttons form a centred group
  // 207 wide: (1100 - 207) / 2 = 446 for OK, and Cancel is 111 further right.
  EXPECT_EQ(Box(entry), Box(410, 80, 1100, 920));
  EXPECT_EQ(entry.typeFrame.x, 410 + 20 + kCorner);
  EXPECT_EQ(entry.subFrame.x, entry.typeFrame.x + 532);
  EXPECT_EQ(Box(entry.okButton), Box(410 + 446, 80 + 920 - kCorner - 96, 96, 76));
  EXPECT_EQ(Box(entry.cancelButton), Box(410 + 557, 80 + 920 - kCorner - 96, 96, 76));
  struct Screen {
    int32_t width, height;
  };
  const Screen landscape{1440, 1080}, portrait{1080, 1440}, narrow{810, 1440}, low{1440, 810};
  // One screen for each code from 21 to 30, indexed by code - 21, so the order matters. The 1100
  // by 920 shape fits none of the 1080 or 810 wide screens, nor the 810 high one, so the dialog
  // has to take other sizes there.
  const Screen screens[] = {portrait, landscape, landscape, portrait, landscape,
                            portrait, narrow,    low,       narrow,   low};
  for (int code = 21; code <= 30; ++code) {
    game->screenLayoutCode = code;
    game->logicalWidth = screens[code - 21].width;
    game->logicalHeight = screens[code - 21].height;
    entry.Relayout();
    // The same open dialog is laid out again for each code. A steady count shows that a relayout
    // neither adds its children a second time nor drops one.
    EXPECT_EQ(entry.children.size(), 28u) << code;
    // Checks all four edges of every child, hidden ones included, so a control that is invisible
    // for this item kind must still be placed inside the dialog.
    for (const SCtrl* c : entry.children) {
      EXPECT_GE(c->x, entry.x) << code << " " << Box(*c);
      EXPECT_GE(c->y, entry.y) << code << " " << Box(*c);
      EXPECT_LE(c->x + c->width, entry.x + entry.width) << code << " " << Box(*c);
      EXPECT_LE(c->y + c->height, entry.y + entry.height) << code << " " << Box(*c);
    }
    EXPECT_LE(entry.x + entry.width, game->logicalWidth) << code;
    EXPECT_LE(entry.y + entry.height, game->logicalHeight) << code;
  }
  // Codes on both sides of the accepted ones must stop the program. This runs last because the
  // game is left with a code that cannot be laid out.
  for (int code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(entry.Layout(), "Dialogs/SDialogEnchantEntryOther", 63);
  }
}

}  // namespace
}  // namespace OrvaneTest
