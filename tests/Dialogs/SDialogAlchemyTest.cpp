/*
 * Drives the alchemy dialog and its ingredient picker by commands and keys, and checks the lists,
 * slots, stock, sounds, practice and stats that result. A test adds recipes, gives items to the
 * player and then opens the dialog, which builds its lists from the pack at that moment; a change
 * of skill or pack made by a test is therefore followed by another Open. A slot holds an index
 * into the ingredient list sorted by title, or -1 when empty, while the picker's grid has an order
 * of its own, so the two are matched by item type. The random generator twin has to draw in step
 * with the game's, so its results predict whether a brew succeeds.
 */
#include "Dialogs/SDialogAlchemy.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Dialogs/DrawnText.h"
#include "Dialogs/ExplorationDialogFixture.h"
#include "Objects/SAlchemy.h"
#include "Objects/SEnchantment.h"
#include "Objects/SItemTypes.h"
#include "Objects/TablesGame.h"
#include "Steam/StatsAndAchievements.h"
#include "support/FakeSteamClient.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

// Index of the skill in both the player's skills and practice arrays.
constexpr int kAlchemy = 16;
using Names = std::vector<std::string>;

// Gives each test a mortar type, three ingredient types and an empty recipe list. Nothing is in
// the pack and the dialog is not open until the test does both.
class SDialogAlchemyTest : public ExplorationDialogFixture {
 protected:
  void SetUp() override {
    ExplorationDialogFixture::SetUp();
    for (const char* id :
         {"controls/inventory/moreup", "controls/inventory/moreupp", "controls/inventory/moredown",
          "controls/inventory/moredownp", "controls/general/background", "controls/general/stonebutton",
          "controls/general/stonebuttonp"})
      WritePicture(id, 4, 4);
    game->player.race = 2;
    // High enough that effects are readable and no recipe asks a question; tests of the limits
    // lower it.
    game->player.skills[kAlchemy] = 100;
    game->alchemy.SetGame(game.get());
    mortar = &Type(SItemType::kClassAlchemyEquipment, 1, "base_mortar", "Mortier");
    // Title order Ambre, Cendre, Mousse; the grid's order (subclass first) Mousse, Ambre, Cendre.
    mousse = &Ingredient("base_moss", 1, "Mousse", {{2, 1}, {15, 0}, {3, 0}});
    // The amber shares effect 15 with the moss, so either of them can satisfy a recipe that asks
    // for it. The ash has an effect of its own.
    ambre = &Ingredient("base_amber", 2, "Ambre", {{15, 0}});
    cendre = &Ingredient("base_ash", 2, "Cendre", {{9, 0}});
    AddAlchemySounds();
    Own(dialog);
  }
  void TearDown() override {
    // The static pointer is cleared before the object it points to is freed.
    StatsAndAchievements::instance = nullptr;
    stats.reset();
    ExplorationDialogFixture::TearDown();
  }

  // The pair a recipe condition is compared with: the condition {2, 1, nullptr} is met by the
  // moss's effect {2, 1}.
  struct E {
    uint8_t type, key;
  };
  // Only type and key differ between effects; the other numbers are the same for all, as the tests
  // do not depend on them.
  SItemType& Ingredient(const char* name, uint8_t subclass, const char* display, std::vector<E> effects) {
    SItemType& t = Type(SItemType::kClassIngredient, subclass, name, display);
    t.effects = std::make_unique<SEnchantmentList>();
    for (const E& e : effects) t.effects->entries.Add(Effect(e.type, 5, 4, e.key));
    return t;
  }
  // A recipe of a new potion type named after it, at a required level.
  void Recipe(const char* product, int level, std::vector<SAlchemyRecipe::Condition> conditions) {
    // The potion type and the recipe get the same name, and productName ties them together. Tests
    // use that name again to look up and count the brewed potion.
    auto potion = std::make_unique<SItemType>();
    potion->game = game.get();
    potion->itemClass = SItemType::kClassPotion;
    potion->name.SetName(product);
    potion->displayName = product;
    game->itemTypes.types.Add(std::move(potion));
    auto recipe = std::make_unique<SAlchemyRecipe>();
    recipe->name.SetName(product);
    recipe->productName = product;
    // This byte carries the required level, so a level must fit in 0 to 255.
    recipe->lastByte = uint8_t(level);
    // The list given must not be longer than the recipe's fixed array; places beyond it keep their
    // defaults.
    for (size_t i = 0; i < conditions.size(); ++i) recipe->conditions[i] = conditions[i];
    game->alchemy.records.Add(std::move(recipe));
  }
  // Called from SetUp and again after each reading of the sounds, so that the next brew finds both
  // by name.
  void AddAlchemySounds() {
    for (const char* name : {"bsnd_alchemyfailed", "bsnd_fillpotion"}) {
      std::unique_ptr<SSound> sound = WaveEntry(300, 10);
      sound->name.SetName(name);
      game->sounds.entries.Add(std::move(sound));
    }
  }
  std::string Named() {
    // Read first and restored afterwards, so a test can ask for the sounds of several brews in
    // turn.
    const std::string heard = HeardNamed();
    AddAlchemySounds();
    return heard;
  }
  void GiveSome(const SItemType& type, int n) {
    for (int i = 0; i < n; ++i) Give(type, 0);
  }
  // The message box's text, its lines joined.
  std::string MessageText() const {
    // The text may be split between lines already shown and lines still waiting; the shown ones
    // come first to keep the reading order.
    std::string text;
    for (const DialogText::Line& line : dialog.messageText.visibleLines) text += line.text;
    for (const DialogText::Line& line : dialog.messageText.pendingLines) text += line.text;
    return text;
  }
  int Count(const SItemType* type) const { return game->player.inventory.CountType(type); }
  Names Rows() const {
    Names rows;
    for (const SListBoxItem& row : dialog.potionList.rows) rows.push_back(row.text);
    return rows;
  }
  // Fills a slot with the ingredient by stepping its plus button.
  void Put(int slot, const SItemType* type) {
    // Steps upwards only. From an empty slot at -1, the moss at index 2 takes three presses; a
    // slot already at or past the target is left as it is.
    const int target = dialog.FindIndexByType(type);
    while (dialog.slots[size_t(slot)] < target) dialog.OnCommand(SDialogAlchemy::kCommandSlotPlus[slot]);
  }

  SItemType* mortar = nullptr;
  SItemType* mousse = nullptr;
  SItemType* ambre = nullptr;
  SItemType* cendre = nullptr;
  SDialogAlchemy dialog;
  // Declared before stats, so the fake client is there before the stats object and outlives it.
  FakeSteamClient steam;
  std::unique_ptr<StatsAndAchievements> stats;
};

TEST_F(SDialogAlchemyTest, TheListsComeFromThePack) {
  SItemType& flagged = Type(SItemType::kClassIngredient, 1, "flagged", "Aaa interdit");
  // This flag keeps the item out of the lists. Its title would otherwise sort first and shift all
  // the expected positions.
  flagged.flags = 0x10;
  SItemEntry& worn = Give(*mortar, 150);
  Give(*cendre, 0);
  SItemEntry& whole = Give(*mortar, 1000);
  Give(*mousse, 0);
  Give(flagged, 0);
  Give(*ambre, 0);
  Give(*cendre, 0);
  Give(Type(SItemType::kClassPotion, 1, "potion", "Potion"), 0);
  const SMediaObject* mortarPicture = ClassPictures(*mortar);
  const SMediaObject* ashPicture = ClassPictures(*cendre);
  // The whole mortar is the one used, but the tool is chosen by type, so the worn one of the same
  // type, given first, is selected.
  dialog.Open(&whole);

  ASSERT_EQ(dialog.tools.size(), 2u);
  EXPECT_EQ(dialog.tools[0]->item, &worn);
  EXPECT_EQ(dialog.tools[1]->item, &whole);
  EXPECT_EQ(dialog.chosenTool, 0) << "the first tool of the used type";
  // Tools and ingredients show their class's inventory picture, as the item grid does.
  EXPECT_EQ(dialog.tools[0]->picture, mortarPicture);
  EXPECT_EQ(dialog.toolIcon.picture, mortarPicture);
  EXPECT_EQ(dialog.ingredients[1]->picture, ashPicture);
  EXPECT_EQ(dialog.toolText.title, "Mortier");
  EXPECT_NE(dialog.toolText.pages[0].find("Durabilit$: ab=m$e"), std::string::npos);
  // The first of two tools is shown, so one can go forward but not back.
  EXPECT_FALSE(dialog.previousToolButton.state & SCtrl::kVisible);
  EXPECT_TRUE(dialog.nextToolButton.state & SCtrl::kVisible);

  Names titles;
  std::vector<int> counts;
  // The two ashes were given apart with other items between them and still make one entry with a
  // count of 2. The flagged item and the potion do not appear.
  for (const auto& entry : dialog.ingredients) {
    titles.push_back(entry->title);
    counts.push_back(entry->count);
  }
  EXPECT_EQ(titles, (Names{"Ambre", "Cendre", "Mousse"}));
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
  Names source;
  // Unlike the list above, the picker's source keeps each item, so the ash appears twice.
  for (const SItemEntry* item : dialog.pickerSource.entries) source.push_back(item->type->displayName);
  EXPECT_EQ(source, (Names{"Ambre", "Cendre", "Cendre", "Mousse"}));

  // Empty slots: only the plus buttons; the list is empty and OK does nothing.
  EXPECT_FALSE(dialog.slotMinusButtons[0].state & SCtrl::kVisible);
  EXPECT_TRUE(dialog.slotPlusButtons[0].state & SCtrl::kVisible);
  EXPECT_TRUE(dialog.potionList.rows.empty());
  // No potion can be chosen, so there is no message and no practice is gained.
  dialog.OnCommand(SDialogAlchemy::kCommandOk);
  EXPECT_EQ(dialog.mode, SDialogAlchemy::kIdle);
  EXPECT_EQ(game->player.practice[kAlchemy], 0);

  // A slot shows the count and the effects; hidden effects read "?".
  game->player.skills[kAlchemy] = 20;
  dialog.Open(nullptr);
  // Without a used item no tool is chosen, although the pack still holds two.
  EXPECT_EQ(dialog.chosenTool, -1);
  Put(0, mousse);
  EXPECT_EQ(dialog.slotTexts[0].title, "Mousse");
  ASSERT_FALSE(dialog.slotTexts[0].pages.empty());
  // At skill 20 the moss's second and third effects are hidden, and both are replaced.
  EXPECT_NE(dialog.slotTexts[0].pages[0].find("?, ?"), std::string::npos) << dialog.slotTexts[0].pages[0];
  EXPECT_FALSE(dialog.slotPlusButtons[0].state & SCtrl::kVisible) << "the last ingredient";
}

TEST_F(SDialogAlchemyTest, EqualIngredientsCountOnceAndOneMeetingTwoConditionsGoesTwice) {
  // The moss has both effects, so it meets this recipe alone. The second recipe needs two
  // different ingredients with effect 2, and the same moss in two slots does not count as two.
  Recipe("Force", 0, {{2, 1, nullptr}, {15, 0, nullptr}});
  Recipe("Double force", 0, {{2, 1, nullptr}, {2, 1, nullptr}});  // only an ingredient counted twice
  Give(*mortar, 1000);
  GiveSome(*mousse, 3);
  dialog.Open(nullptr);
  Put(0, mousse);
  Put(1, mousse);
  EXPECT_EQ(Rows(), (Names{"Force"}));
  // Both slots are marked because both hold the type that the potion needs; the third is empty.
  EXPECT_TRUE(dialog.slotIcons[0].mark);
  EXPECT_TRUE(dialog.slotIcons[1].mark);
  EXPECT_FALSE(dialog.slotIcons[2].mark);

  EXPECT_EQ(dialog.OnKeyDown(7), 0);
  // Two of the three are gone: one ingredient that meets two conditions is used up once for each.
  EXPECT_EQ(Count(mousse), 1);
  EXPECT_EQ(game->player.inventory.CountType(game->itemTypes.FindType("Force")), 1);
  EXPECT_EQ(Named(), "bsnd_fillpotion");
  EXPECT_EQ(dialog.mode, SDialogAlchemy::kMessage);
  EXPECT_EQ(dialog.modalChild, &dialog.messageBox);
  EXPECT_EQ(MessageText(), "Vous avez cr$e une potion de Force.");
  // The moss is the only ingredient and one is left, so its index stays 0 and both slots keep it.
  EXPECT_EQ(dialog.slots[0], 0);
  EXPECT_EQ(dialog.slots[1], 0);
  dialog.OnCommand(1);
  EXPECT_EQ(dialog.mode, SDialogAlchemy::kIdle);
  EXPECT_EQ(dialog.modalChild, nullptr);
  (void)twin.Next(100);
  // The twin has drawn once for the brew. The next draws agree only if the game drew exactly once
  // as well.
  EXPECT_EQ(game->random->Next(1000), twin.Next(1000)) << "one roll";
}

TEST_F(SDialogAlchemyTest, TheChanceAgainstTheRequiredLevel) {
  EXPECT_NE(DrawnText(SDialogAlchemy::kTooLowQuestion).find(U"Essayer quand m\u00eame ?"),
            std::u32string::npos);
  Recipe("Mana", 40, {{9, 0, nullptr}});
  struct Case {
    int skill, chance;
    bool asks;
  };
  // Below the required level of 40 each missing point costs 5: 39 gives 95, 20 gives 0 and 19
  // gives -5. At the level itself the chance is 90, and one point above it is 100. The dialog asks
  // first only when the skill is too low.
  for (const Case& c : {Case{39, 95, true}, Case{40, 90, false}, Case{41, 100, false}, Case{20, 0, true},
                        Case{19, -5, true}}) {
    SCOPED_TRACE(c.skill);
    // Removes the potion and the ashes left by the case before, so the counts below start from a
    // known pack.
    game->player.inventory.entries.DeleteNamedItems();
    game->player.practice[kAlchemy] = 0;
    game->player.skills[kAlchemy] = uint16_t(c.skill);
    GiveSome(*cendre, 3);
    dialog.Open(nullptr);
    Put(0, cendre);
    ASSERT_EQ(Rows(), (Names{"Mana"}));
    EXPECT_EQ(bool(dialog.slotIcons[0].mark), !c.asks) << "marked only when the level suffices";
    // Drops what was played while the slot was being filled, so that only the sound of OK is
    // compared.
    ClearSounds();
    dialog.OnCommand(SDialogAlchemy::kCommandOk);
    if (c.asks) {
      EXPECT_EQ(dialog.mode, SDialogAlchemy::kQuestion);
      EXPECT_EQ(Heard(), "second");
      EXPECT_EQ(Count(cendre), 3) << "nothing used before the answer";
      dialog.OnCommand(8);  // No
      EXPECT_EQ(dialog.mode, SDialogAlchemy::kIdle);
      EXPECT_EQ(Count(cendre), 3);
      // The refusal cost nothing, so the same brew can be started again and is asked about again.
      dialog.OnCommand(SDialogAlchemy::kCommandOk);
      dialog.OnCommand(4);  // Yes
    }
    // Drawn once for each case, after the game's own roll, or later cases would fall out of step.
    // The comparison includes equality: a roll of 95 still succeeds at a chance of 95.
    const bool success = twin.Next(100) <= c.chance;
    EXPECT_EQ(Count(cendre), 2) << "used whatever the roll";
    // Practice grows by one for a failed brew too.
    EXPECT_EQ(game->player.practice[kAlchemy], 1);
    EXPECT_EQ(Named(), success ? "bsnd_fillpotion" : "bsnd_alchemyfailed");
    EXPECT_EQ(game->player.inventory.CountType(game->itemTypes.FindType("Mana")), success ? 1 : 0);
    EXPECT_EQ(dialog.mode, SDialogAlchemy::kMessage);
    dialog.OnCommand(1);
  }
  // Skill 19 never succeeds: -5 is below every roll.
  game->player.skills[kAlchemy] = 19;
  // The result is certain here, so the twin is not consulted. Twenty tries make a lucky pass
  // unlikely if the low chance were ever raised to a usable one.
  for (int i = 0; i < 20; ++i) {
    GiveSome(*cendre, 1);
    dialog.Open(nullptr);
    Put(0, cendre);
    dialog.OnCommand(SDialogAlchemy::kCommandOk);
    dialog.OnCommand(4);
    EXPECT_EQ(Named(), "bsnd_alchemyfailed");
    dialog.OnCommand(1);
  }
}

TEST_F(SDialogAlchemyTest, AnUnknownPotionAsksFirstAndTheRebuildKeepsSlotsByType) {
  // The moss or the amber can make the first recipe, and only the ash the second. The amber stays
  // out of the slots and serves to shift the indices.
  Recipe("Resistance", 0, {{15, 0, nullptr}});
  Recipe("Mana", 0, {{9, 0, nullptr}});
  GiveSome(*cendre, 2);
  GiveSome(*mousse, 2);
  GiveSome(*ambre, 1);
  game->player.skills[kAlchemy] = 20;  // the moss's second effect is hidden
  dialog.Open(nullptr);
  Put(0, cendre);
  Put(1, mousse);
  // The moss does meet the first recipe, but through an effect the player cannot read yet, so the
  // potion's name is withheld.
  EXPECT_EQ(Rows(), (Names{"? Inconnu", "Mana"}));
  // The first row is selected after opening, which is the unknown potion.
  dialog.OnCommand(SDialogAlchemy::kCommandOk);
  EXPECT_EQ(dialog.mode, SDialogAlchemy::kQuestion) << "an unknown potion asks first";
  dialog.OnCommand(8);

  game->player.skills[kAlchemy] = 100;
  dialog.Open(nullptr);
  Put(0, cendre);
  Put(1, mousse);
  ASSERT_EQ(Rows(), (Names{"Resistance", "Mana"}));
  dialog.potionList.SetSelection(1);
  // Setting the selection does not tell the dialog by itself; this command does, and the slot
  // marks then follow the second potion.
  dialog.OnCommand(SDialogAlchemy::kCommandList);
  EXPECT_TRUE(dialog.slotIcons[0].mark);
  EXPECT_FALSE(dialog.slotIcons[1].mark);
  dialog.OnCommand(SDialogAlchemy::kCommandOk);
  dialog.OnCommand(1);
  EXPECT_EQ(Count(cendre), 1);
  EXPECT_EQ(dialog.potionList.selection, 1) << "the row position is kept";
  // The indices into Ambre, Cendre, Mousse are unchanged, because one ash is still there.
  EXPECT_EQ(dialog.slots[0], 1);
  EXPECT_EQ(dialog.slots[1], 2);

  // The last ash goes: its slot empties and the moss moves up a place.
  dialog.OnCommand(SDialogAlchemy::kCommandOk);
  dialog.OnCommand(1);
  EXPECT_EQ(Count(cendre), 0);
  EXPECT_EQ(dialog.slots[0], -1);
  // Without the ash the list is Ambre, Mousse, so the moss goes from index 2 to 1 and its slot is
  // corrected to match.
  EXPECT_EQ(dialog.slots[1], 1);
  EXPECT_EQ(dialog.ingredients[1]->type, mousse);
  EXPECT_EQ(Rows(), (Names{"Resistance"}));
  // Row 1 no longer exists in a list of one row, so the selection falls back to the first.
  EXPECT_EQ(dialog.potionList.selection, 0);
}

TEST_F(SDialogAlchemyTest, APotionCountsInTheStats) {
  Recipe("Mana", 0, {{9, 0, nullptr}});
  GiveSome(*cendre, 3);
  // Skill 100 against level 0 brings no question and no failure, so command 1 only has to close
  // the message. Three brews use up the three ashes.
  auto brew = [&] {
    dialog.Open(nullptr);
    Put(0, cendre);
    dialog.OnCommand(SDialogAlchemy::kCommandOk);
    dialog.OnCommand(1);
  };
  brew();  // no stats object: nothing counted, nothing fails
  // One below the first threshold, so the next brew reaches 25.
  steam.stats["PotionMixCount"] = 24;
  stats = std::make_unique<StatsAndAchievements>();
  StatsAndAchievements::instance = stats.get();
  // Lets the stats object receive the stored values before the next brew adds to them.
  steam.RunCallbacks();
  brew();
  EXPECT_EQ(stats->stats[StatsAndAchievements::kPotionMixCount], 25);
  EXPECT_EQ(steam.CallsStartingWith("SetAchievement"), (Names{"SetAchievement Potions25"}));
  // One more would overflow a signed int, so the count has to stay where it is.
  stats->stats[StatsAndAchievements::kPotionMixCount] = INT_MAX;
  brew();
  EXPECT_EQ(stats->stats[StatsAndAchievements::kPotionMixCount], INT_MAX);
  // The jump passes the thresholds of 100 and 250 in one brew, and both are unlocked. The one for
  // 25 is not sent again.
  EXPECT_EQ(steam.CallsStartingWith("SetAchievement"),
            (Names{"SetAchievement Potions25", "SetAchievement Potions100", "SetAchievement Potions250"}));
}

TEST_F(SDialogAlchemyTest, ThePickerChoosesByTypeAndKnowsADoubleClick) {
  Recipe("Force", 0, {{2, 1, nullptr}});
  Recipe("Double force", 0, {{2, 1, nullptr}, {2, 1, nullptr}});
  GiveSome(*mousse, 2);
  Give(*ambre, 0);
  GiveSome(*cendre, 3);
  dialog.Open(nullptr);
  // Fills the second slot, so the picker opened for the first has another slot to combine its
  // preview with.
  Put(1, mousse);

  dialog.OnCommand(SDialogAlchemy::kCommandSlotIcon[0]);
  ASSERT_EQ(dialog.mode, SDialogAlchemy::kPicker);
  ASSERT_EQ(dialog.modalChild, &dialog.picker);
  AlchemyIngredient& picker = dialog.picker;
  Names cells;
  for (const auto& cell : picker.grid.entries) cells.push_back(cell->type->displayName);
  // One cell for each type, however many are in the pack. The moss has subclass 1 and comes first;
  // the other two share subclass 2 and follow by title.
  EXPECT_EQ(cells, (Names{"Mousse", "Ambre", "Cendre"}));
  EXPECT_EQ(picker.grid.selection, 0);
  EXPECT_EQ(picker.effectsText.title, "Mousse");
  // The preview treats the selected cell as if it were already in the slot. The moss is then in
  // two slots but counts once, so the recipe that needs two ingredients is missing.
  EXPECT_EQ(picker.preview.text, "Force") << "the moss in both slots counts once";

  // Clicks: another cell selects; the same cell 401 ms later selects; 400 ms later it chooses.
  struct Click {
    int cell;
    uint64_t time;
    bool chooses;
  };
  game->gameTime = 10000;
  // The second click comes 100 ms after the first but on another cell. The third is 401 ms later,
  // too slow. The fourth has the same time as the third, and a gap of 0 does not choose either.
  // The fifth is 400 ms after that and chooses.
  for (const Click& click : {Click{1, 10000, false}, Click{2, 10100, false}, Click{2, 10501, false},
                             Click{2, 10501, false}, Click{2, 10901, true}}) {
    SCOPED_TRACE(click.time);
    game->gameTime = click.time;
    // A click is played in two steps: the grid takes the selection, then the picker gets the
    // grid's command.
    picker.grid.SetSelection(click.cell);
    picker.OnCommand(AlchemyIngredient::kCommandGrid);
    EXPECT_EQ(dialog.mode == SDialogAlchemy::kPicker, !click.chooses);
  }
  // The ash was chosen in the grid's third cell: the slot holds the ash, second in title order.
  EXPECT_EQ(dialog.slots[0], dialog.FindIndexByType(cendre));
  EXPECT_EQ(dialog.slotTexts[0].title, "Cendre");
  EXPECT_EQ(dialog.modalChild, nullptr);

  // Reopened on a filled slot the picker selects its cell; paging clamps; Cancel keeps the slot.
  dialog.OnCommand(SDialogAlchemy::kCommandSlotIcon[0]);
  EXPECT_EQ(picker.grid.selection, 2);
  picker.OnCommand(AlchemyIngredient::kCommandPreviousPage);
  // Three cells fit on one page, so paging back stops at the first and paging forward at the last.
  EXPECT_EQ(picker.grid.selection, 0);
  EXPECT_EQ(picker.preview.text, "Force");
  picker.OnCommand(AlchemyIngredient::kCommandNextPage);
  EXPECT_EQ(picker.grid.selection, 2);
  EXPECT_EQ(picker.effectsText.title, "Cendre");
  EXPECT_EQ(picker.OnKeyDown(10), 0);
  EXPECT_EQ(dialog.slots[0], dialog.FindIndexByType(cendre));
  // OK on the amber, then the clear button.
  dialog.OnCommand(SDialogAlchemy::kCommandSlotIcon[0]);
  picker.grid.SetSelection(1);
  picker.OnCommand(AlchemyIngredient::kCommandGrid);
  // Key 7 accepts the selected cell after a single click; key 10 above left the slot alone.
  picker.OnKeyDown(7);
  EXPECT_EQ(dialog.slotTexts[0].title, "Ambre");
  dialog.OnCommand(SDialogAlchemy::kCommandSlotIcon[0]);
  picker.OnCommand(AlchemyIngredient::kCommandClear);
  EXPECT_EQ(dialog.slots[0], -1);
  // The moss in the second slot is untouched and still makes its potion.
  EXPECT_EQ(Rows(), (Names{"Force"}));

  // Without ingredients a slot click shows a message instead.
  game->player.inventory.entries.DeleteNamedItems();
  dialog.Open(nullptr);
  dialog.OnCommand(SDialogAlchemy::kCommandSlotIcon[2]);
  EXPECT_EQ(dialog.mode, SDialogAlchemy::kMessage);
  EXPECT_EQ(dialog.modalChild, &dialog.messageBox);
}

TEST_F(SDialogAlchemyTest, LayoutsOfBothWindows) {
  GiveSome(*cendre, 1);
  dialog.Open(nullptr);
  const int32_t T = game->font->GetTextHeight();
  // Centred on the screen: (1920 - 1330) / 2 = 295 and (1080 - 1000) / 2 = 40.
  EXPECT_EQ(Box(dialog), Box(295, 40, 1330, 1000));
  EXPECT_EQ(Box(dialog.outerFrame), Box(295, 40, 1330, 1000));
  EXPECT_EQ(dialog.titleLabel.x, 295 + kCorner + 20);
  EXPECT_EQ(dialog.titleLabel.y, 40 + kCorner + 15);
  EXPECT_EQ(Box(dialog.slotIconFrames[0]),
            Box(dialog.titleLabel.x, dialog.titleLabel.y + 210 + T + 12, 116, 116));
  // The slots are stacked at equal steps of 196, and the potion list ends level with the third
  // slot's text frame.
  EXPECT_EQ(dialog.slotIconFrames[1].y, dialog.slotIconFrames[0].y + 196);
  EXPECT_EQ(dialog.listFrame.y + dialog.listFrame.height,
            dialog.slotTextFrames[2].y + dialog.slotTextFrames[2].height);
  // A group 207 wide in 1330 starts at 561, rounded down, and Cancel follows 111 further on.
  EXPECT_EQ(Box(dialog.okButton), Box(295 + 561, 40 + 1000 - kCorner - 96, 96, 76));
  EXPECT_EQ(Box(dialog.cancelButton), Box(295 + 672, 40 + 1000 - kCorner - 96, 96, 76));
  // The picker has to be open from here on, so that Relayout has both windows to place.
  dialog.OnCommand(SDialogAlchemy::kCommandSlotIcon[0]);
  EXPECT_EQ(Box(dialog.picker), Box(200, 50, 1520, 980));
  EXPECT_EQ(Box(dialog.picker.grid), Box(200 + kCorner + 20, 50 + kCorner + 15 + T + 10, 1000, 628));
  EXPECT_EQ(Box(dialog.picker.previewFrame),
            Box(dialog.picker.grid.x + 1010, dialog.picker.grid.y, 450, 628));

  game->screenLayoutCode = 20;
  game->logicalWidth = 1728;
  // A single call moves both windows. The screen is 192 narrower, so each centred window goes 96
  // to the left.
  dialog.Relayout();
  EXPECT_EQ(Box(dialog), Box(199, 40, 1330, 1000));
  EXPECT_EQ(Box(dialog.picker), Box(104, 50, 1520, 980));
  EXPECT_EQ(dialog.mode, SDialogAlchemy::kPicker) << "the relayout keeps the picker";

  struct Screen {
    int32_t width, height;
  };
  const Screen landscape{1440, 1080}, portrait{1080, 1440}, narrow{810, 1440}, low{1440, 810};
  const Screen screens[] = {portrait, landscape, landscape, portrait, landscape,
                            portrait, narrow,    low,       narrow,   low};
  // The same dialog is laid out again and again without being reopened, so leftovers from one code
  // would show at the next.
  for (int code = 21; code <= 30; ++code) {
    game->screenLayoutCode = code;
    game->logicalWidth = screens[code - 21].width;
    game->logicalHeight = screens[code - 21].height;
    dialog.Relayout();
    for (const SWindow* w :
         {static_cast<const SWindow*>(&dialog), static_cast<const SWindow*>(&dialog.picker)})
      for (const SCtrl* c : w->children) {
        // One pixel beyond the left or right edge is tolerated, but none at the top or bottom.
        EXPECT_GE(c->x, -1) << code << " " << Box(*c);
        EXPECT_GE(c->y, 0) << code << " " << Box(*c);
        EXPECT_LE(c->x + c->width, game->logicalWidth + 1) << code << " " << Box(*c);
        EXPECT_LE(c->y + c->height, game->logicalHeight) << code << " " << Box(*c);
      }
  }
  for (int code : {18, 31}) {
    game->screenLayoutCode = code;
    // Each window's Layout is called by itself, so both fatal stops are reached, at codes just
    // outside 19 to 30.
    EXPECT_FATAL_AT(dialog.Layout(), "Dialogs/SDialogAlchemy", 84);
    EXPECT_FATAL_AT(dialog.picker.Layout(), "Dialogs/AlchemyIngredient", 84);
  }
}

}  // namespace
}  // namespace OrvaneTest
