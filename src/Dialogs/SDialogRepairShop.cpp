/*
 * Sells repairs: it lists the player's damaged weapons and armour with a price and restores the
 * chosen one to full condition for gold. Open lays out the controls, stores the price factor,
 * collects the items and fills the list; GetPrice serves both the rows and the payment, so the two
 * agree. Row i stands for entries[i], so FillList has to run after every change to the entries.
 * The entries are owned here, while the items they point to remain in the player's inventory and
 * are changed in place.
 */
#include "Dialogs/SDialogRepairShop.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/NumberText.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SSounds.h"

namespace {

constexpr char kRepairShopGoldGlyph = 9;
// Limits both the base price and the gold left after paying. It is below the largest int32_t, so
// the conversion in GetPrice stays positive.
constexpr uint32_t kRepairShopGoldCap = 1000000000u;
constexpr uint8_t kRepairShopNotRepairable = 0x10;
constexpr int32_t kRepairShopListRows = 8;
constexpr const char* kRepairShopTitle = "R$paration";
constexpr const char* kPrompt = "Choisissez l'objet # r$parer :";

// The flag rules a type out first. Of the weapons, subclasses 8, 11 and 13 are refused; of the
// rest, only the two armour classes pass.
bool Repairable(const SItemType& type) {
  if ((type.flags & kRepairShopNotRepairable) != 0) return false;
  if (type.itemClass == SItemType::kClassWeapon)
    return type.subclass != 8 && type.subclass != 11 && type.subclass != 13;
  return type.itemClass == SItemType::kClassHeavyArmour || type.itemClass == SItemType::kClassLightArmour;
}

}  // namespace

SDialogRepairShop::SDialogRepairShop() = default;

SDialogRepairShop::~SDialogRepairShop() {
  DeleteEntries();
}

void SDialogRepairShop::DeleteEntries() {
  // Destroys the entries through their unique pointers; the inventory items are held by plain
  // pointers and stay.
  entries.clear();
}

int32_t SDialogRepairShop::Update() {
  // The children's commands reach OnCommand; what it answers goes no further.
  SWindow::Update();
  return 0;
}

// The factor is the price in hundredths of a gold piece for one missing point of condition, before
// the trade adjustment.
void SDialogRepairShop::Open(int32_t factor) {
  isOpen = 1;
  ClearChildren();
  const int32_t code = ScreenLayoutCode({"Dialogs/SDialogRepairShop", 73});
  if (code == 27 || code == 29)
    LayoutAt(Context().LogicalWidth(), 820);
  else
    Layout19();
  // Has to be set before FillList, which prices the rows with it.
  priceFactor = factor;
  CollectItems();
  // -1 asks for no particular row to be selected.
  FillList(-1);
  ShowGold();
}

// The row is read before Open rebuilds the list. Open fills it without a kept row, so it is filled
// a second time to select that row again.
void SDialogRepairShop::Relayout() {
  const int32_t kept = itemList.selection;
  Open(priceFactor);
  FillList(kept);
}

void SDialogRepairShop::CollectItems() {
  DeleteEntries();
  SItemList& inventory = Context().Player().inventory;
  for (int i = 0; i < inventory.Count(); ++i) {
    SItemEntry* item = inventory.GetEntry(i);
    const SItemType* type = item->type;
    // Undamaged items are left out, so a listed item lacks at least one point of condition.
    if (type == nullptr || !Repairable(*type) || item->value >= type->maxCondition) continue;
    AddEntry(type, item);
  }
}

void SDialogRepairShop::AddEntry(const SItemType* type, SItemEntry* item) {
  auto entry = std::make_unique<Entry>();
  entry->type = type;
  entry->item = item;
  entries.push_back(std::move(entry));
}

// An item at 150 of 200 with factor 30 lacks 50 points: 50 * 30 / 100 = 15. The player's trade
// price is then worked out from that base.
int32_t SDialogRepairShop::GetPrice(const SItemEntry& item) const {
  // The comparison keeps an item at or above its maximum from giving a negative difference, which
  // would turn into a huge unsigned number.
  const uint32_t missing =
      item.value < item.type->maxCondition ? uint32_t(item.type->maxCondition - item.value) : 0;
  uint32_t base = uint32_t(uint64_t(missing) * uint32_t(std::max(priceFactor, 0)) / 100);
  // Small damage would round down to nothing: 3 points at factor 30 give 90 / 100 = 0, so the base
  // is raised to 1. A zero or negative factor ends up here too.
  if (base == 0) base = 1;
  return Context().Player().GetTradePrice(int32_t(std::min(base, kRepairShopGoldCap)), true);
}

// Rebuilds all rows with fresh prices. A keepRow past the end selects the last row instead: after
// the last of five entries is removed, row 4 becomes row 3.
void SDialogRepairShop::FillList(int32_t keepRow) {
  itemList.Clear();
  char key[16];
  char detail[32];
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = *entries[i];
    std::snprintf(key, sizeof key, "%u", unsigned(i));
    std::snprintf(detail, sizeof detail, "%u%c", unsigned(GetPrice(*entry.item)), kRepairShopGoldGlyph);
    // A type without a display name gets an empty text in its row, so the row numbers still match
    // the entries.
    itemList.AddDetailItem(key, entry.type->displayName != nullptr ? entry.type->displayName : "", detail);
  }
  itemList.Refresh(false);
  if (keepRow != -1 && !itemList.rows.empty())
    itemList.SetSelection(std::min(keepRow, int32_t(itemList.rows.size()) - 1));
  UpdatePageButtons();
}

// Has to be called after each change of the player's gold, as the label holds a finished text. The
// number glyphs are put in last, once the whole line is formatted.
void SDialogRepairShop::ShowGold() {
  char text[64];
  std::snprintf(text, sizeof text, "Votre or %u%c", unsigned(Context().Player().gold), kRepairShopGoldGlyph);
  std::string shown = text;
  NumberText::UseNumberGlyphs(shown);
  goldLabel.SetTextString(shown);
}

void SDialogRepairShop::Repair() {
  // Having nothing selected is normal and ignored, while a selected row without an entry means the
  // list and the entries disagree, which is fatal.
  if (!itemList.HasValidSelection()) return;
  if (size_t(itemList.selection) >= entries.size()) Daxo::FatalError("Dialogs/SDialogRepairShop", 255);
  Entry& entry = *entries[itemList.selection];
  SPlayer& player = Context().Player();
  // Taken before the condition is restored, because the price is worked out from the missing
  // points.
  const uint32_t price = uint32_t(GetPrice(*entry.item));
  // With too little gold nothing changes and no sound is played; this check also keeps the
  // subtraction below from wrapping.
  if (player.gold < price) return;
  Context().Sounds().Play("bsnd_repairok", 10, false);
  entry.item->value = entry.type->maxCondition;
  player.gold = std::min(player.gold - price, kRepairShopGoldCap);
  // Destroys the object that entry refers to, so entry must not be used after this call.
  RemoveSelectedEntry();
  ShowGold();
}

void SDialogRepairShop::RemoveSelectedEntry() {
  const int32_t row = itemList.selection;
  if (row < 0 || size_t(row) >= entries.size()) return;
  entries.erase(entries.begin() + row);
  // Keeping the row number moves the selection to the item that followed the removed one.
  FillList(row);
}

// The top row changes with paging, selecting and refilling, so OnCommand and FillList call this
// after each of them.
void SDialogRepairShop::UpdatePageButtons() {
  Show(pageUpButton, itemList.top > 0);
  Show(pageDownButton, itemList.top + itemList.visibleRows < int32_t(itemList.rows.size()));
}

int32_t SDialogRepairShop::OnCommand(int32_t command) {
  switch (command) {
    case kCommandSelect:
      DialogParts::PlaySelectionClick(*this);
      UpdatePageButtons();
      return 0;
    case kCommandRepair:
      Repair();
      return 0;
    case kCommandClose:
      return DialogParts::Close(*this, kCommandClose);
    case kCommandPageUp:
    case kCommandPageDown:
      DialogParts::PlaySelectionClick(*this);
      if (command == kCommandPageUp)
        itemList.PageUp();
      else
        itemList.PageDown();
      UpdatePageButtons();
      return 0;
    default:
      return 0;
  }
}

// ---- Layout

void SDialogRepairShop::Layout19() {
  // Used for every layout code except 27 and 29, which get the full logical width instead.
  LayoutAt(1000, 750);
}

// Controls are placed from the top down, with later positions taken from earlier controls, so the
// order of the blocks matters. The repair and close buttons hang from the bottom edge instead.
void SDialogRepairShop::LayoutAt(int32_t dialogWidth, int32_t dialogHeight) {
  const SControlPictures& pictures = Context().Pictures();
  width = dialogWidth;
  height = dialogHeight;
  centreOnScreen = 1;
  x = (Context().LogicalWidth() - width) / 2;
  y = (Context().LogicalHeight() - height) / 2;
  backgroundImage = Picture("controls/general/background"_picture);
  backgroundPicture = nullptr;
  drawBackground = 1;
  const int32_t T = font->GetTextHeight();
  const int32_t L = font->GetLineHeight();
  const Daxo::Image* corner = pictures.stoneBorder.pieces[0];
  // Without a corner picture the contents start at the dialog's edge plus the fixed gaps.
  const int32_t C = corner != nullptr ? corner->width : 0;
  const int32_t D = corner != nullptr ? corner->height : 0;

  dialogFrame.AddToWindowAt(this, x, y, width, height, 0);
  dialogFrame.borderSet = &pictures.stoneBorder;
  dialogFrame.edgeMask = SPanels::kAllEdges;
  dialogFrame.fill = 0;

  titleLabel.AddToWindowAt(this, x + C + 20, y + D + 15, font->GetTextWidth(kRepairShopTitle), T, 0);
  titleLabel.align = SLabelCtrl::kAlignLeft;
  titleLabel.topColour = 0xFFFFFFFFu;
  titleLabel.bottomColour = 0xFF000000u;
  titleLabel.SetText(kRepairShopTitle);
  promptLabel.AddToWindowAt(this, titleLabel.x, titleLabel.y + 80, font->GetTextWidth(kPrompt), T, 0);
  promptLabel.align = SLabelCtrl::kAlignLeft;
  promptLabel.topColour = 0xFFFFFFFFu;
  promptLabel.bottomColour = DialogParts::kShade;
  promptLabel.SetText(kPrompt);

  const int32_t margin = titleLabel.x - x;
  // Leaves the title's left margin free on the right as well, plus 62 pixels for a 10-pixel gap
  // and the page buttons.
  listFrame.AddToWindowAt(this, titleLabel.x, promptLabel.y + T + 10, width - 2 * margin - 62,
                          kRepairShopListRows * L + 16, 0);
  listFrame.borderSet = &pictures.stone2Border;
  listFrame.edgeMask = SPanels::kAllEdges;
  listFrame.fill = 1;
  listFrame.fillColour = DialogParts::kListFill;

  itemList.AddToWindowAt(this, listFrame.x + 8, listFrame.y + 8, listFrame.width - 16, listFrame.height - 16,
                         kCommandSelect);
  itemList.Setup(0xFFC8C8C8u, 0xFF000000u, nullptr);
  itemList.drawBackground = 0;
  itemList.drawFrame = 0;
  itemList.sideColumn = 1;  // the price, in its own column
  itemList.sideColumnWidth = 200;

  pageUpButton.AddToWindowAt(this, listFrame.x + listFrame.width + 10, listFrame.y, 52, 52, 0);
  pageUpButton.SetupIconPair(Picture("controls/inventory/moreup"_picture),
                             Picture("controls/inventory/moreupp"_picture), kCommandPageUp, 0);
  pageDownButton.AddToWindowAt(this, pageUpButton.x, pageUpButton.y + 62, 52, 52, 0);
  pageDownButton.SetupIconPair(Picture("controls/inventory/moredown"_picture),
                               Picture("controls/inventory/moredownp"_picture), kCommandPageDown, 0);

  // Only placed and coloured here; the text comes from ShowGold, which Open calls after the
  // layout.
  goldLabel.AddToWindowAt(this, listFrame.x, listFrame.y + listFrame.height + 40, 600, T, 0);
  goldLabel.align = SLabelCtrl::kAlignLeft;
  goldLabel.topColour = 0xFFC8C8C8u;
  goldLabel.bottomColour = 0xFF000000u;

  // The two 96-pixel buttons and the 15 pixels between them make 207, which centres them as a
  // pair.
  repairButton.AddToWindowAt(this, x + (width - 207) / 2, y + height - D - 96, 96, 76, 0);
  repairButton.SetupIconPair(Picture("controls/inventory/repair"_picture),
                             Picture("controls/inventory/repairp"_picture), kCommandRepair, 7);
  closeButton.AddToWindowAt(this, repairButton.x + 111, repairButton.y, 96, 76, 0);
  closeButton.SetupIconPair(Picture("controls/inventory/exit"_picture),
                            Picture("controls/inventory/exitp"_picture), kCommandClose, 10);
}
