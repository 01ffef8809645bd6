/*
 * Checks the spellbook dialog: which spells and magic items each tab lists, how their rows are
 * worded, how selection and paging behave, and where the book sits on the screen. Tests add spells
 * to the game's records and to the player, give items to the inventory, and call Fill to rebuild
 * the rows from that state. Tabs 1, 3 and 5 are used here for spells of the school with the same
 * number, tab 7 for wands and tab 8 for scrolls. Keys and commands act on the filled list, and
 * cast and close are passed on to the recording owner.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Dialogs/ExplorationDialogFixture.h"
#include "Dialogs/SDialogSpellbook.h"
#include "Objects/SEnchantment.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

class SDialogSpellbookTest : public ExplorationDialogFixture {
 protected:
  void SetUp() override {
    ExplorationDialogFixture::SetUp();
    game->spells.Init(game.get());
    Own(dialog);
  }
  // The records own the spell, while the player's school list holds a plain pointer to it. Moving
  // the unique_ptr leaves the object in place, so that pointer and the returned reference stay
  // valid. The name is not copied, so the caller's string must live as long as the spell.
  SSpell& Spell(const char* name, const char* display, uint8_t school, uint16_t base, uint16_t perSkill) {
    auto spell = std::make_unique<SSpell>();
    spell->name.SetName(name);
    spell->displayName = display;
    spell->school = school;
    spell->baseMana = base;
    spell->manaPerSkill = perSkill;
    SSpell& kept = *spell;
    game->spells.records.Add(std::move(spell));
    game->player.spellsBySchool[school].push_back(&kept);
    return kept;
  }
  // Makes a list with a single effect. For a wand type its strength serves as the maximum number
  // of charges.
  static std::unique_ptr<SEnchantmentList> Effects(const char* spell, int16_t strength) {
    auto list = std::make_unique<SEnchantmentList>();
    auto effect = std::make_unique<SEnchantment>();
    effect->SetOwnedName(spell);
    effect->strength = strength;
    list->entries.Add(std::move(effect));
    return list;
  }
  // Joins the text and key of each row with "@". Spell rows carry the spell's name as key, item
  // rows their inventory index as a number.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const SListBoxItem& row : dialog.list.rows) rows.push_back(row.text + "@" + row.key);
    return rows;
  }

  // A deque leaves its elements in place when it grows at the end; in a vector, growth could move
  // the strings and leave earlier spell names dangling.
  std::deque<std::string> names;  // spell names point into it
  SDialogSpellbook dialog;
};

TEST_F(SDialogSpellbookTest, RaceRefusalsAndEmptyTabs) {
  Spell("base_heal", "Soin", 1, 5, 20);
  Spell("base_drain", "Drain", 5, 3, 0);
  struct Case {
    int race, tab;
    size_t rows;
    bool refusal;
  };
  // Schools 1 and 5 hold one spell each, so an empty list here comes from the race and not from a
  // lack of spells. Race 1 is refused tab 1 and race 2 is refused tab 5.
  const Case cases[] = {{1, 1, 0, true}, {1, 5, 1, false}, {2, 1, 1, false}, {2, 5, 0, true}};
  for (const Case& c : cases) {
    game->player.race = c.race;
    dialog.tab = c.tab;
    dialog.Fill();
    EXPECT_EQ(dialog.list.rows.size(), c.rows) << c.race << "/" << c.tab;
    EXPECT_EQ(dialog.statusLabel.text.empty(), !c.refusal) << c.race << "/" << c.tab;
  }
  // School 2 has no spell and the player carries neither wand nor scroll, so these tabs are empty
  // for want of content; the status label must still say something.
  for (int tab : {2, 7, 8}) {
    dialog.tab = tab;
    dialog.Fill();
    EXPECT_TRUE(dialog.list.rows.empty());
    EXPECT_NE(dialog.statusLabel.text, "") << tab;
    EXPECT_EQ(dialog.GetChosenItem(), nullptr) << tab;
    EXPECT_EQ(dialog.GetChosenSpell(), nullptr) << tab;
  }
}

TEST_F(SDialogSpellbookTest, ManaCostsTruncateTheSkillShare) {
  game->player.race = 2;
  SSpell& heal = Spell("base_heal", "Soin", 1, 5, 20);
  const int governing = game->spells.GetCategorySkill(1);
  ASSERT_GT(governing, 0);
  // The cost is the base plus skill * manaPerSkill / 100: 5 + 20 * 20 / 100 = 9, while 4 * 20 /
  // 100 = 0.8 is cut to 0 and leaves 5.
  for (const auto& [skill, cost] : {std::pair{20, "9"}, std::pair{4, "5"}}) {
    game->player.skills[governing] = uint16_t(skill);
    // The tab is never set in this test, so finding the school 1 spell also shows that a new book
    // starts at tab 1.
    dialog.Fill();
    EXPECT_EQ(Rows(), (std::vector<std::string>{std::string("Soin (") + cost + "}mana)@base_heal"})) << skill;
  }
  EXPECT_EQ(dialog.GetChosenSpell(), &heal);
  EXPECT_EQ(dialog.GetChosenItem(), nullptr);
  dialog.list.selection = -1;
  EXPECT_EQ(dialog.GetChosenSpell(), nullptr) << "without a selection";
}

TEST_F(SDialogSpellbookTest, WandsShowTheirChargesAndScrollsTheirCount) {
  game->player.race = 2;
  Spell("base_spark", "Etincelle", 3, 2, 0);
  Spell("base_frost", "Givre", 3, 2, 0);
  struct Wand {
    int16_t maximum;
    uint16_t charges;
    const char* tail;  // "" when not listed
  };
  // Covers a full wand, the singular for one charge, a partly used wand shown as left/maximum, and
  // an empty one, which gets no row.
  const Wand wands[] = {
      {5, 5, " (5}charges)"}, {1, 1, " (1}charge)"}, {10, 3, "}(3/10}charges)"}, {5, 0, ""}};
  std::vector<std::string> expected;
  for (const Wand& w : wands) {
    SItemType& type = Type(SItemType::kClassMagicItem, SItemType::kMagicWand, "wand", "Baguette");
    type.effects = Effects("base_spark", w.maximum);
    Give(type, w.charges);
    // The key is the index of the wand just given, so Count() - 1 is read right after Give. The B6
    // escape stands in a literal of its own because the B of "Baguette" would be read as another
    // hex digit.
    if (*w.tail != '\0')
      expected.push_back(std::string("\xB6") + "Baguette" + w.tail + "@" +
                         std::to_string(game->player.inventory.Count() - 1));
  }
  dialog.tab = 7;
  dialog.Fill();
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(dialog.GetChosenItem(), game->player.inventory.GetEntry(0));
  dialog.list.selection = -1;
  EXPECT_EQ(dialog.GetChosenItem(), nullptr) << "without a selection";

  // Three scrolls of a type make one row; scrolls of their own spell group by that spell too.
  const int first = game->player.inventory.Count();
  SItemType& scroll = Type(SItemType::kClassMagicItem, SItemType::kMagicScroll, "scroll", "Lumiere");
  for (int i = 0; i < 3; ++i) Give(scroll, 1);
  SItemType& own = Type(SItemType::kClassMagicItem, SItemType::kMagicBlankScroll, "own", "Parchemin");
  // The effects are set on the single item and not on its type, so items of one type can carry
  // different spells and land in different rows.
  for (const char* spell : {"base_spark", "base_frost", "base_spark"})
    Give(own, 1).effects = Effects(spell, 1);
  Give(own, 1);  // blank: not listed
  dialog.OnKeyDown(kKeyTurnRight);
  EXPECT_EQ(HeardNamed(), "bsnd_bookpage");
  EXPECT_EQ(dialog.tab, 8);
  // A row's key is the index of the first item in its group. The three Lumiere scrolls take first
  // to first + 2, so the spark pair is keyed first + 3 and the frost scroll first + 4. The
  // literals are split because the E of "Etincelle" would extend the hex escape.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"\xB5Lumiere (3)@" + std::to_string(first),
                                              "\xB5"
                                              "Etincelle (2)@" +
                                                  std::to_string(first + 3),
                                              "\xB5"
                                              "Givre@" +
                                                  std::to_string(first + 4)}));
  dialog.OnKeyDown(kKeyStrafeRight);
  EXPECT_EQ(dialog.tab, 1) << "8 wraps to 1";
  dialog.OnKeyDown(kKeyStrafeLeft);
  EXPECT_EQ(dialog.tab, 8) << "1 wraps to 8";
}

TEST_F(SDialogSpellbookTest, TheSelectionSurvivesAFillOnItsPage) {
  game->player.race = 2;
  for (int i = 0; i < 25; ++i) {
    // Starting at 100 gives all names the same length, so byte order and order of creation agree.
    names.push_back("spell" + std::to_string(100 + i));
    Spell(names.back().c_str(), names.back().c_str(), 3, 1, 0);
  }
  dialog.tab = 3;
  dialog.Fill();
  const int perPage = dialog.list.visibleRows;
  ASSERT_GT(perPage, 0);
  // Row 17 must lie beyond the first page; otherwise the expected top would be 0 and prove nothing
  // about paging.
  ASSERT_LT(perPage, 17);
  dialog.list.selection = 17;
  dialog.Fill();
  EXPECT_EQ(dialog.list.selection, 17);
  // The integer division finds the page start: with 8 rows to a page, for example, 17 / 8 = 2 and
  // the top is 16.
  EXPECT_EQ(dialog.list.top, perPage * (17 / perPage));
  EXPECT_TRUE(dialog.pageUpButton.state & SCtrl::kVisible);
  // Beyond the last of the 25 rows, whose index is 24, so Fill falls back to the first row and
  // page.
  dialog.list.selection = 30;
  dialog.Fill();
  EXPECT_EQ(dialog.list.selection, 0);
  EXPECT_EQ(dialog.list.top, 0);
  EXPECT_FALSE(dialog.pageUpButton.state & SCtrl::kVisible);
  EXPECT_TRUE(dialog.pageDownButton.state & SCtrl::kVisible);

  // Sorting flips the preference, writes config.ini and re-sorts in byte order.
  game->spells.records[0]->displayName = "zzz";
  // The first record now shows "zzz", which sorts behind all the "spell1.." names; its key stays
  // spell100, so that key must turn up last.
  dialog.OnCommand(SDialogSpellbook::kCommandSort);
  EXPECT_TRUE(game->preferences.spellsAreSorted);
  EXPECT_NE(temp.ReadFile("Orvane/config.ini").find("spellsAreSorted=true"), std::string::npos);
  EXPECT_EQ(dialog.list.rows.back().key, "spell100");

  // Cast and close go to the owner with the book's sound; a double click casts only on the list.
  Heard();
  HeardNamed();
  EXPECT_EQ(dialog.OnKeyDown(kKeyCast), 77);
  EXPECT_EQ(HeardNamed(), "bsnd_bookclose");
  EXPECT_EQ(dialog.OnKeyDown(kKeyCancel), 77);
  dialog.OnDoubleClick(dialog.x + 1, dialog.y + 1);
  EXPECT_EQ(dialog.OnDoubleClick(dialog.list.x + 2, dialog.list.y + 2), 77);
  // Cast gives 218, close 219 and the double click on the list 218 again; the double click near
  // the book's corner leaves no entry.
  EXPECT_EQ(owner.received, (std::vector<std::string>{"218", "219", "218"}));
}

TEST_F(SDialogSpellbookTest, TheBookFitsTheScreenAtEveryCode) {
  for (int code = 19; code <= 30; ++code) {
    game->screenLayoutCode = code;
    dialog.Fill();
    EXPECT_GE(dialog.x, 0) << code;
    EXPECT_LE(dialog.x + dialog.width, 1920) << code;
    EXPECT_LE(dialog.y + dialog.height, 1080) << code;
    for (const SButtonCtrl* b : {&dialog.actionButton, &dialog.closeButton, &dialog.pageDownButton})
      EXPECT_LE(b->y + b->height, dialog.y + dialog.height) << code;
  }
  game->screenLayoutCode = 19;
  dialog.Fill();
  // The book touches the bottom of the screen, as 580 + 500 = 1080.
  EXPECT_EQ(Box(dialog), Box(792, 580, 760, 500));
  EXPECT_EQ(Box(dialog.actionButton), Box(792 + 688, 580 + 366, 52, 52));
  game->screenLayoutCode = 20;
  game->stateGame->viewWidth = 1360;
  dialog.Fill();
  // The right edge follows the view's width: 600 + 760 = 1360.
  EXPECT_EQ(Box(dialog), Box(600, 580, 760, 500));
  // The nearest codes on either side of 19 to 30 must be fatal, even when reached through Fill.
  for (int code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(dialog.Fill(), "Dialogs/SDialogSpellbook", 227);
  }
}

}  // namespace
}  // namespace OrvaneTest
