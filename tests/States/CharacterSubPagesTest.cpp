/*
 * Drives the inventory state's character sheet through its active-effects and abilities sub-pages
 * and checks rows, panel text, sounds, arrow visibility and control boxes. A test first fills the
 * player's lists through the fixture's helpers, then opens a sub-page, which builds its rows from
 * those lists, and then sends command numbers to the state as a control would. The fixture owns
 * the state and shares one game with it, while the player's lists point to records in the game's
 * tables and to items on the test's stack. Layout tests change the screen layout code and must lay
 * the page out again before they read a box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/NumberText.h"
#include "Dialogs/DialogFixture.h"
#include "Game/SPlayerEffect.h"
#include "Objects/SAbility.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SItemType.h"
#include "Objects/SSpell.h"
#include "States/SStateInventory.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

// Takes its text by value because the conversion rewrites it in place. Expected panel texts with
// numbers pass through here, so that they are compared in the glyph form that the sheet displays.
std::string SheetGlyphs(std::string text) {
  NumberText::UseNumberGlyphs(text);
  return text;
}

// The character sheet's abilities and active-effects sub-pages over the inventory's backdrops.
class CharacterSubPagesTest : public DialogFixture {
 protected:
  // The base fixture has to run first because it provides the game that the later lines use.
  // Layout code 19 and the 1920 by 1080 logical size are the starting point for each test, and the
  // layout tests then replace the code.
  void SetUp() override {
    DialogFixture::SetUp();
    WriteInventoryBackdrops();
    game->attributes.Init(game.get());
    game->enchantments.Init(game.get());
    game->spells.Init(game.get());
    game->screenLayoutCode = 19;
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
    state->Attach(game.get());
  }
  // The player's effects may still point to items that lived on the finished test's stack, and the
  // disease and ability lists point to records owned by the game's tables. Emptying them before
  // the base fixture tears the game down leaves no such pointer behind.
  void TearDown() override {
    owned.reset();  // its controls before the game they point to
    for (auto& list : game->player.effects) list.clear();
    game->player.diseases.clear();
    game->player.abilities.clear();
    DialogFixture::TearDown();
  }
  // Sub-page and mode are written straight into the state after Open, so nothing is rebuilt until
  // RefreshPage runs. The tests use 2 for abilities and 4 for active effects. Lists must be filled
  // before this call.
  void OpenSheet(int32_t subPage) {
    state->Open(true, nullptr, nullptr, nullptr);
    state->characterSubPage = subPage;
    state->mode = SStateInventory::kModeCharacter;
    state->RefreshPage();
  }
  // The category is both stored in the effect and used as the index of the player's list, so it
  // must be a valid index there. The list takes ownership of the effect, but the source stays a
  // borrowed pointer that has to outlive its use.
  void Effect(int category, uint8_t sourceKind, const void* source, int16_t value, uint32_t minutes,
              uint8_t parameter = 0) {
    auto effect = std::make_unique<SPlayerEffect>();
    effect->category = uint8_t(category);
    effect->sourceKind = sourceKind;
    effect->source = source;
    effect->value = value;
    effect->minutes = minutes;
    effect->parameter = parameter;
    game->player.effects[category].push_back(std::move(effect));
  }
  // The game's table owns the record and the player's list only points to it. Moving the unique
  // pointer does not move the object, so the reference taken before the move stays good
  // afterwards.
  SDiseaseType& Disease(const char* name, const char* display) {
    auto disease = std::make_unique<SDiseaseType>();
    disease->name.SetName(name);
    disease->displayName = display;
    SDiseaseType& kept = *disease;
    game->diseaseTypes.records.Add(std::move(disease));
    game->player.diseases.push_back(&kept);
    return kept;
  }
  // Same ownership as for a disease: the table keeps the record, the player keeps a pointer. The
  // order of calls is the order in which the player gained the abilities.
  SAbility& Ability(const char* name, const char* display) {
    auto ability = std::make_unique<SAbility>();
    ability->name.SetName(name);
    ability->displayName = display;
    SAbility& kept = *ability;
    game->abilities.records.Add(std::move(ability));
    game->player.abilities.push_back(&kept);
    return kept;
  }
  static std::vector<std::string> Keys(const SListBoxCtrl& list) {
    std::vector<std::string> keys;
    for (const SListBoxItem& row : list.rows) keys.push_back(row.key);
    return keys;
  }
  // Joins the pages without a separator, so an expected text does not depend on where the panel
  // breaks it.
  static std::string Body(const STextPanelCtrl& panel) {
    std::string body;
    for (const std::string& page : panel.pages) body += page;
    return body;
  }
  // Sets the selection alone and sends no command, so the text panel keeps its old content until
  // the caller sends the list's command. For an unknown key the assertion leaves this helper with
  // the selection unchanged, and the calling test goes on.
  void Select(SListBoxCtrl& list, const char* key) {
    const auto found = std::find_if(list.rows.begin(), list.rows.end(),
                                    [&](const SListBoxItem& row) { return row.key == key; });
    ASSERT_NE(found, list.rows.end()) << key;
    list.selection = int32_t(found - list.rows.begin());
  }

  std::unique_ptr<SStateInventory> owned = std::make_unique<SStateInventory>();
  // Initialised from the owner declared just above, so the two must stay in this order. The
  // pointer dangles once TearDown has reset the owner.
  SStateInventory* state = owned.get();
};

// ---- Active effects

TEST_F(CharacterSubPagesTest, FiltersListCategoriesThenDiseases) {
  // The effects below store the addresses of these two items, so both must live as long as the
  // sheet is used in this test.
  SItemType ring;
  ring.displayName = "Anneau";
  SItemType potion;
  potion.displayName = "Fiole";
  Effect(3, SPlayer::kSourceWorn, &ring, 5, 0);       // worn only
  Effect(7, SPlayer::kSourceWorn, &ring, 130, 0);     // permanent
  Effect(7, SPlayer::kSourceUsed, &potion, -150, 1);  // temporary, one minute
  Effect(10, SPlayer::kSourceUsed, &potion, 4, 2);    // temporary, two minutes
  Disease("base_flu", "Grippe");
  Disease("99pox", "Variole");  // digits that read past the lists
  struct Case {
    int32_t command, filter;
    std::vector<std::string> keys;
  };
  // The commands do not follow the filter numbers: 508 sets filter 0, 507 sets 1 and 509 sets 2.
  // Category 7 holds a worn and a used effect and so appears under all three. Categories come in
  // numeric order, 7 before 10, where a text sort would put "10" first.
  const Case cases[] = {{508, 0, {"7", "10"}},
                        {507, 1, {"3", "7", "base_flu", "99pox"}},
                        {509, 2, {"3", "7", "10", "base_flu", "99pox"}}};
  OpenSheet(4);
  for (const Case& c : cases) {
    // Forgets the sounds so far, so that Heard reports what this one command played.
    ClearSounds();
    state->OnCommand(c.command);
    EXPECT_EQ(Heard(), "first");
    EXPECT_EQ(state->effectFilter, c.filter);
    EXPECT_EQ(Keys(state->effectList), c.keys) << c.filter;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ((state->effectFilterChoices[i].state & SCtrl::kHighlighted) != 0, i == c.filter) << c.filter;
    // Each filter change starts again at the first row, whatever was selected under the filter
    // before.
    EXPECT_EQ(state->effectList.selection, 0);
  }

  // Category 7 under each filter: the temporary line, the permanent line, or both.
  const std::string temporary = SheetGlyphs("-50% (encore 1 minute) (Fiole potion)\r");
  const std::string permanent = SheetGlyphs("+30% (Anneau)\r");
  struct Line {
    int32_t command;
    std::string body;
  };
  // With both kinds shown, the permanent line comes before the temporary one. The percentages are
  // folded: 130 is written as +30% and -150 as -50%.
  for (const Line& l : {Line{508, temporary}, Line{507, permanent}, Line{509, permanent + temporary}}) {
    state->OnCommand(l.command);
    // The filter command has just put the selection back on row 0, which is category 3 under 507
    // and 509. Without this step the panel would describe that category instead of 7.
    Select(state->effectList, "7");
    state->OnCommand(SStateInventory::kCommandEffectList);
    EXPECT_EQ(Body(state->effectText), l.body) << l.command;
  }
  state->OnCommand(508);
  Select(state->effectList, "10");
  state->OnCommand(SStateInventory::kCommandEffectList);
  // Category 10 prints its value plainly, without a percent sign, and two minutes take the plural
  // where one minute did not.
  EXPECT_EQ(Body(state->effectText), SheetGlyphs("+4 (encore 2 minutes) (Fiole potion)\r"));

  // A disease row shows the disease, even one whose name starts with digits.
  state->OnCommand(507);
  // Read as a number, this key would give 99, an index past the effect lists, so the row has to be
  // resolved as a disease name.
  Select(state->effectList, "99pox");
  state->OnCommand(SStateInventory::kCommandEffectList);
  EXPECT_EQ(state->effectText.title, "Variole");
}

// Values beyond 100 in either direction lose one hundred, so 130 gives 30, -150 gives -50 and 101
// gives 1. The limits themselves stay: 100 remains 100 and -100 remains -100.
TEST_F(CharacterSubPagesTest, PercentValuesFold) {
  struct Case {
    int32_t value, shown;
  };
  for (const Case& c :
       {Case{130, 30}, Case{-150, -50}, Case{100, 100}, Case{-100, -100}, Case{101, 1}, Case{0, 0}})
    EXPECT_EQ(SStateInventory::FoldPercent(c.value), c.shown) << c.value;
}

// With no effects and no diseases there is no row to select, so the selection is -1 rather than 0
// and the text panel has no title.
TEST_F(CharacterSubPagesTest, AnEmptyListHidesEveryArrow) {
  OpenSheet(4);
  EXPECT_TRUE(state->effectList.rows.empty());
  EXPECT_EQ(state->effectList.selection, -1);
  EXPECT_EQ(state->effectText.title, "");
  for (const SCtrl* arrow :
       {&state->effectListUp, &state->effectListDown, &state->effectTextUp, &state->effectTextDown})
    EXPECT_FALSE(arrow->IsVisible());
}

// Builder 19's rectangles by the text and line heights; four rows at codes 28 and 30, five elsewhere.
TEST_F(CharacterSubPagesTest, EffectsLayouts) {
  OpenSheet(4);
  const int32_t H = game->font->GetTextHeight();
  const int32_t L = game->font->GetLineHeight();
  auto box = [](const SCtrl& c) { return std::vector<int32_t>{c.x, c.y, c.width, c.height}; };
  EXPECT_EQ(box(state->effectTitle), (std::vector<int32_t>{170, 170, 300, H}));
  // The frame starts 10 below the title, at 170 + H + 10, and holds five lines plus 8 pixels of
  // rim at top and bottom.
  EXPECT_EQ(box(state->effectListFrame), (std::vector<int32_t>{170, 180 + H, 400, 5 * L + 16}));
  // The list frame ends at H + 5L + 196. The down arrow is 52 high and ends there too, which puts
  // its top at H + 5L + 144, and the up arrow stands 64 higher, at H + 5L + 80.
  EXPECT_EQ(box(state->effectListUp), (std::vector<int32_t>{580, H + 5 * L + 80, 52, 52}));
  EXPECT_EQ(box(state->effectListDown), (std::vector<int32_t>{580, H + 5 * L + 144, 52, 52}));
  // Starts 20 below the list frame's end at H + 5L + 196. Its own end, 500 further down, places
  // the two text arrows by the same 52 and 64.
  EXPECT_EQ(box(state->effectTextFrame), (std::vector<int32_t>{170, H + 5 * L + 216, 1000, 500}));
  EXPECT_EQ(box(state->effectTextUp), (std::vector<int32_t>{1180, H + 5 * L + 600, 52, 52}));
  EXPECT_EQ(box(state->effectTextDown), (std::vector<int32_t>{1180, H + 5 * L + 664, 52, 52}));
  EXPECT_EQ(state->effectFilterTitle.x, 720);
  EXPECT_EQ(state->effectFilterTitle.y, 180 + H);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(state->effectFilterChoices[i].y, 180 + H + L * (i + 1));
  for (int32_t code = 19; code <= 30; ++code) {
    game->screenLayoutCode = code;
    // The layout depends on the code, so the sheet is opened again after each change of it.
    OpenSheet(4);
    EXPECT_EQ(state->effectList.visibleRows, code == 28 || code == 30 ? 4 : 5) << code;
  }
  game->screenLayoutCode = 25;
  OpenSheet(4);
  EXPECT_EQ(state->effectListFrame.width, 800);
  EXPECT_EQ(state->effectTextFrame.width, 1200);
  // 18 and 31 lie just outside the supported range of 19 to 30. The layout must then report a
  // fatal error with this source name and number instead of placing controls.
  for (int32_t code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(state->LayoutActiveEffects(), "States/SStateInventoryStatusActiveEffects", 51);
  }
}

// ---- Abilities

TEST_F(CharacterSubPagesTest, AbilitiesInTheOrderGained) {
  // The name gained first sorts last, so the expected keys tell the order of gaining apart from an
  // alphabetical one.
  Ability("base_zz", "Zeta");
  Ability("base_aa", "Alpha");
  OpenSheet(2);
  EXPECT_EQ(Keys(state->abilityList), (std::vector<std::string>{"base_zz", "base_aa"}));
  EXPECT_EQ(state->abilityText.title, "Zeta");
  // Writing the selection does not refresh the panel. The list command that follows does that and
  // plays the sound.
  state->abilityList.selection = 1;
  ClearSounds();
  state->OnCommand(SStateInventory::kCommandAbilityList);
  EXPECT_EQ(Heard(), "first");
  EXPECT_EQ(state->abilityText.title, "Alpha");
  // Another sub-page and back: the first row again.
  state->OnCommand(SStateInventory::kCommandMainPage);
  state->OnCommand(SStateInventory::kCommandAbilitiesPage);
  EXPECT_EQ(state->abilityList.selection, 0);
  EXPECT_EQ(state->abilityText.title, "Zeta");
  // A row whose ability left the table empties the panel.
  state->abilityList.rows[0].key = "base_gone";
  // The panel finds its ability by the row's key at the moment of the command. A key that matches
  // no record gives an empty title, not the text shown before.
  state->OnCommand(SStateInventory::kCommandAbilityList);
  EXPECT_EQ(state->abilityText.title, "");
}

TEST_F(CharacterSubPagesTest, NoAbilitiesNoSelectionNoArrows) {
  OpenSheet(2);
  EXPECT_TRUE(state->abilityList.rows.empty());
  EXPECT_EQ(state->abilityList.selection, -1);
  for (const SCtrl* arrow :
       {&state->abilityListUp, &state->abilityListDown, &state->abilityTextUp, &state->abilityTextDown})
    EXPECT_FALSE(arrow->IsVisible());
}

TEST_F(CharacterSubPagesTest, AbilitiesLayouts) {
  const int32_t T = game->font->GetTextHeight();
  const int32_t L = game->font->GetLineHeight();
  auto box = [](const SCtrl& c) { return std::vector<int32_t>{c.x, c.y, c.width, c.height}; };
  struct Case {
    // Title position; gap from title to list frame; visible rows; arrow size and the distance
    // between the two arrows' tops; gap from frame to arrow; gap from list frame to text frame;
    // width and height of the text frame.
    int32_t code, tx, ty, gap, rows, arrow, step, ax, gd, wd, hd;
  };
  const Case cases[] = {
      {19, 170, 170, 10, 5, 52, 64, 10, 20, 1000, 500}, {20, 170, 170, 10, 5, 52, 64, 10, 20, 1000, 500},
      {22, 170, 170, 10, 5, 52, 64, 10, 20, 1000, 500}, {25, 170, 170, 10, 5, 52, 64, 10, 20, 1000, 500},
      {21, 20, 280, 10, 5, 52, 64, 10, 20, 940, 570},   {26, 20, 280, 10, 5, 52, 64, 10, 20, 940, 570},
      {27, 10, 260, 10, 5, 76, 91, 5, 20, 650, 570},    {28, 140, 150, 5, 4, 76, 91, 5, 10, 850, 290},
      {30, 140, 150, 5, 4, 76, 91, 5, 10, 850, 290},    {29, 10, 215, 5, 5, 76, 91, 5, 10, 650, 460}};
  for (const Case& c : cases) {
    game->screenLayoutCode = c.code;
    OpenSheet(2);
    // For code 28 the title is at 150 and the gap is 5, so the list frame starts at 155 + T and is
    // 4L + 16 high. The list itself sits 8 pixels inside the frame on each side.
    const int32_t fy = c.ty + T + c.gap;
    const int32_t fh = c.rows * L + 16;
    EXPECT_EQ(box(state->abilityTitle), (std::vector<int32_t>{c.tx, c.ty, 300, T})) << c.code;
    EXPECT_EQ(box(state->abilityListFrame), (std::vector<int32_t>{c.tx, fy, 400, fh})) << c.code;
    EXPECT_EQ(box(state->abilityList), (std::vector<int32_t>{c.tx + 8, fy + 8, 384, fh - 16})) << c.code;
    // The down arrow's lower edge lines up with the frame's, and the up arrow is placed from it by
    // the step. The text frame's down arrow follows the same rule below.
    const int32_t downY = fy + fh - c.arrow;
    EXPECT_EQ(box(state->abilityListDown), (std::vector<int32_t>{c.tx + 400 + c.ax, downY, c.arrow, c.arrow}))
        << c.code;
    EXPECT_EQ(state->abilityListUp.y, downY - c.step) << c.code;
    const int32_t dy = fy + fh + c.gd;
    EXPECT_EQ(box(state->abilityTextFrame), (std::vector<int32_t>{c.tx, dy, c.wd, c.hd})) << c.code;
    EXPECT_EQ(box(state->abilityText), (std::vector<int32_t>{c.tx + 8, dy + 8, c.wd - 16, c.hd - 16}))
        << c.code;
    EXPECT_EQ(state->abilityTextDown.y, dy + c.hd - c.arrow) << c.code;
  }
  for (int32_t code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(state->LayoutAbilitiesPage(), "States/SStateInventoryStatusAbilities", 49);
  }
}

}  // namespace
}  // namespace OrvaneTest
