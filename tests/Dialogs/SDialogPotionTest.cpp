/*
 * Checks how the potion dialog sorts the inventory into five tabs, builds one row for each type
 * and sends the choice to its owner. The tests give potions, call Fill or switch tabs, and read
 * the rows back as text and key. A row's key is the inventory index of an item of its type, and
 * GetChosenItem uses it to get from the selection back to the item. The tab comes from
 * PotionCategories, looked up by record name, and names without an entry go to tab 5.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Dialogs/ExplorationDialogFixture.h"
#include "Dialogs/SDialogPotion.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

class SDialogPotionTest : public ExplorationDialogFixture {
 protected:
  void SetUp() override {
    ExplorationDialogFixture::SetUp();
    Own(dialog);
  }
  SItemType& Potion(const char* name, const char* display, uint8_t frequency) {
    SItemType& t = Type(SItemType::kClassPotion, 0, name, display);
    t.frequency = frequency;
    return t;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    // Text and key are joined so that one comparison covers both what is shown and which item
    // would be drunk.
    for (const SListBoxItem& row : dialog.list.rows) rows.push_back(row.text + "@" + row.key);
    return rows;
  }

  SDialogPotion dialog;
};

TEST_F(SDialogPotionTest, CategoriesAreKeyedByTheRecordName) {
  EXPECT_EQ(PotionCategories.size(), 93u);
  struct Case {
    const char* name;
    int category;  // 0: not a key
  };
  // The lookup is exact: another prefix, capitals or an empty name find nothing.
  const Case cases[] = {{"base_phealsmall", 1},     {"base_punholystrong", 1}, {"base_pdispelhm", 2},
                        {"base_presistwarrtstrong", 3}, {"base_permstrength", 4}, {"base_pfeatherultimate", 4},
                        {"base_pfortifystrultimate", 4}, {"other_phealsmall", 0}, {"BASE_PHEALSMALL", 0},
                        {"", 0}};
  for (const Case& c : cases) {
    const auto found = PotionCategories.find(c.name);
    EXPECT_EQ(found != PotionCategories.end() ? found->second : 0, c.category) << c.name;
  }
  // Index 0 stands for no category and is left out of the comparison. The other four add up to 15
  // + 10 + 22 + 46 = 93, the size of the whole table.
  int perCategory[5] = {};
  for (const auto& row : PotionCategories) ++perCategory[row.second];
  EXPECT_EQ((std::vector<int>(perCategory + 1, perCategory + 5)), (std::vector<int>{15, 10, 22, 46}));
}

TEST_F(SDialogPotionTest, RowsGroupByTypeInFrequencyOrderAndSortByText) {
  SItemType& heal = Potion("base_phealsmall", "Soin", 2);
  SItemType& mana = Potion("base_pmanasmall", "Mana", 9);
  SItemType& strange = Potion("world_pglow", "Lueur", 1);
  SItemType& hidden = Potion("base_pmanastrong", "Cachee", 5);
  hidden.flags = 0x10;
  // The order of giving fixes the keys: heal takes 0 to 3, strange 4, mana 5 and hidden 6.
  for (int i = 0; i < 4; ++i) Give(heal, 1);
  Give(strange, 1);
  Give(mana, 1);
  Give(hidden, 1);
  dialog.Fill();
  // Unsorted, the frequency of 9 puts Mana before Soin with 2. The four equal potions share one
  // row under the index of the first.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Mana@5", "Soin (4)@0"}));
  EXPECT_EQ(dialog.list.selection, 0);
  EXPECT_EQ(dialog.statusLabel.text, "");
  EXPECT_EQ(dialog.GetChosenItem(), game->player.inventory.GetEntry(5));
  EXPECT_TRUE(dialog.tabButtons[0].state & SCtrl::kHighlighted);

  // The sort box flips the preference, writes config.ini at once and re-sorts.
  EXPECT_EQ(dialog.OnCommand(SDialogPotion::kCommandSort), 0);
  EXPECT_EQ(Heard(), "first");
  EXPECT_TRUE(game->preferences.potionsAreSorted);
  EXPECT_NE(temp.ReadFile("Orvane/config.ini").find("potionsAreSorted=true"), std::string::npos);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Mana@5", "Soin (4)@0"}));
  // Both orders gave the same rows so far. The new name puts this type last by text while its
  // frequency would still put it first.
  mana.displayName = "Zeste";
  dialog.Fill();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Soin (4)@0", "Zeste@5"}));

  // The unknown name is in category 5 only; the flagged type nowhere. Key 3 on 1 wraps to 5.
  EXPECT_EQ(dialog.OnKeyDown(kKeyStrafeLeft), 0);
  EXPECT_EQ(HeardNamed(), "bsnd_bookpage");
  EXPECT_EQ(dialog.tab, 5);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Lueur@4"}));
  EXPECT_EQ(dialog.OnKeyDown(kKeyTurnRight), 0);
  EXPECT_EQ(dialog.tab, 1);
  for (int tab = 2; tab <= 4; ++tab) {
    // The tab commands are consecutive, so tab 2 is the first one plus 1.
    dialog.OnCommand(SDialogPotion::kCommandFirstTab + tab - 1);
    EXPECT_TRUE(dialog.list.rows.empty()) << tab;
    EXPECT_NE(dialog.statusLabel.text, "") << tab;
    EXPECT_EQ(dialog.list.selection, -1) << tab;
    // An empty tab has no selection, and the chosen item must then be null instead of an index
    // into no rows.
    EXPECT_EQ(dialog.GetChosenItem(), nullptr) << tab;
  }
}

TEST_F(SDialogPotionTest, TheRememberedRowIsClampedToTheNewCategory) {
  const char* fortify[] = {"base_permdexterity", "base_permendurance", "base_permstrength", "base_pfeatherhm",
                           "base_pfortifydexhm", "base_pfortifyendhm", "base_pfortifyinthm", "base_pfortifymanahm"};
  for (const char* name : fortify) Give(Potion(name, name, 1), 1);
  for (const char* name : {"base_pcurepoison", "base_pcureplague", "base_pdispel"}) Give(Potion(name, name, 1), 1);
  // The eight fortifying potions belong to tab 4 and the three cures to tab 2. Row 7 is remembered
  // from the first and has to shrink to 2, the last row of the second.
  dialog.OnCommand(SDialogPotion::kCommandFirstTab + 3);
  ASSERT_EQ(dialog.list.rows.size(), 8u);
  dialog.list.SetSelection(7);
  dialog.OnCommand(SDialogPotion::kCommandFirstTab + 1);
  EXPECT_EQ(dialog.list.rows.size(), 3u);
  EXPECT_EQ(dialog.list.selection, 2);
}

TEST_F(SDialogPotionTest, DrinkAndCloseGoToTheOwner) {
  Give(Potion("base_phealsmall", "Soin", 1), 1);
  dialog.Fill();
  EXPECT_EQ(dialog.OnKeyDown(kKeyDrink), 77);
  EXPECT_EQ(dialog.OnKeyDown(kKeyUse), 77);
  EXPECT_EQ(dialog.OnKeyDown(kKeyCancel), 77);
  // Both the drink and the use key send 224; closing sends 225 with a suffix.
  EXPECT_EQ(owner.received, (std::vector<std::string>{"224", "224", "225 second"}));
  owner.received.clear();
  Heard();
  // A double click drinks only on the list.
  EXPECT_EQ(dialog.OnDoubleClick(dialog.list.x + 2, dialog.list.y + 2), 77);
  // The dialog's own corner lies outside the list, so no second 224 may follow.
  dialog.OnDoubleClick(dialog.x + 1, dialog.y + 1);
  EXPECT_EQ(owner.received, (std::vector<std::string>{"224"}));
}

}  // namespace
}  // namespace OrvaneTest

namespace OrvaneTest {
namespace {

// The fixture is visible here because an unnamed namespace opened again in the same translation
// unit is the same namespace.
TEST_F(SDialogPotionTest, TheListStandsInTheViewCornerAtEveryCode) {
  for (int code = 19; code <= 30; ++code) {
    game->screenLayoutCode = code;
    dialog.Fill();
    EXPECT_GE(dialog.x, 0) << code;
    EXPECT_LE(dialog.y + dialog.height, 1080) << code;
    EXPECT_LE(dialog.closeButton.y + dialog.closeButton.height, dialog.y + dialog.height) << code;
  }
  game->screenLayoutCode = 19;
  dialog.Fill();
  // The window touches the view's right edge and the screen's bottom: 792 + 760 = 1552 and 580 +
  // 500 = 1080. A view of 1360 puts the left edge at 600.
  EXPECT_EQ(Box(dialog), Box(792, 580, 760, 500));
  EXPECT_EQ(Box(dialog.list), Box(792 + 40, 580 + 92, 598, 388));
  game->screenLayoutCode = 20;
  game->stateGame->viewWidth = 1360;
  dialog.Fill();
  EXPECT_EQ(Box(dialog), Box(600, 580, 760, 500));
  for (int code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(dialog.Fill(), "Dialogs/SDialogPotion", 265);
  }
}

}  // namespace
}  // namespace OrvaneTest
