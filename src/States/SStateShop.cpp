/*
 * Runs a trading screen in which the player buys from a merchant's item pile or sells out of the
 * inventory. Entry parameters arrive as table indexes, are turned into pointers, and Open then
 * builds the layout and fills the grid. A grid or button command passes through a Try step that
 * checks the deal and may ask a question; pendingPrompt remembers which question is open until the
 * next command answers it. The deal itself moves the item entry between pile and player and
 * patches the affected cell in place, so the selected index ties the steps together.
 */
#include "States/SStateShop.h"

#include <algorithm>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Controls/GameKey.h"
#include "Core/NumberText.h"
#include "Core/Preferences.h"
#include "Core/String.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Objects/SItemList.h"
#include "Objects/SItemTypes.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "Steam/StatsAndAchievements.h"

namespace {

// Index into the player's practice counters; a completed purchase or sale raises it by one until
// the cap below is reached.
constexpr int kMercantile = 15;
constexpr uint16_t kShopPracticeCap = 255;
constexpr char kShopGoldGlyph = 9;

constexpr const char* kNoGold = "Vous n'avez pas assez d'or.";
constexpr const char* kEssential = "Cet article est indispensable.";
constexpr const char* kWrongKind = "%s n'ach*te pas un tel objet.";
constexpr const char* kNoPurse = "%s ne peut acheter cela.";
constexpr const char* kPursePrompt = "Je ne peux vous en donner que %u%c. Vendre}?";
constexpr const char* kShopItems = "Objets du magasin";
constexpr const char* kPlayerItems = "Objets du joueur";
// The equipped markers: one for what is held in the hand, one for what is worn.
constexpr const char* kHeldMarker = "(En main)\n";
constexpr const char* kWornMarker = "(Port$)\n";

// Looks through both equipment sets but starts at slot 1, so an entry held only in slot 0 does not
// count as worn.
bool IsWorn(const SPlayer& player, const SItemEntry* entry) {
  for (int slot = 1; slot < SPlayer::kEquipmentEntries; ++slot)
    if (player.equipment[slot] == entry || player.equipmentSetB[slot] == entry) return true;
  return false;
}

// Decides whether two entries can share one grid cell. Two missing effect lists match, but a
// missing list and an existing empty one do not.
bool SameItem(const SItemEntry& a, const SItemEntry& b) {
  if (a.type != b.type || a.value != b.value) return false;
  const SEnchantmentList* ea = a.effects.get();
  const SEnchantmentList* eb = b.effects.get();
  if (ea == nullptr || eb == nullptr) return ea == eb;
  return ea->Equals(eb);
}

}  // namespace

SStateShop::SStateShop() = default;

SStateShop::~SStateShop() {
  // The children are hidden before the controls go.
  SState::Leave();
}

// ---------------------------------------------------------------------------------------------------
// Entering

int32_t SStateShop::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  // The merchant comes as its index in the NPC type table, as the conversation and the interior pass it.
  SNpcType* merchant = nullptr;
  // An index outside the table leaves the merchant null, which Open treats as a fatal error.
  if (p2 >= 0 && p2 < game->npcTypes.records.Size()) merchant = game->npcTypes.records[p2];
  SDungeonMap* where = nullptr;
  SDungeonWorld* world = game->currentWorld;
  // Map and entry numbers are one-based, with 0 meaning none: p4 = 1 is maps[0]. If no map
  // results, the exploration's current map stands in.
  if (world != nullptr && p4 > 0 && size_t(p4) <= world->maps.size())
    where = world->maps[size_t(p4 - 1)].get();
  if (where == nullptr && game->Exploration() != nullptr) where = game->Exploration()->map;
  SMapEntry* entry = nullptr;
  if (where != nullptr && p3 > 0 && size_t(p3) <= where->entries.size())
    entry = where->entries[size_t(p3 - 1)].get();
  Open(merchant, entry, where);
  return 0;
}

// The inverse of Enter's lookup: turns pointers into the four numbers Enter expects. The merchant
// index is zero-based with -1 for not found, while entry and map are stored plus one, so
// entries[0] becomes 1 and 0 stays free for none.
void SStateShop::MakeEntryParams(const SGame& owner, const SNpcType* merchant, const SMapEntry* entry,
                                 const SDungeonMap* where, int32_t (&params)[4]) {
  params[0] = params[2] = params[3] = 0;
  params[1] = -1;
  for (int32_t i = 0; i < owner.npcTypes.records.Size(); ++i)
    if (owner.npcTypes.records[i] == merchant) params[1] = i;
  if (where != nullptr) {
    for (size_t i = 0; i < where->entries.size(); ++i)
      if (where->entries[i].get() == entry) params[2] = int32_t(i + 1);
  }
  if (owner.currentWorld != nullptr) {
    for (size_t i = 0; i < owner.currentWorld->maps.size(); ++i)
      if (owner.currentWorld->maps[i].get() == where) params[3] = int32_t(i + 1);
  }
}

// Needs game to be set and a non-null merchant. The entry and map may be null; the shop then opens
// without stock, so its buy grid is empty and sales are refused.
void SStateShop::Open(SNpcType* merchant, SMapEntry* entry, SDungeonMap* where) {
  modalChild = nullptr;
  hoveredControl = nullptr;
  pendingPrompt = 0;
  messageBox.Attach(game);
  if (SExplorationHost* exploration = game->Exploration()) exploration->PauseSounds(false, true);
  if (merchant == nullptr) FATAL_ERROR("States/SStateShop", 37);
  npcType = merchant;
  npcEntry = entry;
  map = where;
  stock = nullptr;
  // Without an entry, or without a pile of its id, there is nothing to restock or to trade into.
  if (entry != nullptr && entry->pileId != 0 && where != nullptr) {
    if (where->FindItemPileById(entry->pileId) != nullptr) merchant->RestockShop(*game, *where, *entry);
    // The pile is looked up again after restocking, so stock does not rely on a pointer obtained
    // before the pile was changed.
    stock = where->FindItemPileById(entry->pileId);
  }
  buying = true;
  backgroundPicture = game->background;
  Layout();
  UpdateStatusLine();
  RefillGrid();
  // Drops a message left from an earlier visit, so its old deadline cannot trigger a redraw in
  // Update.
  messageShown = false;
}

// ---------------------------------------------------------------------------------------------------
// Input

int32_t SStateShop::OnCommand(int32_t command) {
  // While a question is open, the next command is taken as its answer, and anything but kYes
  // counts as no. The prompt state is cleared before acting, so the handlers run with no question
  // pending.
  if (pendingPrompt != 0) {
    const int32_t prompt = pendingPrompt;
    pendingPrompt = 0;
    modalChild = nullptr;
    hoveredControl = nullptr;
    if (command == SMessageBox::kYes) {
      // Goes through TrySell again with confirmed set, which repeats the refusal checks and then
      // sells without asking a second time.
      if (prompt == kPromptPurse)
        TrySell(true);
      else if (prompt == kPromptBuy)
        Buy();
      else if (prompt == kPromptSell)
        Sell();
    } else if (prompt == kPromptPurse) {
      ShowSelection();
    }
    return 0;
  }
  switch (command) {
    case kGrid:
      OnGridCommand();
      break;
    case kGridPageDown:
      PlayClick(false);
      itemGrid.PageDown();
      ShowSelection();
      break;
    case kGridPageUp:
      PlayClick(false);
      itemGrid.PageUp();
      ShowSelection();
      break;
    case kTextPageUp:
      PlayClick(false);
      PreviousTextPage();
      break;
    case kTextPageDown:
      PlayClick(false);
      NextTextPage();
      break;
    case kBuy:
      TryBuy();
      break;
    case kSell:
      TrySell(false);
      break;
    case kLeave:
      PlayClick(true);
      // The return value is a state code: this one leaves the screen, while 0 stays on it.
      return SGame::kStateBack;
    case kBuyTab:
    case kSellTab: {
      const bool toBuying = command == kBuyTab;
      // Choosing the tab already shown does nothing, which keeps the current selection and page.
      if (buying == toBuying) break;
      PlayClick(false);
      buying = toBuying;
      RefillGrid();
      // Must follow RefillGrid, which writes the first item's description into the same panel and
      // would overwrite the message.
      ShowTimedMessage(toBuying ? kShopItems : kPlayerItems, kModeMessageMs);
      break;
    }
    default:
      break;
  }
  return 0;
}

// Trades at once on a pending use from the grid or on a quick second click on the same cell;
// otherwise the click only selects and describes.
void SStateShop::OnGridCommand() {
  if (itemGrid.usePending != 0) {
    if (buying)
      TryBuy();
    else
      TrySell(false);
    return;
  }
  const uint32_t now = game->Milliseconds();
  // Accepts a gap of 1 to 400 ms. With the last click at 1000, a click at 1400 gives 399 and
  // passes, 1401 gives 400 and fails, and 1000 itself wraps to a huge unsigned value and fails.
  if (itemGrid.selection == lastClickIndex && now - uint32_t(lastClickTime) - 1u <= 399u) {
    // Forgets the pair, so a third quick click starts a new one instead of trading again.
    lastClickIndex = -1;
    if (buying)
      TryBuy();
    else
      TrySell(false);
    return;
  }
  lastClickIndex = itemGrid.selection;
  lastClickTime = int32_t(now);
  PlayClick(false);
  ShowSelection();
}

int32_t SStateShop::OnKeyDown(int32_t gameKey) {
  // An open message box takes the keys, so the grid behind it cannot move.
  if (modalChild != nullptr) return modalChild->OnKeyDown(gameKey);
  if (pendingPrompt == 0 && (gameKey == kKeyPageUp || gameKey == kKeyPageDown)) {
    const int32_t before = itemGrid.selection;
    // One page is a full grid of cells, so the selection keeps its place within the page when it
    // moves.
    const int32_t page = itemGrid.columns * itemGrid.rows;
    itemGrid.SetSelection(gameKey == kKeyPageUp ? before - page : before + page);
    // Compares with what the grid accepted, so a page key that moves nothing stays silent. The key
    // is still passed on to SWindow below.
    if (itemGrid.selection != before) {
      ShowSelection();
      PlayClick(false);
    }
  }
  return SWindow::OnKeyDown(gameKey);
}

// Handled as one more press; OnGridCommand does its own timing to recognise a pair of clicks.
int32_t SStateShop::OnDoubleClick(int32_t px, int32_t py) {
  return OnPointerDown(px, py);
}

int32_t SStateShop::Update() {
  // Compared as a difference, so the deadline holds across the clock's wrap.
  if (messageShown && int32_t(game->Milliseconds() - uint32_t(messageEnd)) > 0) {
    messageShown = false;
    ShowSelection();
  }
  return SWindow::Update();
}

void SStateShop::Relayout() {
  // Before Open has set a merchant there is no shop content to lay out, only the window itself.
  if (npcType == nullptr || game == nullptr) {
    SWindow::Relayout();
    return;
  }
  // Saved because RefillGrid jumps back to the first cell.
  const int32_t remembered = itemGrid.selection;
  Layout();
  UpdateStatusLine();
  RefillGrid();
  itemGrid.SetSelection(remembered);
  ShowSelection();
  UpdateTextPageButtons();
  // The purse question is issued again with freshly formatted text and linked back to this screen;
  // pendingPrompt stays set, so the answer still reaches the right branch.
  if (pendingPrompt == kPromptPurse) {
    game->ShowMessageBox(PursePromptText().c_str(), SMessageBox::kYes | SMessageBox::kNo, &messageText,
                         &messageBox);
    messageBox.parent = this;
    modalChild = &messageBox;
    hoveredControl = nullptr;
  }
  if (modalChild != nullptr) modalChild->Relayout();
}

// ---------------------------------------------------------------------------------------------------
// The grid and the description

void SStateShop::RefillGrid() {
  itemGrid.buyMode = buying ? 1 : 0;
  if (buying) {
    if (stock != nullptr) {
      itemGrid.Fill(*stock, 0, nullptr);
    } else {
      // With no stock to fill from, the grid is emptied by hand, or the sell tab's cells would
      // remain on the buy tab.
      itemGrid.entries.clear();
      itemGrid.SetSelection(-1);
      itemGrid.pageStart = 0;
    }
  } else {
    itemGrid.Fill(game->player.inventory, 0, npcType);
  }
  if (itemGrid.Count() > 0) itemGrid.SetSelection(0);
  ShowSelection();
  ShowModeControls();
  // The indexes now stand for other cells, so an earlier click must not pair with the next one.
  lastClickIndex = -1;
}

// Returns null for an empty grid or an index out of range, which callers must check. The grid owns
// the cell, so the pointer is dead once TakeCell erases it.
SItemGridEntry* SStateShop::SelectedCell() const {
  const int32_t index = itemGrid.selection;
  if (index < 0 || index >= itemGrid.Count()) return nullptr;
  return itemGrid.entries[size_t(index)].get();
}

// Rewrites the description panel from the selected cell, replacing any timed message there. An
// empty selection blanks the panel.
void SStateShop::ShowSelection() {
  const SItemGridEntry* cell = SelectedCell();
  if (cell == nullptr || cell->type == nullptr) {
    descriptionPanel.SetText("", "", false, false);
    UpdateTextPageButtons();
    return;
  }
  const SItemType& type = *cell->type;
  std::string title;
  type.GetDisplayName(cell->item, title, false);
  std::string body;
  // The price is limited to kMaxGold before it is converted to a signed number.
  type.Describe(cell->item, body, true, int32_t(std::min<uint32_t>(cell->price, kMaxGold)), true);
  if (IsWorn(game->player, cell->item)) {
    // Weapons count as held, and so does armour of subclass 1; other equipped items get the worn
    // marker.
    const bool held =
        type.itemClass == SItemType::kClassWeapon ||
        ((type.itemClass == SItemType::kClassHeavyArmour || type.itemClass == SItemType::kClassLightArmour) &&
         type.subclass == 1);
    body.insert(0, held ? kHeldMarker : kWornMarker);
  }
  NumberText::UseNumberGlyphs(body);
  // Only classes from weapon to accessory can be marked magic, through either a non-empty effect
  // list on the entry or effects on the type.
  const bool magic =
      type.itemClass >= SItemType::kClassWeapon && type.itemClass <= SItemType::kClassAccessory &&
      ((cell->item != nullptr && cell->item->effects != nullptr && !cell->item->effects->Empty()) ||
       type.effects != nullptr);
  const bool essential = (type.flags & 4) != 0;
  descriptionPanel.SetText(title.c_str(), body.c_str(), magic, essential);
  UpdateTextPageButtons();
  UpdateGridPageButtons();
}

std::string SStateShop::ItemName(const SItemGridEntry& cell) const {
  std::string name;
  game->player.FormatItemName(cell.type, 1, name);
  return name;
}

// Shared by TrySell and Relayout, so the question reads the same when it is rebuilt.
std::string SStateShop::PursePromptText() const {
  std::string text;
  String::Format(text, kPursePrompt, npcType != nullptr ? npcType->valueA : 0u, kShopGoldGlyph);
  return text;
}

// ---------------------------------------------------------------------------------------------------
// Buying and selling

void SStateShop::TryBuy() {
  const SItemGridEntry* cell = SelectedCell();
  if (cell == nullptr) return;
  // A price equal to the player's gold is affordable. Lack of gold is reported before any
  // confirmation is asked.
  if (game->player.gold < cell->price) {
    PlayClick(true);
    ShowTimedMessage(kNoGold, kMessageMs);
  } else if (game->preferences.buySellConfirmationIsEnabled) {
    pendingPrompt = kPromptBuy;
    AskYesNo("Acheter " + ItemName(*cell) + "?");
  } else {
    Buy();
  }
}

// Index, price and name are copied first, because TakeCell may destroy the cell. If the pile does
// not give up the entry, nothing has changed yet.
void SStateShop::Buy() {
  const int32_t index = itemGrid.selection;
  SItemGridEntry* cell = SelectedCell();
  if (cell == nullptr || stock == nullptr) return;
  SPlayer& player = game->player;
  const uint32_t price = cell->price;
  const std::string name = ItemName(*cell);
  std::unique_ptr<SItemEntry> bought = stock->DetachEntry(cell->item);
  if (bought == nullptr) return;
  if (player.practice[kMercantile] < kShopPracticeCap) ++player.practice[kMercantile];
  // Stops at zero instead of wrapping: 100 gold less a price of 30 leaves 70, while a price of 130
  // leaves 0.
  player.gold = std::min(price > player.gold ? 0u : player.gold - price, kMaxGold);
  // A group needs another matching entry to represent what remains. The search compares against
  // the bought entry, so it must run before ownership passes to the player below.
  TakeCell(index, cell->count > 1 ? stock->FindSameEntry(bought->type, bought.get()) : nullptr);
  game->sounds.Play("bsnd_pickup", 10, false);
  std::string tail;
  String::Format(tail, " pour %u or.", price);
  std::string text = "Vous avez achet$\r" + name + tail;
  NumberText::UseNumberGlyphs(text);
  ShowTimedMessage(text, kMessageMs);
  player.AddItemEntry(std::move(bought));
  UpdateStatusLine();
  UpdateGridPageButtons();
}

// Checks run from absolute refusals to questions: essential item, unwanted kind, no purse or
// stock, price above the purse, then ordinary confirmation. The confirmed flag skips only the
// questions.
void SStateShop::TrySell(bool confirmed) {
  const SItemGridEntry* cell = SelectedCell();
  if (cell == nullptr) return;
  std::string text;
  const char* name = npcType->displayName != nullptr ? npcType->displayName : "";
  const uint8_t itemClass = cell->type->itemClass;
  // A class beyond the table gets no bits and is therefore refused as an unwanted kind.
  const uint16_t bit = itemClass < SItemTypes::kClasses ? game->itemTypes.classShopBits[itemClass] : 0;
  if ((cell->flags & SItemGridEntry::kTypeFlag4) != 0) {
    PlayClick(true);
    ShowTimedMessage(kEssential, kMessageMs);
  } else if ((bit & npcType->shopCategories) == 0) {
    PlayClick(true);
    String::Format(text, kWrongKind, name);
    ShowTimedMessage(text, kMessageMs);
  } else if (npcType->valueA == 0 || stock == nullptr) {
    // Without a stock list the sold item would have nowhere to go.
    PlayClick(true);
    String::Format(text, kNoPurse, name);
    ShowTimedMessage(text, kMessageMs);
  } else if (npcType->valueA < cell->price) {
    if (confirmed) {
      Sell();
    } else {
      pendingPrompt = kPromptPurse;
      PlayClick(true);
      AskYesNo(PursePromptText());
    }
  } else if (confirmed || !game->preferences.buySellConfirmationIsEnabled) {
    Sell();
  } else {
    pendingPrompt = kPromptSell;
    AskYesNo("Voulez-vous vendre " + ItemName(*cell) + "?");
  }
}

// The replacement entry is found before the sale, while the sold one is still there to compare
// with. The entry then moves from player to stock, and payment follows only if the removal
// succeeded.
void SStateShop::Sell() {
  const int32_t index = itemGrid.selection;
  SItemGridEntry* cell = SelectedCell();
  if (cell == nullptr || stock == nullptr) return;
  SPlayer& player = game->player;
  SItemEntry* sold = const_cast<SItemEntry*>(cell->item);
  // The next entry of a group: a worn one has a cell of its own and is not taken.
  const SItemEntry* next = nullptr;
  if (cell->count > 1) {
    for (const SItemEntry* candidate : player.inventory.entries) {
      if (candidate != sold && SameItem(*candidate, *sold) && !IsWorn(player, candidate)) {
        next = candidate;
        break;
      }
    }
    // A count above one promises a second matching unworn entry, so finding none means the grid
    // and inventory disagree.
    if (next == nullptr) FATAL_ERROR("States/SStateShop", 1315);
  }
  const std::string name = ItemName(*cell);
  const uint32_t price = cell->price;
  std::unique_ptr<SItemEntry> removed = player.RemoveEntry(sold);
  if (removed == nullptr) return;
  stock->AddEntry(std::move(removed));
  const uint32_t paid = std::min(npcType->valueA, price);
  // Added in 64 bits so the sum cannot wrap before it is capped at kMaxGold.
  player.gold = uint32_t(std::min<uint64_t>(uint64_t(player.gold) + paid, kMaxGold));
  StatsAndAchievements::OnGoldChanged(int32_t(player.gold));
  if (player.practice[kMercantile] < kShopPracticeCap) ++player.practice[kMercantile];
  TakeCell(index, next);
  game->sounds.Play("bsnd_drop", 10, false);
  std::string tail;
  String::Format(tail, " pour %u or.", paid);
  std::string text = "Vendu:\r" + name + tail;
  NumberText::UseNumberGlyphs(text);
  ShowTimedMessage(text, kMessageMs);
  UpdateStatusLine();
  UpdateGridPageButtons();
}

// Takes one item off a cell without refilling the grid, which keeps the other cells and the
// selection in place. The next entry matters only when the count is above one.
void SStateShop::TakeCell(int32_t index, const SItemEntry* next) {
  auto& entries = itemGrid.entries;
  if (index < 0 || size_t(index) >= entries.size()) return;
  SItemGridEntry& cell = *entries[size_t(index)];
  if (cell.count <= 1) {
    entries.erase(entries.begin() + index);
    // The following cell has slid into this index, so selecting it again moves on to that item.
    itemGrid.SetSelection(index);
    return;
  }
  --cell.count;
  // The old entry has left this list, so the cell must point to one that is still in it. A count
  // of 3 then shows 2, and a count of 2 becomes a single item without a number.
  cell.item = next;
  cell.countText.clear();
  if (cell.count > 1) {
    cell.countText = std::to_string(cell.count);
    NumberText::UseAltNumberGlyphs(cell.countText);
  }
}

// ---------------------------------------------------------------------------------------------------
// Messages, prompts, status and paging

void SStateShop::UpdateStatusLine() {
  const SPlayer& player = game->player;
  // Weights are in hundredths and shown with one truncated decimal: 1234 gives 12 and 34 / 10 = 3,
  // so 12.3. Negative values become 0 before the unsigned conversion.
  const uint32_t weight = uint32_t(std::max(player.GetInventoryWeight(), 0));
  const uint32_t capacity = uint32_t(std::max(player.GetCarryCapacity(), 0));
  std::string text;
  String::Format(text, "Or %u%c    Paquetage %u.%u/%u.%u", player.gold, kShopGoldGlyph, weight / 100,
                 weight % 100 / 10, capacity / 100, capacity % 100 / 10);
  NumberText::UseNumberGlyphs(text);
  statusLabel.SetTextString(text);
}

void SStateShop::ShowTimedMessage(const std::string& text, int32_t ms) {
  descriptionPanel.SetText("", text.c_str(), false, false);
  messageShown = true;
  // The sum may wrap past the clock's range; Update's signed difference still orders the two times
  // correctly.
  messageEnd = int32_t(game->Milliseconds() + uint32_t(ms));
  UpdateTextPageButtons();
}

// The caller sets pendingPrompt, which OnCommand needs to interpret the answer. The box is reused,
// so its old child and hover are cleared before it becomes the modal child.
void SStateShop::AskYesNo(const std::string& text) {
  game->ShowMessageBox(text.c_str(), SMessageBox::kYes | SMessageBox::kNo, &messageText, &messageBox);
  messageBox.modalChild = nullptr;
  messageBox.hoveredControl = nullptr;
  messageBox.parent = this;
  modalChild = &messageBox;
  hoveredControl = nullptr;
}

void SStateShop::UpdateGridPageButtons() {
  Show(gridPageUpButton, itemGrid.pageStart != 0);
  // Shown only if cells remain beyond this page: with 20 cells per page, a count of 20 hides it
  // and 21 shows it.
  Show(gridPageDownButton, itemGrid.pageStart + itemGrid.columns * itemGrid.rows < itemGrid.Count());
}

void SStateShop::UpdateTextPageButtons() {
  Show(descriptionPageUpButton, descriptionPanel.page > 0);
  // Pages count from zero, so with three pages the button disappears on page 2.
  Show(descriptionPageDownButton, descriptionPanel.page + 1 < descriptionPanel.PageCount());
}

void SStateShop::PreviousTextPage() {
  if (descriptionPanel.page > 0) --descriptionPanel.page;
  UpdateTextPageButtons();
}

void SStateShop::NextTextPage() {
  if (descriptionPanel.page + 1 < descriptionPanel.PageCount()) ++descriptionPanel.page;
  UpdateTextPageButtons();
}

void SStateShop::ShowModeControls() {
  Highlight(buyTab, buying);
  Highlight(sellTab, !buying);
  Show(buyButton, buying);
  Show(sellButton, !buying);
}

// The closing sound also accompanies refusals and the purse question. Nothing plays if click
// sounds are off or the manager or sound is absent.
void SStateShop::PlayClick(bool closing) {
  SSound* sound = closing ? game->resultClickSound.get() : game->clickSound.get();
  if (game->preferences.clickSoundIsEnabled && game->soundManager != nullptr && sound != nullptr)
    game->soundManager->PlaySound(sound, 8, false, false);
}
