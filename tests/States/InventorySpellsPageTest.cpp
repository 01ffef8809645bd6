/*
 * Drives the spells tab of the inventory state and reads its controls back: rows for spells,
 * scrolls and wands, the mana cost, paging by command and key, and the layout of each screen code.
 * A test first registers spells with the game and the player's school list, or hands the player
 * items; OpenPage then opens the state, sets page and mode and refreshes, which fills the controls
 * the checks look at. Pages count from 1 to 8: pages 1 to 3 are opened here on the spells of the
 * school with the same number, 7 on wands and 8 on scrolls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Core/NumberText.h"
#include "Dialogs/ExplorationDialogFixture.h"
#include "Objects/SEnchantment.h"
#include "States/SStateInventory.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

// The inventory state on its spells tab, over small backgrounds, with spells and items made here.
class InventorySpellsPageTest : public ExplorationDialogFixture {
 protected:
  void SetUp() override {
    ExplorationDialogFixture::SetUp();
    WriteInventoryBackdrops();
    for (const char* suffix : {"16x9", "3x4", "4x3", "I9x16", "I16x9"})
      WritePicture((std::string("controls/inventory/background-spells") + suffix).c_str(), 4, 4);
    game->spells.Init(game.get());
    // The code and the two logical sizes describe one screen and change together; Layouts replaces
    // all three for each screen it visits.
    game->screenLayoutCode = 19;
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
    game->player.race = 2;
    state->Attach(game.get());
  }
  void TearDown() override {
    owned.reset();  // its controls before the game they point to
    // Inventory entries point at item types they do not own, so they are deleted while the game is
    // still up.
    game->player.inventory.entries.DeleteAllAndFree();
    ExplorationDialogFixture::TearDown();
  }
  // Makes a spell known in both places the page needs: the game's records, which take ownership,
  // and the player's list for the school, which holds a plain pointer to the same object.
  SSpell& Spell(const char* name, const char* display, uint8_t school, uint16_t base, uint16_t perSkill) {
    auto spell = std::make_unique<SSpell>();
    spell->name.SetName(name);
    spell->displayName = display;
    spell->description = "Texte.";
    spell->school = school;
    spell->baseMana = base;
    spell->manaPerSkill = perSkill;
    // Taken before the move empties the pointer; the spell itself stays where it is, so the
    // reference remains good for the school list and the caller.
    SSpell& kept = *spell;
    game->spells.records.Add(std::move(spell));
    game->player.spellsBySchool[school].push_back(&kept);
    return kept;
  }
  // A list with one effect, tied to its spell by name alone. On a wand the strength is the full
  // charge that the item's own value is measured against.
  static std::unique_ptr<SEnchantmentList> Effects(const char* spell, int16_t strength) {
    auto list = std::make_unique<SEnchantmentList>();
    auto effect = std::make_unique<SEnchantment>();
    effect->SetOwnedName(spell);
    effect->strength = strength;
    list->entries.Add(std::move(effect));
    return list;
  }
  // Page and mode are set after Open, because Open picks the mode from the tab remembered by the
  // exploration state and would overwrite them. RefreshPage then rebuilds the controls for the
  // values set here.
  void OpenPage(int32_t page) {
    state->Open(true, nullptr, nullptr, nullptr);
    state->spellPage = page;
    state->mode = SStateInventory::kModeSpells;
    state->RefreshPage();
  }
  // Joins what a row shows with the key behind it: the spell's name for a spell, the item's place
  // in the inventory for a scroll or wand.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const SListBoxItem& row : state->spellList.rows) rows.push_back(row.text + "@" + row.key);
    return rows;
  }
  // Expected text with numbers goes through the same glyph conversion as the text on the page, or
  // the search for it would fail. The argument is a copy because the conversion works in place.
  static std::string Glyphs(std::string text) {
    NumberText::UseNumberGlyphs(text);
    return text;
  }

  // Declared before the plain pointer below, since members are initialised in order and that
  // pointer is read from this one.
  std::unique_ptr<SStateInventory> owned = std::make_unique<SStateInventory>();
  SStateInventory* state = owned.get();
};

// Scrolls of one type share a row with their count and the key of the first: the three at places
// 1, 3 and 5 become "(3)" with key 1. Wands keep a row each, since their charges differ: 5 of 5
// shows one number, 2 of 5 shows both.
TEST_F(InventorySpellsPageTest, ScrollsGroupByTypeAndWandsShowTheirCharges) {
  Spell("base_spark", "Etincelle", 3, 2, 0);
  SItemType& light = Type(SItemType::kClassMagicItem, SItemType::kMagicScroll, "light", "Lumiere");
  SItemType& fire = Type(SItemType::kClassMagicItem, SItemType::kMagicScroll, "fire", "Feu");
  SItemType& blank = Type(SItemType::kClassMagicItem, SItemType::kMagicBlankScroll, "blank", "Vierge");
  SItemType& wand = Type(SItemType::kClassMagicItem, SItemType::kMagicWand, "wand", "Baguette");
  wand.effects = Effects("base_spark", 5);
  Give(wand, 5);   // 0: full
  Give(light, 1);  // 1
  Give(fire, 1);   // 2
  Give(light, 1);  // 3
  Give(wand, 2);   // 4: partial
  Give(light, 1);  // 5
  Give(blank, 1);  // 6: blank without effects of its own: not listed
  OpenPage(8);
  // The escape stands in a literal of its own because F and e are hex digits and would be read as
  // part of it. L is not one, so the second row needs no split. The same holds for the B of the
  // wands below.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"\xB5"
                                              "Feu@2",
                                              "\xB5Lumiere (3)@1"}));
  EXPECT_EQ(state->spellPageTitle.text, "Scrolls:");
  state->OnSpellsCommand(214);
  EXPECT_EQ(HeardNamed(), "bsnd_bookpage");
  EXPECT_EQ(state->spellPage, 7);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"\xB6"
                                              "Baguette (5}charges)@0",
                                              "\xB6"
                                              "Baguette}(2/5}charges)@4"}));
  // The description: the wand's name, then the carried spell.
  EXPECT_NE(state->spellDescription.title.find("Baguette"), std::string::npos);
}

TEST_F(InventorySpellsPageTest, TheManaCostTakesTheGoverningSkillsShare) {
  Spell("base_heal", "Soin", 1, 10, 50);
  const int governing = game->spells.GetCategorySkill(1);
  // The answer becomes an index into the player's skills below, so a zero or negative one has to
  // end the test here.
  ASSERT_GT(governing, 0);
  struct Case {
    int skill;
    const char* cost;
  };
  // At skill 15 the cost is 10 plus 50 hundredths of 15, which is 17.5 cut to 17; at skill 0 the
  // base of 10 remains. The page is opened again for each skill so that the description is built
  // with the new value.
  for (const Case& c : {Case{15, "17"}, Case{0, "10"}}) {
    game->player.skills[governing] = uint16_t(c.skill);
    OpenPage(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Soin@base_heal"}));
    EXPECT_EQ(state->spellDescription.title, "Soin");
    std::string body;
    // The cost line may land on any page of the description, so the pages are joined before the
    // search.
    for (const std::string& page : state->spellDescription.pages) body += page;
    EXPECT_NE(body.find(Glyphs(std::string("Co_t ") + c.cost + " manas")), std::string::npos)
        << c.skill << body;
  }
}

TEST_F(InventorySpellsPageTest, AnEmptySchoolShowsItsNameAndNothingElse) {
  Spell("base_heal", "Soin", 1, 10, 50);
  OpenPage(2);
  EXPECT_TRUE(state->spellList.rows.empty());
  EXPECT_EQ(state->spellList.selection, -1);
  EXPECT_EQ(state->spellPageTitle.text, "Protection:");
  EXPECT_EQ(state->spellDescription.title, "");
  EXPECT_FALSE(state->spellListUpButton.IsVisible());
  EXPECT_FALSE(state->spellListDownButton.IsVisible());
  // Buttons count from 0 and pages from 1, so page 2 lights button 1. The mask leaves the other
  // state bits out of the comparison.
  for (int i = 0; i < SStateInventory::kSpellPages; ++i)
    EXPECT_EQ((state->spellPageButtons[i].state & SCtrl::kHighlighted) != 0, i == 1) << i;
  // Only a restored save brings a page outside the book.
  state->spellPage = 9;
  // Rebuilding the list alone is enough to set the title; a page number without a name gives a
  // question mark, not a fatal error.
  state->RebuildSpellList();
  EXPECT_EQ(state->spellPageTitle.text, "?:");
}

TEST_F(InventorySpellsPageTest, PagesKeepOrResetTheRowAndKeysWrap) {
  Spell("base_a", "A", 1, 1, 0);
  Spell("base_b", "B", 1, 1, 0);
  Spell("base_c", "C", 1, 1, 0);
  Spell("base_d", "D", 3, 1, 0);
  OpenPage(1);
  state->spellList.SetSelection(2);
  state->OnSpellsCommand(208);  // the page shown: the row stays
  EXPECT_EQ(state->spellList.selection, 2);
  EXPECT_EQ(state->spellDescription.title, "C");
  state->OnSpellsCommand(210);  // another page: its first row
  EXPECT_EQ(state->spellPage, 3);
  EXPECT_EQ(state->spellList.selection, 0);
  state->OnSpellsCommand(208);
  state->spellList.SetSelection(2);
  // A key keeps the row number, clamped to the new page's last row.
  state->OnKeyDown(kKeyTurnRight);
  // Page 2 has no spells, so row 2 has nothing to clamp to and the selection becomes -1. Page 3
  // has one row, and the selection must come back to 0 there instead of staying at -1.
  EXPECT_EQ(state->spellPage, 2);
  EXPECT_EQ(state->spellList.selection, -1);
  state->OnKeyDown(kKeyStrafeRight);
  EXPECT_EQ(state->spellPage, 3);
  EXPECT_EQ(state->spellList.selection, 0);
  struct Case {
    int32_t from, key, to;
  };
  // The eight pages form a ring for both pairs of keys: left from 1 gives 8, right from 8 gives 1.
  for (const Case& c : {Case{1, kKeyTurnLeft, 8}, Case{1, kKeyStrafeLeft, 8}, Case{8, kKeyTurnRight, 1},
                        Case{8, kKeyStrafeRight, 1}}) {
    state->spellPage = c.from;
    HeardNamed();
    state->OnKeyDown(c.key);
    EXPECT_EQ(state->spellPage, c.to) << c.from << " " << c.key;
    EXPECT_EQ(HeardNamed(), "bsnd_bookpage");
  }
  // 208, 210 and 214 chose pages 1, 3 and 7, the page plus 207, but the eighth button has the id
  // 876. So 215, which would continue the run, belongs to no page.
  EXPECT_FATAL_AT(state->SelectSpellPage(215), "States/SStateInventorySpells", 997);
}

TEST_F(InventorySpellsPageTest, ARowOnTheSecondListPageSurvivesARelayout) {
  static const char* const kNames[] = {
      "base_01", "base_02", "base_03", "base_04", "base_05", "base_06", "base_07", "base_08",
      "base_09", "base_10", "base_11", "base_12", "base_13", "base_14", "base_15", "base_16",
      "base_17", "base_18", "base_19", "base_20", "base_21", "base_22", "base_23", "base_24",
      "base_25", "base_26", "base_27", "base_28", "base_29", "base_30", "base_31", "base_32",
      "base_33", "base_34", "base_35", "base_36", "base_37", "base_38", "base_39", "base_40"};
  // Skipping the five characters of "base_" leaves the number as the shown name, "01" for the
  // first.
  for (const char* name : kNames) Spell(name, name + 5, 1, 1, 0);
  OpenPage(1);
  const int32_t perPage = state->spellList.visibleRows;
  // Both bounds are needed for the test to mean anything: the list must show some rows, yet fewer
  // than the 40 spells, or there would be no second list page.
  ASSERT_GT(perPage, 0);
  ASSERT_LT(perPage, 40);
  state->spellList.SetSelection(perPage + 1);
  state->Relayout();
  EXPECT_EQ(state->spellList.selection, perPage + 1);
  // The list scrolls by whole pages: row perPage + 1 is the second row of the second page, so the
  // top is perPage and not the selected row.
  EXPECT_EQ(state->spellList.top, perPage);
  EXPECT_TRUE(state->spellListUpButton.IsVisible());
  // Paging moves the selection onto the shown page and describes it.
  ClearSounds();
  state->OnSpellsCommand(SStateInventory::kCommandSpellListUp);
  EXPECT_EQ(Heard(), "first");
  EXPECT_EQ(state->spellList.top, 0);
  EXPECT_EQ(state->spellDescription.title, state->spellList.rows[size_t(state->spellList.selection)].text);
}

// Code 19 in full; every other code inside its screen; codes outside the table are fatal.
TEST_F(InventorySpellsPageTest, Layouts) {
  OpenPage(1);
  // The title's height comes from the font, so what lies below it is measured from TH. The frames
  // start 10 under the title, at 147 + TH, and end at 1000 whatever the font.
  const int32_t TH = game->font->GetTextHeight();
  EXPECT_EQ(Box(state->spellPageButtons[0]), Box(215, 70, 52, 52));
  EXPECT_EQ(Box(state->spellPageButtons[7]), Box(628, 70, 52, 52));
  EXPECT_EQ(state->spellPageButtons[7].id, 876);
  EXPECT_EQ(Box(state->spellPageTitle), Box(215, 137, 400, TH));
  EXPECT_EQ(Box(state->spellListFrame), Box(215, 147 + TH, 720, 1000 - 147 - TH));
  // The list sits 20 inside its frame on each side: 215 + 20 is 235 and 720 - 40 is 680. The
  // description below uses 16 in the same way.
  EXPECT_EQ(Box(state->spellList), Box(235, 167 + TH, 680, 960 - 147 - TH));
  EXPECT_EQ(Box(state->spellListDownButton), Box(945, 1000 - 52, 52, 52));
  EXPECT_EQ(Box(state->spellListUpButton), Box(945, 1000 - 116, 52, 52));
  EXPECT_EQ(state->spellListUpButton.keyed, 1);
  EXPECT_EQ(state->spellDescriptionLabel.x, 1110);
  EXPECT_EQ(state->spellDescriptionLabel.y, 137);
  EXPECT_EQ(Box(state->spellDescriptionFrame), Box(1110, 147 + TH, 710, 1000 - 147 - TH));
  EXPECT_EQ(Box(state->spellDescription), Box(1126, 163 + TH, 678, 968 - 147 - TH));
  EXPECT_EQ(Box(state->spellDescriptionDownButton), Box(1830, 1000 - 52, 52, 52));
  EXPECT_EQ(state->spellDescriptionDownButton.keyed, 0);
  EXPECT_EQ(state->spellDescription.gapAfterTitle, 1);

  struct Screen {
    int32_t code, W, H;
  };
  const Screen screens[] = {{20, 1728, 1080}, {21, 1080, 1440}, {22, 1440, 1080}, {23, 1920, 1080},
                            {24, 1080, 1920}, {25, 1728, 1080}, {26, 1080, 1728}, {27, 1080, 1920},
                            {28, 1920, 1080}, {29, 1080, 1920}, {30, 1920, 1080}};
  for (const Screen& s : screens) {
    game->screenLayoutCode = s.code;
    game->logicalWidth = s.W;
    game->logicalHeight = s.H;
    OpenPage(1);
    for (const SCtrl* c : std::vector<const SCtrl*>{
             &state->spellListFrame, &state->spellDescriptionFrame, &state->spellPageButtons[7],
             &state->spellDescriptionDownButton, &state->spellListDownButton}) {
      EXPECT_GE(c->x, 0) << s.code;
      EXPECT_GE(c->y, 0) << s.code;
      EXPECT_LE(c->x + c->width, s.W) << s.code;
      EXPECT_LE(c->y + c->height, s.H) << s.code;
    }
    // Stacked layouts put the description under the list.
    if (s.code == 21 || s.code == 24 || s.code >= 26) {
      // Stacking goes by the code and not by the shape: 28 and 30 are 1920 by 1080 and still
      // stacked.
      EXPECT_GT(state->spellDescriptionFrame.y, state->spellListFrame.y) << s.code;
    }
  }
  // The neighbours of the valid range 19 to 30. LayoutSpells is called directly so that its own
  // check is the one that answers.
  for (int32_t code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(state->LayoutSpells(), "States/SStateInventorySpells", 54);
  }
}

}  // namespace
}  // namespace OrvaneTest
