// The shop on the sample game: a merchant of the test's own with a pile on a map of the test's own, the
// sample item types and pictures, and item types priced for the cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Core/NumberText.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaObject.h"
#include "Game/SPlayer.h"
#include "Game/SSaveManager.h"
#include "Objects/SItemList.h"
#include "Objects/SItemTypes.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "States/SStateShop.h"
#include "common/BmpWriter.h"
#include "common/RgbaImage.h"
#include "support/FatalHook.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

// Id shared by the test pile and the map entry's pileId. The shop reaches its stock through this
// match, so changing one side alone leaves it with no stock.
constexpr uint8_t kPile = 7;
// The category bit Begin gives to item class 13. The merchant deals in a class when its bit is
// also set in shopCategories, which holds for 0x2000 in the default mask 0xff7f.
constexpr uint16_t kMiscBit = 0x2000;

// Works on its own copy and converts it in place, so an expected string carries the same number
// glyphs as the shop's text. A plain literal with digits would not have to match.
std::string ShopGlyphs(std::string text) {
  NumberText::UseNumberGlyphs(text);
  return text;
}

// Fixture that builds a fresh game, a merchant, a map entry and a pile, then drives the shop
// through its public commands. A test usually fills Stock() and Pack(), calls Open() to build the
// buying grid, perhaps Selling() to switch, then sends commands and reads grid, panel, gold and
// purse. Prices and cells are worked out when the grid is filled, so types, skills and entries
// must be set before Open().
class ShopTest : public SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    Begin(1920, 1080);
  }
  void TearDown() override {
    // The shop is left while the map still exists, because it holds pointers to the map's entry
    // and pile. The map goes next, and the game last.
    if (driver != nullptr) game().stateShop->Leave();
    map.reset();
    SampleGameTest::TearDown();
  }

  // A new game at a window size with a merchant, its entry and its pile, and a plain player.
  void Begin(int32_t width, int32_t height) {
    // Begin may run several times in one test, as the golden frames do, so the former map is
    // dropped before the new game starts.
    map.reset();
    StartGame(width, height);
    SGame& g = game();
    ASSERT_TRUE(g.saveManager.StartNewGame());
    // With confirmations off, kBuy and kSell trade at once. The purse prompt does not depend on
    // this option.
    g.preferences.buySellConfirmationIsEnabled = false;
    SPlayer& p = g.player;
    for (auto& category : p.effects) category.clear();
    // Equipment slots point at entries owned by the inventory, so they are cleared before
    // DeleteEntries frees those entries.
    for (SItemEntry*& slot : p.equipment) slot = nullptr;
    for (SItemEntry*& slot : p.equipmentSetB) slot = nullptr;
    p.inventory.DeleteEntries();
    for (int a = 1; a <= 5; ++a) p.attributes[a] = 15;
    // The baseline trader for most tests: with these values an item priced 100 costs 98 to buy and
    // brings 51 when sold. The expected gold in later tests rests on those two numbers.
    Trader(15, 10, 10);
    p.gold = 1000;
    // Each trade adds one to this counter, bought or sold, so starting from zero lets tests
    // compare it with an exact number of trades.
    p.practice[15] = 0;

    const SItemType* sample = g.itemTypes.FindType("base_dagger");
    ASSERT_NE(sample, nullptr);
    // Types made by Type() borrow this class name from a sample item, so the grid has a picture to
    // show for them.
    iconClass = sample->className;
    g.itemTypes.classShopBits[13] = kMiscBit;

    auto npc = std::make_unique<SNpcType>();
    npc->game = &g;
    npc->name.SetName("base_testmerchant");
    npc->displayName = "Maelis";
    // The merchant's purse. At 200 it covers the usual selling price of 51, so a sale raises no
    // purse prompt unless a test lowers it.
    npc->valueA = 200;
    npc->shopCategories = 0xffff & ~0x80;
    // The raw pointer is taken before the records list takes ownership. The merchant is added
    // last, so its index is Size() - 1, which the Enter test relies on.
    merchant = npc.get();
    g.npcTypes.records.Add(std::move(npc));

    map = std::make_unique<SDungeonMap>();
    map->name = "base_testshop";
    auto pile = std::make_unique<SItemList>();
    pile->id = kPile;
    map->itemPiles.push_back(std::move(pile));
    auto entry = std::make_unique<SMapEntry>();
    entry->pileId = kPile;
    entry->flags = SNpcType::kEntryStocked;  // today's stock is the test's
    shopEntry = entry.get();
    map->entries.push_back(std::move(entry));
  }

  // Sets the three player values that move prices. It must be called before the grid is filled,
  // since prices already in the grid are not worked out again here.
  void Trader(uint16_t personality, uint16_t persuade, uint16_t mercantile) {
    game().player.attributes[5] = personality;
    game().player.skills[17] = persuade;
    game().player.skills[15] = mercantile;
  }

  // Adds a new type on every call, even for a name already used, and hands ownership to the game's
  // type list. The reference is to the object itself, so a test may still change it, for instance
  // its flags. The display name equals the internal name, which lets tests compare panel titles
  // with names such as "base_vase".
  SItemType& Type(uint8_t itemClass, uint8_t subclass, const char* name, int32_t price, int32_t weight = 0) {
    auto type = std::make_unique<SItemType>();
    type->game = &game();
    type->itemClass = itemClass;
    type->subclass = subclass;
    type->name.SetName(name);
    type->displayName = name;
    type->className = iconClass;
    type->price = price;
    type->weight = weight;
    type->maxCondition = 0;
    SItemType& kept = *type;
    game().itemTypes.types.Add(std::move(type));
    return kept;
  }
  // Adds an entry and returns a pointer the list owns. Entries of the same type and value share
  // one grid cell, while different values get separate cells; tests use this to choose how many
  // cells they see. For ammunition the value is the number of pieces.
  static SItemEntry* Put(SItemList& list, const SItemType& type, uint16_t value = 0) {
    auto entry = std::make_unique<SItemEntry>();
    entry->type = &type;
    entry->value = value;
    SItemEntry* kept = entry.get();
    list.AddEntry(std::move(entry));
    return kept;
  }
  // Looks the pile up in the map each time instead of using the shop's own stock pointer, so it
  // still works when a test has cleared that pointer. The pile must exist, as the result is
  // dereferenced.
  SItemList& Stock() { return *map->FindItemPileById(kPile); }
  SItemList& Pack() { return game().player.inventory; }
  SStateShop& Shop() { return *game().stateShop; }

  // Passes the pointers straight in and skips the index parameters of Enter, which have a test of
  // their own.
  void Open() { Shop().Open(merchant, shopEntry, map.get()); }
  // Switching tabs puts up a message of its own. Clearing the flag here means that a message seen
  // later comes from the command under test.
  void Selling() {
    Shop().OnCommand(SStateShop::kSellTab);
    Shop().messageShown = false;
  }
  // The description panel's text, pages joined.
  std::string Panel() {
    std::string text;
    for (const std::string& page : Shop().descriptionPanel.pages) text += page;
    return text;
  }
  // Uses the player's own formatter, so expected messages contain the item name in whatever form
  // the shop prints it.
  std::string Name(const SItemType& type) {
    std::string name;
    game().player.FormatItemName(&type, 1, name);
    return name;
  }
  // Treats a carriage return and a space as the same character on both sides, so a match does not
  // depend on where the panel breaks its lines. Pages are joined first, so text running over a
  // page end is also found.
  bool PanelHas(const std::string& text) {
    std::string flat = Panel();
    for (char& c : flat)
      if (c == '\r') c = ' ';
    std::string wanted = text;
    for (char& c : wanted)
      if (c == '\r') c = ' ';
    return flat.find(wanted) != std::string::npos;
  }
  void At(uint32_t ms) { game().gameTime = ms; }

  // Only the map is owned here. The merchant belongs to the game's npcTypes and shopEntry to the
  // map, so both pointers are valid only until the next Begin or TearDown.
  const char* iconClass = nullptr;
  SNpcType* merchant = nullptr;
  SMapEntry* shopEntry = nullptr;
  std::unique_ptr<SDungeonMap> map;
};

// ---------------------------------------------------------------------------------------------------
// Prices

TEST_F(ShopTest, PricesByValueKindFactorAndTradeSkills) {
  // Puts the same item in the stock and the pack, then reads the price in each mode. The factor is
  // in tenths and affects buying only: 100 at factor 15 gives 150, less 2 percent is 147, while
  // the selling price stays 51. Ammunition is priced by the dozen, so 15 pieces at 24 are worth 24
  // * 15 / 12 = 30.
  struct Case {
    const char* what;
    uint8_t itemClass, subclass;
    int32_t price;
    uint16_t value;  // the entry's count for ammunition
    uint8_t factor;
    uint16_t personality, persuade, mercantile;
    uint32_t buying, selling;
  } cases[] = {
      {"T = 2", 13, 0, 100, 0, 10, 15, 10, 10, 98, 51},
      {"T = 25", 13, 0, 100, 0, 10, 100, 100, 100, 75, 60},
      {"factor 15", 13, 0, 100, 0, 15, 15, 10, 10, 147, 51},
      {"15 arrows at 24 a dozen: v = 30", 1, 8, 24, 15, 10, 15, 10, 10, 30, 15},
      {"a book sells from a quarter", 5, 1, 100, 0, 10, 15, 10, 10, 98, 25},
      {"kind 9 sub-kind 2 from a quarter too", 9, 2, 100, 0, 10, 15, 10, 10, 98, 25},
      {"a price and factor past a billion", 13, 0, 2000000000, 0, 250, 15, 10, 10, 1000000000, 1000000000},
      {"a huge count of arrows", 1, 8, 2000000000, 65535, 250, 15, 10, 10, 1000000000, 1000000000},
      {"the least price is 1", 13, 0, 0, 0, 10, 15, 10, 10, 1, 1},
  };
  for (const Case& c : cases) {
    SItemType& type = Type(c.itemClass, c.subclass, "base_priced", c.price);
    // Gives the case's item class a category the merchant deals in. Without it the classes other
    // than 13 would depend on the sample data.
    game().itemTypes.classShopBits[c.itemClass] = kMiscBit;
    Stock().DeleteEntries();
    Pack().DeleteEntries();
    Put(Stock(), type, c.value);
    Put(Pack(), type, c.value);
    merchant->priceFactor = c.factor;
    Trader(c.personality, c.persuade, c.mercantile);
    // Opened after the factor and skills are set, because the price is stored in the grid entry
    // when the grid is built.
    Open();
    ASSERT_EQ(Shop().itemGrid.Count(), 1) << c.what;
    EXPECT_EQ(Shop().itemGrid.entries[0]->price, c.buying) << c.what;
    Selling();
    ASSERT_EQ(Shop().itemGrid.Count(), 1) << c.what;
    EXPECT_EQ(Shop().itemGrid.entries[0]->price, c.selling) << c.what;
  }
}

// ---------------------------------------------------------------------------------------------------
// Buying and selling

TEST_F(ShopTest, EveryRefusalLeavesGoldPackStockAndGridAlone) {
  SItemType& plain = Type(13, 0, "base_vase", 100);
  SItemType& essential = Type(13, 0, "base_heirloom", 100);
  essential.flags = 4;
  struct Case {
    const char* what;
    bool buy;
    std::function<void()> arrange;
    std::string message;
  } cases[] = {
      {"not enough gold", true, [&] { game().player.gold = 97; }, "Vous n'avez pas assez d'or."},
      {"an essential item", false, [&] { Shop().itemGrid.SetSelection(0); },
       "Cet article est indispensable."},
      {"a kind the merchant does not buy (a stale grid)", false,
       [&] {
         // Cell 1 is the plain vase, as the essential heirloom takes cell 0. The mask is changed
         // only after the grid was built, so the vase is still listed and the refusal must come
         // from the sale itself. Mask 0x01 has no bit in common with 0x2000.
         Shop().itemGrid.SetSelection(1);
         merchant->shopCategories = 0x01;
       },
       "Maelis n'ach*te pas un tel objet."},
      {"an empty purse, before any purse prompt", false,
       [&] {
         Shop().itemGrid.SetSelection(1);
         // A purse of zero is refused outright. It must not lead to the prompt that offers less
         // than the price, which the check for no modal child confirms.
         merchant->valueA = 0;
       },
       "Maelis ne peut acheter cela."},
      {"no pile to sell into", false,
       [&] {
         Shop().itemGrid.SetSelection(1);
         Shop().stock = nullptr;
       },
       "Maelis ne peut acheter cela."},
  };
  for (const Case& c : cases) {
    Stock().DeleteEntries();
    Pack().DeleteEntries();
    Put(Stock(), plain);
    Put(Pack(), essential);
    Put(Pack(), plain);
    // Earlier cases change the mask, purse and gold, so they are put back before each one. The
    // shop's stock pointer is restored by Open.
    merchant->shopCategories = 0xffff & ~0x80;
    merchant->valueA = 200;
    game().player.gold = 1000;
    Open();
    if (!c.buy) Selling();
    // Runs after the grid is built and the mode chosen, so a case can make the shop's view stale
    // or pick a cell.
    c.arrange();
    // Fetched from the map, because one case sets the shop's own stock pointer to null.
    SItemList* stock = map->FindItemPileById(kPile);
    // Taken after arrange, as a case may itself change the gold.
    const uint32_t gold = game().player.gold;
    const int32_t cells = Shop().itemGrid.Count();
    if (c.buy)
      Shop().OnCommand(SStateShop::kBuy);
    else
      Shop().OnCommand(SStateShop::kSell);
    EXPECT_EQ(game().player.gold, gold) << c.what;
    EXPECT_EQ(Pack().Count(), 2) << c.what;
    EXPECT_EQ(stock->Count(), 1) << c.what;
    EXPECT_EQ(Shop().itemGrid.Count(), cells) << c.what;
    EXPECT_EQ(Shop().modalChild, nullptr) << c.what;
    EXPECT_EQ(game().player.practice[15], 0) << c.what;
    EXPECT_TRUE(Shop().messageShown) << c.what;
    EXPECT_TRUE(PanelHas(c.message)) << c.what << ": " << Panel();
  }
}

// The vase is worth 51 but the purse holds 40, so the merchant can only offer 40. Confirmations
// are off in Begin, which shows that this prompt does not depend on them. No must leave everything
// as it was, and Yes must complete the sale for the purse.
TEST_F(ShopTest, ThePursePromptIsAskedWhateverTheOptionSays) {
  SItemType& vase = Type(13, 0, "base_vase", 100);  // sells for 51
  Put(Pack(), vase);
  merchant->valueA = 40;
  game().player.gold = 500;
  Open();
  Selling();
  Shop().OnCommand(SStateShop::kSell);
  EXPECT_EQ(Shop().pendingPrompt, SStateShop::kPromptPurse);
  EXPECT_EQ(Shop().modalChild, &Shop().messageBox);
  // A relayout opens the prompt again.
  Shop().Relayout();
  EXPECT_EQ(Shop().modalChild, &Shop().messageBox);
  EXPECT_EQ(Shop().pendingPrompt, SStateShop::kPromptPurse);

  Shop().OnCommand(8);  // No
  EXPECT_EQ(Shop().pendingPrompt, 0);
  EXPECT_EQ(Shop().modalChild, nullptr);
  EXPECT_EQ(Pack().Count(), 1);
  EXPECT_EQ(game().player.gold, 500u);
  EXPECT_EQ(Shop().descriptionPanel.title, "base_vase") << "the description is back";

  Shop().OnCommand(SStateShop::kSell);
  Shop().OnCommand(4);  // Yes
  EXPECT_EQ(Pack().Count(), 0);
  EXPECT_EQ(Stock().Count(), 1) << "the sold item joins the stock";
  // 500 + 40 = 540, where the full price would have given 551.
  EXPECT_EQ(game().player.gold, 540u) << "the purse is paid, not the price";
  EXPECT_EQ(merchant->valueA, 40u) << "the purse does not shrink";
  EXPECT_EQ(game().player.practice[15], 1);
  EXPECT_TRUE(PanelHas(ShopGlyphs("Vendu:\r" + Name(vase) + " pour 40 or."))) << Panel();

  // Back in the buying mode it is listed at its buying price.
  Shop().OnCommand(SStateShop::kBuyTab);
  ASSERT_EQ(Shop().itemGrid.Count(), 1);
  EXPECT_EQ(Shop().itemGrid.entries[0]->price, 98u);
}

// Goes through the same trade by key and by command with confirmations on, and checks that the
// goods move only after Yes. While a prompt is open the keys go to the box, so kKeyUse first opens
// the prompt and later answers it.
TEST_F(ShopTest, ConfirmationsAskFirstAndOnlyYesTrades) {
  SItemType& vase = Type(13, 0, "base_vase", 100);
  Put(Stock(), vase);
  game().preferences.buySellConfirmationIsEnabled = true;
  Open();
  Shop().OnKeyDown(kKeyUse);  // the grid activates its cell at once
  EXPECT_EQ(Shop().pendingPrompt, SStateShop::kPromptBuy);
  Shop().OnKeyDown(kKeyCancel);  // the box's No
  EXPECT_EQ(Shop().pendingPrompt, 0);
  EXPECT_EQ(Stock().Count(), 1);
  Shop().OnCommand(SStateShop::kBuy);
  EXPECT_EQ(Shop().pendingPrompt, SStateShop::kPromptBuy);
  Shop().OnKeyDown(kKeyUse);  // the box's Yes
  EXPECT_EQ(Stock().Count(), 0);
  EXPECT_EQ(Pack().Count(), 1);
  // 1000 - 98 = 902, so the refused first attempt cost nothing.
  EXPECT_EQ(game().player.gold, 902u);
  EXPECT_TRUE(PanelHas(ShopGlyphs("Vous avez achet$\r" + Name(vase) + " pour 98 or."))) << Panel();
  ASSERT_NE(game().sounds.Find("bsnd_pickup"), nullptr);
  EXPECT_NE(game().sounds.Find("bsnd_pickup")->mixerSound, nullptr) << "played";

  Selling();
  Shop().OnCommand(SStateShop::kSell);
  EXPECT_EQ(Shop().pendingPrompt, SStateShop::kPromptSell);
  Shop().OnCommand(4);
  EXPECT_EQ(Pack().Count(), 0);
  // 902 + 51 = 953.
  EXPECT_EQ(game().player.gold, 953u);
  // One for the purchase and one for the sale. The prompt answered with No added nothing.
  EXPECT_EQ(game().player.practice[15], 2);
  ASSERT_NE(game().sounds.Find("bsnd_drop"), nullptr);
  EXPECT_NE(game().sounds.Find("bsnd_drop")->mixerSound, nullptr) << "played";
}

// Four entries make three cells: a, b with a count of two, and c. Buying out from the middle
// covers a cell that shrinks, one that is replaced by its neighbour, the last one in the row, and
// finally an empty grid with selection -1.
TEST_F(ShopTest, TheSelectionFollowsTheCellsThatLeave) {
  SItemType& a = Type(13, 0, "base_a", 100);
  SItemType& b = Type(13, 0, "base_b", 100);
  SItemType& c = Type(13, 0, "base_c", 100);
  Put(Stock(), a);
  Put(Stock(), b);
  Put(Stock(), b);
  Put(Stock(), c);
  game().player.gold = 10000;
  Open();
  SItemGridCtrl& grid = Shop().itemGrid;
  ASSERT_EQ(grid.Count(), 3);
  grid.SetSelection(1);
  // Remembers the entry that stands for the cell, to check that it is replaced once sold. The
  // pointer is only compared, never followed.
  const SItemEntry* first = grid.entries[1]->item;
  Shop().OnCommand(SStateShop::kBuy);
  ASSERT_EQ(grid.Count(), 3) << "a cell of two keeps its place";
  EXPECT_EQ(grid.entries[1]->count, 1);
  EXPECT_NE(grid.entries[1]->item, first);
  // With the first b gone the stock is a, b, c, so the other b is at index 1. The cell must point
  // at an entry still in the stock, not at the one now in the pack.
  EXPECT_EQ(grid.entries[1]->item, Stock().entries[1]) << "the next identical entry of the stock";
  Shop().OnCommand(SStateShop::kBuy);
  EXPECT_EQ(grid.Count(), 2);
  EXPECT_EQ(grid.selection, 1) << "the next cell moves up";
  EXPECT_EQ(grid.entries[1]->type, &c);
  Shop().OnCommand(SStateShop::kBuy);
  EXPECT_EQ(grid.selection, 0) << "the last cell gone, the one before is selected";
  Shop().OnCommand(SStateShop::kBuy);
  EXPECT_EQ(grid.Count(), 0);
  EXPECT_EQ(grid.selection, -1);
  EXPECT_EQ(game().player.gold, 10000u - 4 * 98);
  EXPECT_EQ(Pack().Count(), 4);
  EXPECT_EQ(game().player.practice[15], 4);
  // Once the message expires the panel is empty.
  At(game().Milliseconds() + 3001);
  Shop().Update();
  EXPECT_EQ(Shop().descriptionPanel.title, "");
  EXPECT_EQ(Panel(), "");
}

// Checks both ends of the gold range. At the top a sale of 51 has room for only 10, so the gold
// stops at kMaxGold and the item is still sold.
TEST_F(ShopTest, GoldStaysBetweenNothingAndABillion) {
  SItemType& vase = Type(13, 0, "base_vase", 100);
  Put(Stock(), vase);
  Put(Pack(), vase);
  game().player.gold = 98;
  Open();
  Shop().OnCommand(SStateShop::kBuy);
  EXPECT_EQ(game().player.gold, 0u) << "the exact price leaves nothing";
  Selling();
  game().player.gold = SStateShop::kMaxGold - 10;
  Shop().itemGrid.SetSelection(0);
  Shop().OnCommand(SStateShop::kSell);
  EXPECT_EQ(game().player.gold, SStateShop::kMaxGold);
  // The pack held its own vase and the one just bought, so one remains after the sale.
  EXPECT_EQ(Pack().Count(), 1) << "one of the two left";
}

TEST_F(ShopTest, RichIsUnlockedOnceBySaleNeverByBuying) {
  SItemType& vase = Type(13, 0, "base_vase", 100);
  for (int i = 0; i < 3; ++i) Put(Stock(), vase);
  // The values 1 and 2, with the bought vase at 0, keep the entries in separate cells.
  Put(Pack(), vase, 1);
  Put(Pack(), vase, 2);
  game().player.gold = 200000;
  Open();
  // The gold is still 199,902 after this purchase, so a rich player alone does not unlock it.
  Shop().OnCommand(SStateShop::kBuy);
  EXPECT_EQ(steam.CountCalls("SetAchievement Rich"), 0) << "buying never unlocks it";
  game().player.gold = 99990;
  Selling();
  Shop().OnCommand(SStateShop::kSell);
  // 99,990 + 51 = 100,041. The second sale starts above this sum and must not report the
  // achievement again.
  EXPECT_EQ(game().player.gold, 100041u);
  EXPECT_EQ(steam.CountCalls("SetAchievement Rich"), 1);
  Shop().OnCommand(SStateShop::kSell);
  EXPECT_EQ(steam.CountCalls("SetAchievement Rich"), 1) << "once";
}

// Three identical blades, one of them worn, must give a cell of one and a cell of two. Selling
// from the group has to pass over the worn blade when it looks for the next identical entry.
TEST_F(ShopTest, AWornEntryKeepsItsOwnCellAndIsNotTakenForTheGroup) {
  SItemType& sword = Type(1, 2, "base_blade", 100);
  SItemEntry* worn = Put(Pack(), sword, 50);
  SItemEntry* second = Put(Pack(), sword, 50);
  SItemEntry* third = Put(Pack(), sword, 50);
  game().player.equipment[1] = worn;
  Open();
  Selling();
  SItemGridCtrl& grid = Shop().itemGrid;
  ASSERT_EQ(grid.Count(), 2);
  // The order of the two cells is not assumed. With exactly two cells the other one is 1 -
  // wornCell.
  const int32_t wornCell = grid.entries[0]->item == worn ? 0 : 1;
  const int32_t group = 1 - wornCell;
  EXPECT_EQ(grid.entries[size_t(wornCell)]->count, 1);
  EXPECT_EQ(grid.entries[size_t(group)]->count, 2);
  grid.SetSelection(wornCell);
  Shop().ShowSelection();
  // rfind with position 0 can match only at the start, so this checks that the text begins with
  // the mark for a worn item.
  EXPECT_EQ(Shop().descriptionPanel.pages[0].rfind("(En main)", 0), 0u) << Shop().descriptionPanel.pages[0];

  grid.SetSelection(group);
  Shop().OnCommand(SStateShop::kSell);
  ASSERT_EQ(grid.Count(), 2);
  EXPECT_EQ(grid.entries[size_t(group)]->count, 1);
  EXPECT_EQ(grid.entries[size_t(group)]->item, third);
  // The entry itself moves from the pack to the stock; it is not a copy.
  EXPECT_EQ(Stock().entries[0], second);
  EXPECT_EQ(game().player.equipment[1], worn);

  // Selling the worn one unequips it.
  grid.SetSelection(wornCell);
  Shop().OnCommand(SStateShop::kSell);
  // The entry now belongs to the stock, so a slot still pointing at it would have the player
  // wearing the merchant's goods.
  EXPECT_EQ(game().player.equipment[1], nullptr);
  EXPECT_EQ(Pack().Count(), 1);

  // A group whose next entry is really missing is fatal.
  Put(Pack(), sword, 50);
  Open();
  Selling();
  ASSERT_EQ(grid.Count(), 1);
  ASSERT_EQ(grid.entries[0]->count, 2);
  // Taken from the pack behind the grid's back, so the cell still counts two while the pack has
  // one. Holding the entry in gone keeps it alive, so the grid's pointers do not dangle.
  std::unique_ptr<SItemEntry> gone = Pack().DetachEntry(Pack().entries[1]);
  EXPECT_FATAL_AT(Shop().OnCommand(SStateShop::kSell), "States/SStateShop", 1315);
}

TEST_F(ShopTest, WithoutAnEntryOrAPileTheShopIsEmptyAndBuysNothing) {
  SItemType& vase = Type(13, 0, "base_vase", 100);
  Put(Pack(), vase);
  // The cast is needed because a braced list must have elements of one type, and a bare nullptr
  // would not match SMapEntry*. The second round points the real entry at an id that no pile has.
  for (SMapEntry* entry : {static_cast<SMapEntry*>(nullptr), shopEntry}) {
    if (entry != nullptr) entry->pileId = 9;  // no pile of that id
    Shop().Open(merchant, entry, map.get());
    EXPECT_EQ(Shop().stock, nullptr);
    EXPECT_EQ(Shop().itemGrid.Count(), 0);
    EXPECT_EQ(Shop().descriptionPanel.title, "");
    Selling();
    Shop().OnCommand(SStateShop::kSell);
    EXPECT_EQ(Pack().Count(), 1);
    EXPECT_TRUE(PanelHas("Maelis ne peut acheter cela."));
  }
}

// ---------------------------------------------------------------------------------------------------
// Entering and restocking

TEST_F(ShopTest, EnterFindsTheMerchantEntryAndMapByTheirPlaces) {
  SItemType& vase = Type(13, 0, "base_vase", 100);
  Put(Stock(), vase);
  // The test's map is not part of the world, so it is set as the exploration's current map for the
  // shop to find.
  game().Exploration()->map = map.get();
  int32_t params[4];
  SStateShop::MakeEntryParams(game(), merchant, shopEntry, map.get(), params);
  EXPECT_EQ(params[1], game().npcTypes.records.Size() - 1)
      << "the merchant's index, as the interior passes it";
  // The map's only entry is at index 0 and is passed as 1.
  EXPECT_EQ(params[2], 1);
  EXPECT_EQ(params[3], 0) << "not a map of the current world";
  EXPECT_EQ(Shop().Enter(params[0], params[1], params[2], params[3]), 0);
  EXPECT_EQ(Shop().npcType, merchant);
  EXPECT_EQ(Shop().npcEntry, shopEntry);
  EXPECT_EQ(Shop().stock, &Stock());
  EXPECT_TRUE(Shop().buying);
  EXPECT_EQ(Shop().itemGrid.Count(), 1);
  EXPECT_EQ(Shop().itemGrid.selection, 0);
  EXPECT_EQ(Shop().nameLabel.text, "Maelis");
  // Just outside each end of the merchant list: -1 here and Size() below. Both must stop with a
  // fatal error instead of reading past the list.
  EXPECT_FATAL_AT(Shop().Enter(0, -1, 1, 0), "States/SStateShop", 37);
  EXPECT_FATAL_AT(Shop().Enter(0, game().npcTypes.records.Size(), 1, 0), "States/SStateShop", 37);
  // The test owns this map and TearDown destroys it, so the exploration must not keep pointing at
  // it.
  game().Exploration()->map = nullptr;
}

// The stocked flag on the entry decides whether Open refills the pile. The test clears it to stand
// for a new day, and limits the possible goods to one type so that the count is known.
TEST_F(ShopTest, TheStockIsRefilledOncePerGameDay) {
  SItemType& vase = Type(13, 0, "base_vase", 100);
  // The vase was the last type added, so its index is Size() - 1. It becomes the only choice for
  // class 13 at level 1.
  game().itemTypes.randomByLevelAndClass[1][13] = {uint32_t(game().itemTypes.types.Size() - 1)};
  game().itemTypes.randomByLevelAndClass[2][13].clear();
  // Moves the other classes off kMiscBit so that class 13 alone answers to it. The loop also
  // overwrites class 13, which is why its bit is set again afterwards.
  for (uint16_t& bit : game().itemTypes.classShopBits) bit = 0x4000;
  game().itemTypes.classShopBits[13] = kMiscBit;
  merchant->shopLevel = 1;
  merchant->shopCategories = kMiscBit | SNpcType::kCompleteStock;
  // Undoes the flag set in Begin, which otherwise keeps Open from touching the pile.
  shopEntry->flags = 0;
  Open();
  EXPECT_TRUE(shopEntry->flags & SNpcType::kEntryStocked);
  ASSERT_EQ(Stock().Count(), 1);
  EXPECT_EQ(Stock().entries[0]->type, &vase);
  Shop().OnCommand(SStateShop::kBuy);
  Open();
  EXPECT_EQ(Stock().Count(), 0) << "not again the same day";
  shopEntry->flags &= ~SNpcType::kEntryStocked;  // midnight
  Open();
  EXPECT_EQ(Stock().Count(), 1);
  shopEntry->flags &= ~SNpcType::kEntryStocked;
  merchant->shopLevel = 0;
  Open();
  EXPECT_EQ(Stock().Count(), 0) << "level 0 empties the pile";
}

// ---------------------------------------------------------------------------------------------------
// Input, messages and the status line

TEST_F(ShopTest, ASecondClickOnTheSameCellWithin400MsTrades) {
  SItemType& a = Type(13, 0, "base_a", 100);
  SItemType& b = Type(13, 0, "base_b", 100);
  struct Case {
    uint32_t gap;
    bool sameCell;
    bool trades;
  } cases[] = {{0, true, false}, {1, true, true}, {400, true, true}, {401, true, false}, {100, false, false}};
  for (const Case& c : cases) {
    Stock().DeleteEntries();
    Put(Stock(), a);
    Put(Stock(), b);
    Open();
    // The clock starts 16 ms before the 32-bit wrap, so a gap of 100 ends at 84. The shop must use
    // the unsigned difference, since comparing the two times directly would fail here.
    const uint32_t start = 0xfffffff0u;  // across the clock's wrap
    At(start);
    Shop().itemGrid.SetSelection(0);
    Shop().OnCommand(SStateShop::kGrid);
    EXPECT_EQ(Shop().lastClickIndex, 0);
    At(start + c.gap);
    Shop().itemGrid.SetSelection(c.sameCell ? 0 : 1);
    Shop().OnCommand(SStateShop::kGrid);
    EXPECT_EQ(Stock().Count(), c.trades ? 1 : 2) << c.gap << (c.sameCell ? " same" : " other");
    // After a trade the remembered cell is cleared to -1, so a third quick click starts a new
    // pair. Without a trade the latest click becomes the first of the next pair.
    EXPECT_EQ(Shop().lastClickIndex, c.trades ? -1 : (c.sameCell ? 0 : 1)) << c.gap;
  }
}

// A page key moves the selection by 50 and stops at the first or last cell. From 50 the next step
// would be 100 and stops at 59; going up, 59 - 50 = 9, then 0.
TEST_F(ShopTest, PageKeysMoveAPageAndStopAtTheEnds) {
  SItemType& vase = Type(13, 0, "base_vase", 100);
  for (int i = 0; i < 60; ++i) Put(Stock(), vase, uint16_t(i));  // 60 cells of 50 a page
  Open();
  SItemGridCtrl& grid = Shop().itemGrid;
  ASSERT_EQ(grid.Count(), 60);
  EXPECT_FALSE(Shop().gridPageUpButton.state & SCtrl::kVisible);
  EXPECT_TRUE(Shop().gridPageDownButton.state & SCtrl::kVisible);
  const struct {
    int32_t key, selection, pageStart;
  } steps[] = {{kKeyPageDown, 50, 50},
               {kKeyPageDown, 59, 50},
               {kKeyPageDown, 59, 50},
               {kKeyPageUp, 9, 0},
               {kKeyPageUp, 0, 0}};
  for (const auto& s : steps) {
    Shop().OnKeyDown(s.key);
    EXPECT_EQ(grid.selection, s.selection);
    EXPECT_EQ(grid.pageStart, s.pageStart);
  }
  Shop().OnCommand(SStateShop::kGridPageDown);
  EXPECT_EQ(grid.selection, 50);
  // A relayout keeps the selection and its page.
  game().screenLayoutCode = 20;
  game().logicalWidth = 1728;
  Shop().Relayout();
  EXPECT_EQ(grid.selection, 50);
  EXPECT_EQ(grid.pageStart, 40) << "pages of 8 x 5 at 16:10";
  EXPECT_TRUE(Shop().gridPageUpButton.state & SCtrl::kVisible);
  EXPECT_FALSE(Shop().gridPageDownButton.state & SCtrl::kVisible);
}

// The tab message is put up at 5000 and lasts 2,000 ms. It is still there at 7000 and gone at
// 7001, when the description of the selected item returns.
TEST_F(ShopTest, TabsSwitchModesWithMessagesThatExpireOnTheClock) {
  SItemType& vase = Type(13, 0, "base_vase", 100);
  SItemType& bread = Type(13, 0, "base_bread", 100);
  Put(Stock(), vase);
  Put(Pack(), bread);
  At(5000);
  Open();
  Shop().OnCommand(SStateShop::kBuyTab);
  EXPECT_FALSE(Shop().messageShown) << "the mode shown: nothing";
  EXPECT_TRUE(Shop().buyButton.state & SCtrl::kVisible);
  Shop().OnCommand(SStateShop::kSellTab);
  EXPECT_FALSE(Shop().buying);
  EXPECT_TRUE(Shop().sellTab.state & SCtrl::kHighlighted);
  EXPECT_FALSE(Shop().buyTab.state & SCtrl::kHighlighted);
  EXPECT_TRUE(Shop().sellButton.state & SCtrl::kVisible);
  EXPECT_FALSE(Shop().buyButton.state & SCtrl::kVisible);
  EXPECT_TRUE(PanelHas("Objets du joueur"));
  At(7000);
  Shop().Update();
  EXPECT_TRUE(Shop().messageShown) << "2,000 ms are not yet past";
  At(7001);
  Shop().Update();
  EXPECT_FALSE(Shop().messageShown);
  EXPECT_EQ(Shop().descriptionPanel.title, "base_bread");
  Shop().OnCommand(SStateShop::kBuyTab);
  EXPECT_TRUE(PanelHas("Objets du magasin"));
  // Leaving is reported through the return value, which tells the caller to go back to the former
  // state.
  EXPECT_EQ(Shop().OnCommand(SStateShop::kLeave), SGame::kStateBack);
}

TEST_F(ShopTest, DescriptionPagesTurnWithTheirButtons) {
  Open();
  std::string text;
  // Long enough to fill at least three pages, so there is a middle page on which both buttons can
  // show.
  for (int i = 0; i < 80; ++i) text += "line " + std::to_string(i) + "\n";
  Shop().ShowTimedMessage(text, 3000);
  STextPanelCtrl& panel = Shop().descriptionPanel;
  const int32_t pages = panel.PageCount();
  ASSERT_GT(pages, 2);
  EXPECT_FALSE(Shop().descriptionPageUpButton.state & SCtrl::kVisible);
  EXPECT_TRUE(Shop().descriptionPageDownButton.state & SCtrl::kVisible);
  // Presses the button pages + 1 times, two more than are needed to reach the last page.
  for (int32_t i = 1; i < pages + 2; ++i) Shop().OnCommand(SStateShop::kTextPageDown);
  EXPECT_EQ(panel.page, pages - 1) << "no page past the last";
  EXPECT_TRUE(Shop().descriptionPageUpButton.state & SCtrl::kVisible);
  EXPECT_FALSE(Shop().descriptionPageDownButton.state & SCtrl::kVisible);
  Shop().OnCommand(SStateShop::kTextPageUp);
  EXPECT_EQ(panel.page, pages - 2);
  EXPECT_TRUE(Shop().descriptionPageDownButton.state & SCtrl::kVisible);
}

// Weights are in hundredths: 1000 + 229 + 5 = 1234, shown as 12.3. The 20 bolts weigh 5 as one
// stack; counted singly they would add 100 and the line would read 13.2.
TEST_F(ShopTest, TheStatusLineCutsTenthsAndCountsAStackOnce) {
  SItemType& vase = Type(13, 0, "base_vase", 100, 1000);
  SItemType& bowl = Type(13, 0, "base_bowl", 100, 229);
  SItemType& arrows = Type(1, 8, "base_bolts", 24, 5);
  Put(Pack(), vase);
  Put(Pack(), bowl);
  Put(Pack(), arrows, 20);
  game().player.gold = 1234;
  Open();
  const int32_t capacity = game().player.GetCarryCapacity();
  std::string expected = "Or 1234\t    Paquetage 12.3/" + std::to_string(capacity / 100) + "." +
                         std::to_string(capacity % 100 / 10);
  EXPECT_EQ(Shop().statusLabel.text, ShopGlyphs(expected));
}

// ---------------------------------------------------------------------------------------------------
// Layouts

TEST_F(ShopTest, Layouts19And20AndEveryOtherCodeInsideTheScreen) {
  Open();
  SStateShop& shop = Shop();
  const int32_t H = game().font->GetTextHeight();
  const Daxo::Image* frame =
      Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>("controls/inventory/playerframe");
  const int32_t PW = frame->width;
  const int32_t PH = frame->height;
  struct Rect4 {
    int32_t x, y, w, h;
  };
  auto rect = [](const SCtrl& c) { return Rect4{c.x, c.y, c.width, c.height}; };
  auto same = [](Rect4 a, Rect4 b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
  struct Standard {
    // right is how far the right-hand column is moved in from the window's edge: 0 in layout 19
    // and 15 in layout 20.
    int32_t code, W, gridX, gridW, right, tradeX, leaveX;
    Rect4 status;
  } standards[] = {{19, 1920, 17, 1288, 0, 162, 282, {500, 0, 805, 76}},
                   {20, 1728, 43, 1032, 15, 180, 290, {410, 0, 665, 76}}};
  for (const Standard& s : standards) {
    game().screenLayoutCode = s.code;
    game().logicalWidth = s.W;
    game().logicalHeight = 1080;
    shop.Relayout();
    const int32_t W = s.W;
    // The top of the bottom row: a block of 5 * H + 808 is centred in 1080, and the row begins 5 *
    // H + 716 below the block's top.
    const int32_t Y = (1080 - 5 * H - 808) / 2 + 5 * H + 716;
    EXPECT_EQ(shop.width, W);
    EXPECT_TRUE(same(rect(shop.portraitFrame), {W - 602 - s.right, 30, PW, PH})) << s.code;
    EXPECT_TRUE(same(rect(shop.portrait), {W - 593 - s.right, 39, 128, 128})) << s.code;
    EXPECT_TRUE(same(rect(shop.nameFrame), {W - 592 - s.right + PW, 30, 577 - PW, PH - 4})) << s.code;
    EXPECT_TRUE(same(rect(shop.nameLabel), {W - 584 - s.right + PW, 38, 561 - PW, PH - 20})) << s.code;
    EXPECT_TRUE(same(rect(shop.itemGrid), {s.gridX, 88, s.gridW, 5 * H + 628})) << s.code;
    EXPECT_TRUE(same(rect(shop.descriptionFrame), {W - 598 - s.right, 204, 582, 811})) << s.code;
    EXPECT_TRUE(same(rect(shop.descriptionPanel), {W - 590 - s.right, 212, 566, 795})) << s.code;
    EXPECT_TRUE(same(rect(shop.descriptionPageUpButton), {W - 598 - s.right, 1025, 44, 44})) << s.code;
    EXPECT_TRUE(same(rect(shop.descriptionPageDownButton), {W - 546 - s.right, 1025, 44, 44})) << s.code;
    EXPECT_TRUE(same(rect(shop.gridPageUpButton), {s.gridX, 5 * H + 726, 52, 52})) << s.code;
    EXPECT_TRUE(same(rect(shop.gridPageDownButton), {s.gridX + 65, 5 * H + 726, 52, 52})) << s.code;
    EXPECT_TRUE(same(rect(shop.buyButton), {s.tradeX, Y, 96, 76})) << s.code;
    // Buying and selling share one place, as only the button of the current mode is visible.
    EXPECT_TRUE(same(rect(shop.sellButton), {s.tradeX, Y, 96, 76})) << s.code;
    EXPECT_TRUE(same(rect(shop.leaveButton), {s.leaveX, Y, 96, 76})) << s.code;
    EXPECT_TRUE(same(rect(shop.statusFrame), {s.status.x, Y, s.status.w, 76})) << s.code;
    EXPECT_TRUE(same(rect(shop.statusLabel), {s.status.x + 8, Y + 8, s.status.w - 16, 60})) << s.code;
    // The status frame ends level with the grid: 500 + 805 = 17 + 1288 = 1305, and 410 + 665 = 43
    // + 1032 = 1075.
    EXPECT_EQ(shop.statusFrame.x + shop.statusFrame.width, shop.itemGrid.x + shop.itemGrid.width);
    EXPECT_EQ(shop.buyTab.x, s.code == 19 ? 19 : 43);
    EXPECT_EQ(shop.buyTab.y, (72 - H) / 2 + 16);
    EXPECT_EQ(shop.sellTab.x, shop.buyTab.x + 150);
    EXPECT_EQ(shop.leaveButton.tooltipText, "Quitter");
    // Checked after repeated relayouts, so a Layout that added its controls again without clearing
    // the list would show up here.
    EXPECT_EQ(shop.children.size(), 18u);
  }

  // The other shapes, with backgrounds of the test's own.
  TempDir pictures;
  for (const char* shape : {"3x4", "4x3", "9x16", "10x16", "I9x16", "I16x9"}) {
    OrvaneTools::RgbaImage image(16, 16);
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(image, 32);
    std::filesystem::create_directories(pictures / "controls/inventory");
    pictures.WriteFile(std::string("controls/inventory/background") + shape + ".bmp",
                       std::string(bmp.begin(), bmp.end()));
  }
  // Added after the pictures are written and before the first relayout that asks for them.
  Daxo::ResourceSystem::Instance().AddPath(pictures.path());
  const struct {
    int32_t code, width, height;
  } others[] = {{21, 1080, 1440}, {22, 1440, 1080}, {23, 1920, 1080}, {24, 1080, 1920}, {25, 1728, 1080},
                {26, 1080, 1728}, {27, 1080, 1920}, {28, 1920, 1080}, {29, 1080, 1920}, {30, 1920, 1080}};
  for (const auto& o : others) {
    game().screenLayoutCode = o.code;
    game().logicalWidth = o.width;
    game().logicalHeight = o.height;
    shop.Relayout();
    EXPECT_EQ(shop.children.size(), 18u) << o.code;
    for (const SCtrl* c : shop.children) {
      if (c == &shop.nameFrame || c == &shop.descriptionFrame) continue;  // frames may run off the top edge
      EXPECT_GE(c->x, 0) << o.code << " control " << c->id;
      EXPECT_GE(c->y, 0) << o.code << " control " << c->id;
      EXPECT_LE(c->x + c->width, o.width) << o.code << " control " << c->id;
      EXPECT_LE(c->y + c->height, o.height) << o.code << " control " << c->id;
    }
  }
  // The first code past those the shop lays out must stop with a fatal error, not leave the old
  // positions in place.
  game().screenLayoutCode = 31;
  EXPECT_FATAL_AT(shop.Layout(), "States/SStateShop", 396);
  // Only the code and width are put back; the last case already left the height at 1080.
  game().screenLayoutCode = 19;
  game().logicalWidth = 1920;
}

// The tabs keep their given width of 150: on the sample typeface the bullet and "Achat" end inside the
// buy tab, before the sell tab's bullet, and each label stays on one line.
TEST_F(ShopTest, TheTabLabelsFitTheirTabs) {
  Open();
  SStateShop& shop = Shop();
  const SFont& font = *game().font;
  for (int32_t code : {19, 20}) {
    game().screenLayoutCode = code;
    game().logicalWidth = code == 19 ? 1920 : 1728;
    shop.Relayout();
    for (const SChoiceCtrl* tab : {&shop.buyTab, &shop.sellTab}) {
      EXPECT_EQ(tab->width, 150) << code;
      EXPECT_EQ(tab->lines, 1) << code << " " << tab->text;
      EXPECT_LE(tab->prefixWidth + font.GetAdvanceWidth(tab->text.c_str()), tab->width)
          << code << " " << tab->text;
    }
    EXPECT_EQ(shop.buyTab.text, "Achat");
    // The tabs are 150 apart, so a longer label or a wider typeface would run into the second
    // bullet.
    EXPECT_LT(shop.buyTab.x + shop.buyTab.prefixWidth + font.GetAdvanceWidth("Achat"), shop.sellTab.x)
        << code;
  }
  game().screenLayoutCode = 19;
  game().logicalWidth = 1920;
}

// ---------------------------------------------------------------------------------------------------
// Golden frames

class ShopScreenTest : public ShopTest {
 protected:
  // Goes past ShopTest::SetUp on purpose, which would begin a game at 1920x1080. Until a test
  // calls Begin, the merchant is null and there is no map.
  void SetUp() override { SampleGameTest::SetUp(); }

  // The sample merchant's wares: a plain item, a book, arrows, an enchanted weapon and a dear potion.
  void Wares() {
    SGame& g = game();
    for (const char* name :
         {"base_dagger", "base_flamesword", "base_bookfireball", "base_mace", "base_buckler"})
      Put(Stock(), *g.itemTypes.FindType(name), 100);
    Put(Stock(), *g.itemTypes.FindType("base_arrows"), 24);
    // A price of four figures.
    Put(Stock(), *g.itemTypes.FindType("base_presistpoisonsmall"), 1000);
    // Two equal entries, so that one cell shows a count.
    Put(Stock(), *g.itemTypes.FindType("base_phealstrong"), 1);
    Put(Stock(), *g.itemTypes.FindType("base_phealstrong"), 1);
    SItemEntry* sword = Put(Pack(), *g.itemTypes.FindType("base_shortsword"), 100);
    Put(Pack(), *g.itemTypes.FindType("base_leatherboots"), 100);
    Put(Pack(), *g.itemTypes.FindType("base_arrows"), 12);
    Put(Pack(), *g.itemTypes.FindType("base_bloodmoss"), 1);
    // Worn, so the selling frame can select it through the equipment slot.
    g.player.equipment[1] = sword;
    g.player.gold = 350;
  }
  // The price line of an item's cell, of `figures` figures and the gold picture after them, lies inside
  // the cell: as the font measures it, and as drawn (the figures' pale ink starts no further left than
  // the cell, and the line is centred). The frame is at 1920x1080, a logical pixel a window pixel.
  void PriceFitsItsCell(const OrvaneTools::RgbaImage& frame, const char* typeName, size_t figures) {
    const SItemGridCtrl& grid = Shop().itemGrid;
    const SItemType* type = game().itemTypes.FindType(typeName);
    int32_t index = -1;
    for (size_t i = 0; i < grid.entries.size(); ++i)
      if (grid.entries[i]->type == type) index = int32_t(i);
    ASSERT_GE(index, 0) << typeName;
    const SItemGridEntry& entry = *grid.entries[size_t(index)];
    std::string plain = entry.priceText;
    // Takes off the closing tab character, so the size counts the figures alone.
    plain.pop_back();
    ASSERT_EQ(plain.size(), figures) << "a price of " << entry.price;
    ASSERT_EQ(entry.priceText.back(), '\t') << "the gold picture closes the price";
    EXPECT_LE(game().font->GetTextWidth(entry.priceText.c_str()), grid.innerW)
        << "a price of " << entry.price;

    const int32_t page = index - grid.pageStart;
    // Turns the place on the page into a column and a row; the step from one cell to the next is
    // the grid line plus the inner size.
    const int32_t x = grid.originX + page % grid.columns * (grid.lineW + grid.innerW);
    const int32_t y = grid.originY + page / grid.columns * (grid.lineH + grid.innerH);
    const int32_t pictureW = entry.picture->GetWidth(), pictureH = entry.picture->GetHeight();
    // The price line starts under the picture, which is set down from the cell's top by the cell's
    // spare width, innerW - pictureW.
    const int32_t below = y + (grid.innerW - pictureW) + pictureH;
    // Starts beyond the frame, so finding no ink leaves it there and fails the check below instead
    // of passing unnoticed.
    int32_t leftmost = frame.width;
    for (int32_t row = below; row < below + game().font->GetTextHeight(); ++row)
      for (int32_t column = x - grid.lineW - 20; column < x + grid.innerW; ++column) {
        const uint8_t* p = frame.At(column, row);
        // Picks out the pale yellow of the figures: high red and green with blue between 121 and
        // 199, which leaves out pure white and dark ground.
        if (p[0] > 230 && p[1] > 225 && p[2] > 120 && p[2] < 200) leftmost = std::min(leftmost, column);
      }
    ASSERT_LT(leftmost, x + grid.innerW) << "the figures are drawn";
    EXPECT_GE(leftmost, x) << "the price line starts inside its cell";
  }

  void ShowShop() {
    // Makes the shop current directly, without Enter, because Open has already filled it. Any
    // message is cleared so that the frame shows the item's description.
    game().currentState = &Shop();
    Shop().messageShown = false;
    ASSERT_TRUE(driver->RunFrames(2));
  }
};

TEST_F(ShopScreenTest, BuyingSellingAndThePursePrompt) {
  const struct {
    int32_t width, height;
    const char* suffix;
  } screens[] = {{1920, 1080, "1920x1080"}, {1728, 1080, "1728x1080"}};
  for (const auto& s : screens) {
    Begin(s.width, s.height);
    Wares();
    Open();
    Shop().itemGrid.SetSelection(1);
    Shop().ShowSelection();
    ShowShop();
    const OrvaneTools::RgbaImage buying = driver->Capture();
    // Measured only at 1920x1080, where a logical pixel is one window pixel and grid positions can
    // be used on the capture as they are.
    if (s.width == 1920) PriceFitsItsCell(buying, "base_presistpoisonsmall", 4);
    EXPECT_TRUE(MatchesGoldenFrame(buying, std::string("shop_buying_") + s.suffix));

    Selling();
    Shop().itemGrid.SelectItem(game().player.equipment[1]);
    Shop().ShowSelection();
    ShowShop();
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("shop_selling_") + s.suffix));

    // Less than the sword's selling price but not zero, as zero would be refused without a prompt.
    merchant->valueA = 3;
    Shop().OnCommand(SStateShop::kSell);
    ASSERT_EQ(Shop().pendingPrompt, SStateShop::kPromptPurse);
    ShowShop();
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("shop_purse_") + s.suffix));
    // Cleared before the next Begin or TearDown replaces the game, so that no frame runs with this
    // shop as its state.
    game().currentState = nullptr;
  }
}

}  // namespace
}  // namespace OrvaneTest
