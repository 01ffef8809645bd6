/*
 * Runs the enchanting dialog: it gathers enchantments for one item in a working list, prices them,
 * and hands the list to the item when the player confirms. Adding or modifying puts one entry into
 * current and opens an editor as modal child; CommitEntry takes the result back. Commands arrive
 * in OnCommand, where state decides whether they belong to the main window, an open editor or a
 * message box. FillList and UpdatePrice derive the rows, the price and the remaining capacity from
 * the working list, so both run again once an edit is finished.
 */
#include "Dialogs/SDialogEnchant.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/NumberText.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SNpcType.h"

namespace {

// Appended to gold figures as a character of its own; kPaidMessage carries the same code, written
// \t, after its amount.
constexpr char kEnchantGoldGlyph = 9;
// Serves twice in Confirm: the player's gold is held at or below it after paying, and amounts from
// this size on are written in whole billions.
constexpr uint32_t kEnchantGoldCap = 1000000000u;
constexpr uint32_t kEnchantCaption = 0xFFC8C8C8u;
constexpr uint32_t kEnchantWhite = 0xFFFFFFFFu;

bool HasType(const SEnchantmentList& list, uint8_t type) {
  return std::any_of(list.entries.begin(), list.entries.end(),
                     [type](const SEnchantment* effect) { return effect->type == type; });
}

}  // namespace

SDialogEnchant::SDialogEnchant() = default;

SDialogEnchant::~SDialogEnchant() = default;

// Starts a fresh session, dropping whatever an earlier one left in working and current. A null
// enchanter means that nothing is charged and the price lines stay hidden.
void SDialogEnchant::Open(SNpcType* newEnchanter, SItemEntry* newItem, int32_t limit) {
  wandScrollEditor.Attach(game);
  otherEditor.Attach(game);
  messageBox.Attach(game);
  state = 0;
  enchanter = newEnchanter;
  item = newItem;
  contextKind = item != nullptr && item->type != nullptr ? item->type->GetEnchantKind() : 0;
  working = std::make_unique<SEnchantmentList>();
  const int32_t typeCapacity = item != nullptr && item->type != nullptr ? item->type->enchantCapacity : 0;
  // The smaller bound wins: a limit of 40 on an item type with capacity 25 gives 25. Without an
  // item or type the second bound is 0.
  capacity = std::min(limit, typeCapacity);
  available = capacity;
  price = 0;
  current.reset();
  currentIndex = 0;
  newEntry = false;
  modalChild = nullptr;
  enchantmentList.selection = -1;
  // Layout comes first because it recreates the labels and list with no content; the next two
  // calls fill them.
  Layout();
  FillList();
  UpdatePrice();
}

void SDialogEnchant::Relayout() {
  // FillList clears the rows, so the selection has to be remembered before and set again
  // afterwards.
  const int32_t kept = enchantmentList.selection;
  Layout();
  FillList();
  if (kept >= 0 && !enchantmentList.rows.empty()) {
    enchantmentList.SetSelection(kept);
    const int32_t page = std::max(enchantmentList.visibleRows, 1);
    // Jumps to the page holding the selection rather than scrolling just far enough: with 8
    // visible rows, selection 10 gives top 8.
    if (enchantmentList.selection < enchantmentList.top ||
        enchantmentList.selection >= enchantmentList.top + page)
      enchantmentList.top = enchantmentList.selection / page * page;
    UpdateScrollButtons();
  }
  UpdatePrice();
  // An open editor or message box is placed by its own layout, so it has to be told separately.
  if (modalChild != nullptr) modalChild->Relayout();
}

// Recomputes cost, price and free capacity from the working list and rewrites the three figures.
// It copes with working being null, as it is after Confirm has given the list away.
void SDialogEnchant::UpdatePrice() {
  const SEnchantment::Cost cost =
      working != nullptr && game != nullptr ? working->SumCosts(*game, contextKind) : SEnchantment::Cost{};
  if (working != nullptr) working->value = cost.gold;
  // The price factor counts in tenths: a cost of 250 at factor 12 becomes 300. The product is
  // formed in 64 bits so that it cannot overflow before the division.
  price = enchanter != nullptr && game != nullptr
              ? int32_t(int64_t(cost.gold) * enchanter->GetPriceFactor(*game) / 10)
              : cost.gold;
  // May go below zero. Going over is tolerated while editing and refused only in Confirm.
  available = capacity - cost.points;
  std::string text;
  String::Format(text, "%d/%d", int(available), int(capacity));
  NumberText::UseNumberGlyphs(text);
  capacityLabel.SetTextString(text);
  String::Format(text, "%u%c", unsigned(price), kEnchantGoldGlyph);
  NumberText::UseNumberGlyphs(text);
  priceLabel.SetTextString(text);
  String::Format(text, "%u%c", unsigned(Context().Player().gold), kEnchantGoldGlyph);
  NumberText::UseNumberGlyphs(text);
  goldLabel.SetTextString(text);
}

// Adds one row per entry in the same order, so a row number is also an index into
// working->entries. ModifyEntry and RemoveEntry depend on that.
void SDialogEnchant::FillList() {
  enchantmentList.Clear();
  if (working != nullptr && game != nullptr) {
    for (int i = 0; i < working->entries.Size(); ++i) {
      const SEnchantment& effect = *working->entries[i];
      std::string text;
      effect.Describe(*game, contextKind, effect.strength, text);
      NumberText::UseNumberGlyphs(text);
      enchantmentList.AddValueItem(i, text.c_str());
    }
  }
  enchantmentList.Refresh(false);
  UpdateScrollButtons();
}

void SDialogEnchant::UpdateScrollButtons() {
  Show(upButton, enchantmentList.top > 0);
  // With 10 rows, 8 of them visible, the down arrow shows at top 0 (8 < 10) and disappears at top
  // 8 (16 < 10 fails).
  Show(downButton, enchantmentList.top + enchantmentList.visibleRows < int32_t(enchantmentList.rows.size()));
}

// Opens the message box over the dialog and returns at once; the answer comes later through
// OnCommand. It leaves state at 2, so a caller that wants another state must set it after this
// call.
void SDialogEnchant::ShowMessage(const char* text) {
  SPanels::ShowMessageBox(Context(), text, SMessageBox::kOk, &messageText, &messageBox);
  messageBox.modalChild = nullptr;
  messageBox.hoveredControl = nullptr;
  messageBox.parent = this;
  modalChild = &messageBox;
  hoveredControl = nullptr;
  state = 2;
}

void SDialogEnchant::AddEntry() {
  if (working == nullptr) return;
  // Wands and scrolls hold a single spell, so a second one is refused before any entry is created.
  if (!working->entries.Empty() && contextKind == SEnchantment::kWand) {
    ShowMessage(kOneWandSpellMessage);
    return;
  }
  if (!working->entries.Empty() && contextKind == SEnchantment::kScroll) {
    ShowMessage(kOneScrollSpellMessage);
    return;
  }
  current = std::make_unique<SEnchantment>();
  current->InitForItemKind(contextKind);
  currentIndex = 0;
  // Marks the entry as not yet in the list, which makes CommitEntry discard it on Cancel instead
  // of inserting it.
  newEntry = true;
  OpenEntryEditor();
}

void SDialogEnchant::ModifyEntry() {
  if (working == nullptr || !enchantmentList.HasValidSelection()) return;
  const int32_t row = enchantmentList.selection;
  if (row >= working->entries.Size()) return;
  // The entry is taken out of the list, not copied, so CommitEntry must put it back at
  // currentIndex whether the player accepts or cancels.
  current = working->entries.RemoveAt(row);
  currentIndex = row;
  // The editor sees the capacity without the entry; the list still shows it.
  UpdatePrice();
  newEntry = false;
  OpenEntryEditor();
}

// Chooses the editor by item kind and passes it current and the points still free. The editor
// changes a copy of its own, so current stays as it was until CommitEntry.
void SDialogEnchant::OpenEntryEditor() {
  SWindow* editor = nullptr;
  switch (contextKind) {
    case SEnchantment::kArmour:
    case SEnchantment::kWeapon:
    case SEnchantment::kAccessory:
    case SEnchantment::kStaff:
    case SEnchantment::kThrown:
    case SEnchantment::kBow:
      otherEditor.Open(current.get(), available, enchanter, contextKind);
      editor = &otherEditor;
      break;
    case SEnchantment::kWand:
    case SEnchantment::kScroll:
      wandScrollEditor.Open(current.get(), available, enchanter, contextKind == SEnchantment::kScroll);
      editor = &wandScrollEditor;
      break;
    default:
      break;
  }
  if (editor == nullptr) {
    // No editor for this kind of item: nothing can be added, and a modified entry goes back as it was.
    CommitEntry(kCommandCancel);
    return;
  }
  state = 1;
  editor->parent = this;
  modalChild = editor;
  hoveredControl = nullptr;
}

// Ends an edit. OK copies the editor's version over current; a modified entry then returns to its
// old place in either case, while a new one is appended only on OK.
void SDialogEnchant::CommitEntry(int32_t command) {
  // Read before modalChild is cleared, as it tells which editor's working copy holds the result.
  // It matches neither when no editor was opened.
  SWindow* editor = modalChild;
  modalChild = nullptr;
  hoveredControl = nullptr;
  state = 0;
  if (current != nullptr && working != nullptr) {
    if (command == kCommandOk) {
      const SEnchantment* edited = editor == &otherEditor        ? otherEditor.working.get()
                                   : editor == &wandScrollEditor ? wandScrollEditor.working.get()
                                                                 : nullptr;
      if (edited != nullptr) current->CopyFrom(*edited);
    }
    if (!newEntry)
      working->entries.InsertAt(std::move(current), std::min(currentIndex, working->entries.Size()));
    else if (command == kCommandOk)
      working->entries.Add(std::move(current));
  }
  current.reset();
  currentIndex = 0;
  newEntry = false;
  FillList();
  UpdatePrice();
}

// Deletes the selected entry; the rows are then rebuilt, because the indices of the entries behind
// it have moved down by one.
void SDialogEnchant::RemoveEntry() {
  if (working == nullptr || !enchantmentList.HasValidSelection()) return;
  const int32_t row = enchantmentList.selection;
  if (row >= working->entries.Size()) return;
  (void)working->entries.RemoveAt(row);
  FillList();
  UpdatePrice();
}

// Checks gold, capacity and conflicting effects in that order and reports the first failure. If
// all pass, the item receives the list and the player pays.
bool SDialogEnchant::Confirm() {
  if (working == nullptr || working->entries.Empty()) return false;
  SPlayer& player = Context().Player();
  if (enchanter != nullptr && int64_t(player.gold) < int64_t(price)) {
    ShowMessage(kNoGoldMessage);
    return true;
  }
  if (available < 0) {
    ShowMessage(kOverCapacityMessage);
    return true;
  }
  // Types 5 and 8 exclude each other on one item, wherever they stand in the list.
  if (HasType(*working, 5) && HasType(*working, 8)) {
    ShowMessage(kExclusiveMessage);
    return true;
  }
  // Must be read before the move below, which leaves working null.
  const int32_t charges = working->entries[0]->strength;
  item->effects = std::move(working);
  // For a wand the strength of its one spell also becomes the item's value, clamped to 0..65535 to
  // fit the 16-bit field.
  if (contextKind == SEnchantment::kWand) item->value = uint16_t(std::clamp<int32_t>(charges, 0, 0xFFFF));
  const uint32_t paid = uint32_t(std::max(price, 0));
  std::string amount;
  if (paid < kEnchantGoldCap) {
    NumberText::FormatAbbreviated(paid, amount);
  } else {
    char buffer[32];
    // Whole billions, rounded down: 1,900,000,000 becomes "1B". As price is a 32-bit signed
    // number, nothing above "2B" can occur.
    std::snprintf(buffer, sizeof buffer, "%luB", static_cast<unsigned long>(paid / kEnchantGoldCap));
    amount = buffer;
  }
  if (enchanter != nullptr) {
    std::string text;
    String::Format(text, kPaidMessage, amount.c_str());
    // The subtraction stops at 0 instead of wrapping round, and the remainder is capped at
    // kEnchantGoldCap.
    player.gold = std::min(paid > player.gold ? 0u : player.gold - paid, kEnchantGoldCap);
    ShowMessage(text.c_str());
  } else {
    ShowMessage(kDoneMessage);
  }
  // Overrides the 2 set by ShowMessage, so that dismissing this message closes the dialog with OK
  // rather than returning to the list.
  state = 3;
  return true;
}

// State is looked at first: while an editor or message is open, no command reaches the main
// window's own switch.
int32_t SDialogEnchant::OnCommand(int32_t command) {
  switch (state) {
    case 1:
      if (command == kCommandOk || command == kCommandCancel) CommitEntry(command);
      return 0;
    // Whatever command the refusal box sends, it only dismisses the box; the working list is kept
    // for further changes.
    case 2:
      modalChild = nullptr;
      hoveredControl = nullptr;
      state = 0;
      return 0;
    case 3:
      modalChild = nullptr;
      hoveredControl = nullptr;
      state = 0;
      return parent != nullptr ? parent->OnCommand(kCommandOk) : 0;
    default:
      break;
  }
  switch (command) {
    case kCommandOk:
      DialogParts::PlayConfirmClick(*this);
      if (!Confirm()) {
        // Nothing chosen: as Cancel, so that the item choice stays open and a spell gives its mana back.
        working.reset();
        return parent != nullptr ? parent->OnCommand(kCommandCancel) : 0;
      }
      return 0;
    case kCommandCancel:
      working.reset();
      return DialogParts::Close(*this, kCommandCancel);
    case kCommandPageUp:
    case kCommandPageDown:
      DialogParts::PlaySelectionClick(*this);
      if (command == kCommandPageUp)
        enchantmentList.PageUp();
      else
        enchantmentList.PageDown();
      UpdateScrollButtons();
      return 0;
    case kCommandAdd:
      DialogParts::PlaySelectionClick(*this);
      AddEntry();
      return 0;
    case kCommandModify:
      DialogParts::PlaySelectionClick(*this);
      ModifyEntry();
      return 0;
    case kCommandRemove:
      DialogParts::PlaySelectionClick(*this);
      RemoveEntry();
      return 0;
    // The list's own kCommandList ends here too: the selection is read from the list when Modify
    // or Remove is pressed.
    default:
      return 0;
  }
}

// ---- Layout

void SDialogEnchant::Layout() {
  ClearChildren();
  backgroundImage = Picture("controls/general/background"_picture);
  backgroundPicture = nullptr;
  drawBackground = 1;
  const int32_t code = ScreenLayoutCode({"Dialogs/SDialogEnchant", 70});
  const Daxo::Image* corner = Context().Pictures().stoneBorder.pieces[0];
  const int32_t cw = corner != nullptr ? corner->width : 0;
  switch (code) {
    case 21:
    case 24:
    case 26:
      LayoutAt(1060, 1100, 20 + cw);
      break;
    case 27:
    case 29:
      // These two shapes take the full logical width, the next two the full logical height; the
      // remaining sizes are fixed.
      LayoutAt(Context().LogicalWidth(), 1125, 10 + cw);
      break;
    case 28:
    case 30:
      LayoutAt(1125, Context().LogicalHeight(), 20 + cw);
      break;
    default:
      LayoutAt(1250, 920, 20 + cw);
      break;
  }
  // Runs after LayoutAt, which adds all four labels regardless of whether there is an enchanter to
  // pay.
  const bool priced = enchanter != nullptr;
  for (SLabelCtrl* label : {&priceCaption, &priceLabel, &goldCaption, &goldLabel}) Show(*label, priced);
  itemName.SetText(item != nullptr && item->type != nullptr ? item->type->displayName : "");
}

void SDialogEnchant::LayoutAt(int32_t dialogWidth, int32_t dialogHeight, int32_t margin) {
  const SControlPictures& pictures = Context().Pictures();
  width = dialogWidth;
  height = dialogHeight;
  centreOnScreen = 1;
  x = (Context().LogicalWidth() - width) / 2;
  y = (Context().LogicalHeight() - height) / 2;
  const int32_t T = font->GetTextHeight();
  const int32_t L = font->GetLineHeight();
  // The width of one space, found as the difference between the two strings; it separates captions
  // from their figures.
  const int32_t S = font->GetTextWidth("a a") - font->GetTextWidth("aa");
  const Daxo::Image* corner = pictures.stoneBorder.pieces[0];
  const int32_t ch = corner != nullptr ? corner->height : 0;
  const int32_t l = x + margin;
  const int32_t t = y + 15 + ch;
  // Narrow screens: the item lines under the title and the buttons under the list.
  const bool narrow = width < 1200;
  const int32_t captionX = narrow ? l : x + 310;
  const int32_t captionY = narrow ? t + T + 10 : t;
  const int32_t rows = narrow ? 6 : 8;
  // The 16 is 8 pixels of padding above and below the rows, matching the offset of 8 and the
  // reduction by 16 when the list is placed.
  const int32_t fh = rows * L + 16;
  const int32_t ty = narrow ? captionY + 2 * T + 40 + T + 10 : t + T + 100 + T + 10;
  // The 62 keeps room beside the list for the arrows: a gap of 5, a 52 wide button and 5 to spare.
  const int32_t listW = narrow ? width - 2 * margin - 62 : 955;

  auto frame = [&](SFrameCtrl& f, int32_t fx, int32_t fy, int32_t fw, int32_t fhh, bool filled) {
    f.AddToWindowAt(this, fx, fy, fw, fhh, 0);
    f.borderSet = filled ? &pictures.stone2Border : &pictures.stoneBorder;
    f.edgeMask = SPanels::kAllEdges;
    f.fill = filled ? 1 : 0;
    f.fillColour = DialogParts::kListFill;
  };
  auto label = [&](SLabelCtrl& lab, int32_t lx, int32_t ly, int32_t lw, uint32_t top, const char* text) {
    lab.AddToWindowAt(this, lx, ly, lw, T, 0);
    lab.align = SLabelCtrl::kAlignLeft;
    lab.topColour = top;
    lab.bottomColour = DialogParts::kShade;
    lab.SetText(text);
  };
  auto stoneButton = [&](SButtonCtrl& button, int32_t bx, int32_t by, const char* caption, int32_t command) {
    button.AddToWindowAt(this, bx, by, 232, 52, 0);
    button.SetupWithPicturePair(Picture("controls/general/stonebutton"_picture),
                                Picture("controls/general/stonebuttonp"_picture), caption, command, 0);
    // Cleared after the setup call, so these three buttons answer to no key.
    button.hotkeys.clear();
    button.normalTopColour = kEnchantCaption;
    button.normalBottomColour = DialogParts::kShade;
    button.pressedTopColour = kEnchantWhite;
    button.pressedBottomColour = DialogParts::kShade;
  };

  frame(dialogFrame, x, y, width, height, false);
  label(titleLabel, l, t, font->GetTextWidth("Enchanter"), kEnchantWhite, "Enchanter");
  label(itemCaption, captionX, captionY, font->GetTextWidth("Objet :") + S, kEnchantCaption, "Objet :");
  const int32_t nameX = itemCaption.x + itemCaption.width;
  label(itemName, nameX, captionY, std::min(700, x + width - margin - nameX), kEnchantWhite, nullptr);
  const char* capacityText = "Enchantement disponible :";
  label(capacityCaption, captionX, captionY + T + 10, font->GetTextWidth(capacityText) + S, kEnchantCaption,
        capacityText);
  const int32_t valueX = capacityCaption.x + capacityCaption.width;
  label(capacityLabel, valueX, capacityCaption.y, std::min(300, x + width - margin - valueX), kEnchantCaption,
        nullptr);
  label(listCaption, l, ty - T - 10, font->GetTextWidth("Enchantements :"), kEnchantCaption,
        "Enchantements :");

  frame(listFrame, l, ty, listW, fh, true);
  enchantmentList.AddToWindowAt(this, l + 8, ty + 8, listW - 16, fh - 16, kCommandList);
  enchantmentList.Setup(kEnchantCaption, 0xFF000000u, nullptr);
  enchantmentList.drawBackground = 0;
  enchantmentList.drawFrame = 0;
  upButton.AddToWindowAt(this, l + listW + 5, ty, 52, 52, 0);
  upButton.SetupIconPair(Picture("controls/inventory/moreup"_picture),
                         Picture("controls/inventory/moreupp"_picture), kCommandPageUp, 0);
  downButton.AddToWindowAt(this, l + listW + 5, ty + 62, 52, 52, 0);
  downButton.SetupIconPair(Picture("controls/inventory/moredown"_picture),
                           Picture("controls/inventory/moredownp"_picture), kCommandPageDown, 0);
  if (narrow) {
    const int32_t bx = l + listW - 232;
    // Each button is 52 high with a gap of 10, hence the offsets 10, 72 and 134. The wide layout
    // stacks the same step of 62 upwards from the list's bottom edge.
    stoneButton(addButton, bx, ty + fh + 10, "Ajouter", kCommandAdd);
    stoneButton(modifyButton, bx, ty + fh + 72, "Modifier", kCommandModify);
    stoneButton(removeButton, bx, ty + fh + 134, "Enlever", kCommandRemove);
  } else {
    stoneButton(removeButton, l + 965, ty + fh - 52, "Enlever", kCommandRemove);
    stoneButton(modifyButton, l + 965, ty + fh - 114, "Modifier", kCommandModify);
    stoneButton(addButton, l + 965, ty + fh - 176, "Ajouter", kCommandAdd);
  }
  // Both captions take the width of the longer text's caption line, "Votre or :", so that price
  // and gold start in the same column.
  const int32_t goldW = font->GetTextWidth("Votre or :");
  label(priceCaption, l + 8, ty + fh + 2, goldW, kEnchantCaption, "Prix :");
  label(priceLabel, l + 8 + goldW + S, ty + fh + 2, narrow ? 200 : 400, kEnchantCaption, nullptr);
  label(goldCaption, l + 8, ty + fh + T + 12, goldW, kEnchantCaption, "Votre or :");
  label(goldLabel, l + 8 + goldW + S, ty + fh + T + 12, narrow ? 200 : 400, kEnchantCaption, nullptr);

  const int32_t buttonsY = y + height - ch - 96;
  // The pair is centred as one block of 207: two buttons of 96 and a gap of 15, which also gives
  // the 111 between their left edges.
  okButton.AddToWindowAt(this, x + (width - 207) / 2, buttonsY, 96, 76, 0);
  okButton.SetupIconPair(Picture("controls/inventory/ok"_picture), Picture("controls/inventory/okp"_picture),
                         kCommandOk, 7);
  cancelButton.AddToWindowAt(this, okButton.x + 111, buttonsY, 96, 76, 0);
  cancelButton.SetupIconPair(Picture("controls/inventory/exit"_picture),
                             Picture("controls/inventory/exitp"_picture), kCommandCancel, 10);
}
