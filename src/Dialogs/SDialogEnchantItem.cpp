/*
 * Lets the player pick an inventory item to enchant or recharge, by their own spell or through an
 * enchanter, and passes it to the window that does the work. Open and Relayout run Layout,
 * FillList and ShowSelectedItem in that order; rows carry inventory indexes, which EntryOfRow
 * turns back into entries. ChooseItem opens an editor, the recharge window or a message as the
 * modal child and records the kind in state. OnCommand looks at state first, so a child's answer
 * is not taken for a command of this dialog.
 */
#include "Dialogs/SDialogEnchantItem.h"

#include <algorithm>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SNpcType.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"

namespace {

// IsListed leaves out an item whose type has this flag, whether enchanting or recharging.
constexpr uint8_t kNotEnchantable = 0x10;
constexpr int32_t kEnchantItemListRows = 8;

// A missing list and an empty one both give null, so callers need a single test.
const SEnchantment* FirstOf(const SEnchantmentList* list) {
  return list != nullptr && !list->entries.Empty() ? list->entries[0] : nullptr;
}

// Effects may come from the entry's own list or from its type's. The type is dereferenced, so it
// must not be null; IsListed checks that before calling.
bool HasEffects(const SItemEntry& item) {
  return FirstOf(item.effects.get()) != nullptr || FirstOf(item.type->effects.get()) != nullptr;
}

bool IsWandOrStaff(const SItemType& type) {
  return type.itemClass == SItemType::kClassMagicItem &&
         (type.subclass == SItemType::kMagicWand || type.subclass == SItemType::kMagicEmptyWand);
}

// The full charge count: the first effect's strength, the entry's own list first.
uint32_t FullCharges(const SItemEntry& item) {
  const SEnchantment* first = FirstOf(item.effects.get());
  if (first == nullptr) first = FirstOf(item.type->effects.get());
  return first != nullptr ? uint32_t(std::max<int32_t>(first->strength, 0)) : 0;
}

// The first effect of either list can make this true: with 15 charges left, a strength of 20 in
// one of them is enough. An item without effects is never below full.
bool BelowFull(const SItemEntry& item) {
  const SEnchantment* own = FirstOf(item.effects.get());
  const SEnchantment* typed = FirstOf(item.type->effects.get());
  return (own != nullptr && item.value < own->strength) || (typed != nullptr && item.value < typed->strength);
}

}  // namespace

SDialogEnchantItem::SDialogEnchantItem() = default;

SDialogEnchantItem::~SDialogEnchantItem() = default;

// Decides which items get a row. With rechargeSpell only wands short of charges pass; otherwise
// items still without effects pass if their type has capacity, and an enchanter's list has both
// kinds.
bool SDialogEnchantItem::IsListed(const SItemEntry& item, bool withEnchanter, bool rechargeSpell) {
  const SItemType* type = item.type;
  if (type == nullptr || (type->flags & kNotEnchantable) != 0) return false;
  // The range test relies on the item classes from weapon to accessory having consecutive values.
  if (!(type->itemClass >= SItemType::kClassWeapon && type->itemClass <= SItemType::kClassAccessory) &&
      type->itemClass != SItemType::kClassMagicItem)
    return false;
  if (!rechargeSpell) {
    if (!HasEffects(item) && type->enchantCapacity != 0) return true;
    // The player's own enchant spell stops here, while an enchanter goes on to the charge test
    // because he recharges too.
    if (!withEnchanter) return false;
  }
  // A wand with 3 of 10 charges passes; one with 10 of 10 does not.
  return HasEffects(item) && IsWandOrStaff(*type) && BelowFull(item);
}

// The enchanter, power and recharge flag are stored before Layout, which derives the title, the
// prompt and the limit from them. The selection is reset so that FillList has no row of an earlier
// opening to restore.
void SDialogEnchantItem::Open(SNpcType* newEnchanter, int32_t newPower, bool recharge) {
  messageBox.Attach(game);
  editor.Attach(game);
  rechargeDialog.Attach(game);
  enchanter = newEnchanter;
  power = newPower;
  rechargeFlag = recharge;
  currentItem = nullptr;
  state = 0;
  modalChild = nullptr;
  itemList.selection = -1;
  Layout();
  FillList();
  ShowSelectedItem();
}

// An open child is laid out again after this window. The state is left alone, so the child's
// answer still reaches the right branch of OnCommand.
void SDialogEnchantItem::Relayout() {
  Layout();
  FillList();
  ShowSelectedItem();
  if (modalChild != nullptr) modalChild->Relayout();
}

// The row must exist, so callers test HasValidSelection first. The row's value is an inventory
// index from the last FillList; one that no longer fits the inventory is a fatal error, so the
// list has to be refilled after the inventory changes.
SItemEntry* SDialogEnchantItem::EntryOfRow(int32_t row) const {
  const int32_t index = itemList.rows[size_t(row)].value;
  const SItemList& inventory = Context().Player().inventory;
  if (index < 0 || index >= inventory.Count()) Daxo::FatalError("Game/SItemList", 150);
  return inventory.entries[index];
}

// Keeps the selected row number, not the item. When an item leaves the list, for example because
// it now has effects, the same number can stand for the item after it.
void SDialogEnchantItem::FillList() {
  const int32_t kept = itemList.selection;
  itemList.Clear();
  const SItemList& inventory = Context().Player().inventory;
  for (int i = 0; i < inventory.Count(); ++i) {
    const SItemEntry& item = *inventory.entries[i];
    if (!IsListed(item, enchanter != nullptr, rechargeFlag)) continue;
    std::string name;
    if (HasEffects(item))
      item.type->GetDisplayName(&item, name, false);
    else
      name = item.type->displayName != nullptr ? item.type->displayName : "";
    // Stores the inventory index because skipped items make rows and indexes differ: if only
    // entries 0 and 2 are listed, row 1 holds 2.
    itemList.AddValueItem(i, name.c_str());
  }
  itemList.Refresh(false);
  if (kept >= 0 && !itemList.rows.empty()) itemList.SetSelection(kept);
  UpdateScrollButtons();
}

void SDialogEnchantItem::UpdateScrollButtons() {
  Show(pageUpButton, itemList.top > 0);
  Show(pageDownButton, itemList.top + itemList.visibleRows < int32_t(itemList.rows.size()));
}

// Also sets currentItem to the selected entry. Without a valid selection the description is
// emptied.
void SDialogEnchantItem::ShowSelectedItem() {
  UpdateScrollButtons();
  if (!itemList.HasValidSelection()) {
    descriptionPanel.SetText("", "", false, false);
    return;
  }
  currentItem = EntryOfRow(itemList.selection);
  std::string text;
  // A wand with effects shows its charges, such as 3/10, and only while it is below full; a full
  // one leaves the text empty. Other items show the capacity of their type.
  if (IsWandOrStaff(*currentItem->type) && HasEffects(*currentItem)) {
    if (BelowFull(*currentItem))
      String::Format(text, "}(%u/%u}charges)", unsigned(currentItem->value),
                     unsigned(FullCharges(*currentItem)));
  } else {
    String::Format(text, "Capacit$ : %u\r\r", unsigned(currentItem->type->enchantCapacity));
  }
  descriptionPanel.SetText("", text.c_str(), false, false);
}

// Makes the message box the modal child with this dialog as its parent, so its answer comes back
// to OnCommand. State 2 just closes the box; a caller that wants more must set another state
// afterwards.
void SDialogEnchantItem::ShowMessage(const char* text) {
  SPanels::ShowMessageBox(Context(), text, SMessageBox::kOk, &messageText, &messageBox);
  messageBox.modalChild = nullptr;
  messageBox.hoveredControl = nullptr;
  messageBox.parent = this;
  modalChild = &messageBox;
  hoveredControl = nullptr;
  state = 2;
}

// Needs a valid selection. Items outside the magic class go straight to the editor, wands with
// effects are recharged, and other magic items go to the editor if there is a spell to put in.
void SDialogEnchantItem::ChooseItem() {
  SItemEntry* item = EntryOfRow(itemList.selection);
  const SItemType& type = *item->type;
  SWindow* opened = nullptr;
  if (type.itemClass != SItemType::kClassMagicItem) {
    editor.Open(enchanter, item, limit);
    opened = &editor;
  } else if (IsWandOrStaff(type) && HasEffects(*item)) {
    // Without an enchanter the recharge spell acts at once, with no further window. It needs the
    // wand's first effect, own list before type list, to name a known spell that is not itself a
    // recharge spell.
    if (enchanter == nullptr) {
      const SEnchantment* first = FirstOf(item->effects.get());
      if (first == nullptr) first = FirstOf(type.effects.get());
      const SSpell* spell = first != nullptr && first->name != nullptr && game != nullptr
                                ? SGameContext::Spells(*game).Find(first->name)
                                : nullptr;
      const bool recharges = spell != nullptr && !spell->IsRecharge();
      if (recharges) type.ResetCharges(*item);
      ShowMessage(recharges ? kRechargedMessage : kCannotRechargeMessage);
      // Replaces the 2 set by ShowMessage, so that closing this message ends the whole dialog.
      state = 3;
      return;
    }
    rechargeDialog.Open(enchanter, item);
    opened = &rechargeDialog;
  } else {
    const SPlayer& player = Context().Player();
    // True when the list of each school is empty. An item without effects would then have no spell
    // to offer, so a message is shown and the player returns to the list.
    const bool knowsNone =
        std::all_of(std::begin(player.spellsBySchool), std::end(player.spellsBySchool),
                    [](const std::vector<const SSpell*>& school) { return school.empty(); });
    if (!HasEffects(*item) && knowsNone) {
      ShowMessage(kNoSpellMessage);
      return;
    }
    editor.Open(enchanter, item, limit);
    opened = &editor;
  }
  // Shared end for the windows opened above: the parent link brings the answer back here, and
  // state 1 marks it as an editor's answer.
  opened->parent = this;
  modalChild = opened;
  hoveredControl = nullptr;
  state = 1;
}

// Reached by the cancel button and also by OK with no row selected.
void SDialogEnchantItem::Cancel() {
  SPlayer& player = Context().Player();
  player.ReapplyEquipmentEffects();
  // A cancelled spell gives its mana back when the player paid with their own.
  if (enchanter == nullptr && Context().LastCastPaidWithMana() != 0 && game != nullptr) {
    const SSpells& spells = SGameContext::Spells(*game);
    // The refund must match the spell that opened the dialog, so the recharge flag picks the name
    // to look up.
    const SSpell* spell = spells.Find(rechargeFlag ? "base_spellrechargewand" : "base_spellenchant");
    if (spell != nullptr) {
      player.AddMana(spell->GetManaCost(*game), false);
      // The practice gained by casting is taken back as well. The skill must lie within 1 to
      // kSkillCount before it is used as an index, and the count does not go below 0.
      const int32_t skill = spells.GetCategorySkill(spell->school);
      if (skill >= 1 && skill <= SPlayer::kSkillCount && player.practice[skill] > 0) --player.practice[skill];
    }
  }
  if (parent != nullptr) parent->OnCommand(kCommandDone);
}

void SDialogEnchantItem::CloseModal() {
  state = 0;
  modalChild = nullptr;
  hoveredControl = nullptr;
}

// While a child is open its answer arrives here too, so the states are handled before the dialog's
// own commands and return without reaching them.
int32_t SDialogEnchantItem::OnCommand(int32_t command) {
  switch (state) {
    // An editor or the recharge window has answered. With an enchanter the list is refilled and
    // stays open for another item, whatever the answer; without one, OK ends the dialog and
    // another answer goes back to the list.
    case 1:
      CloseModal();
      Context().Player().ReapplyEquipmentEffects();
      if (enchanter != nullptr) {
        FillList();
        ShowSelectedItem();
      } else if (command == kCommandOk && parent != nullptr) {
        parent->OnCommand(kCommandDone);
      }
      return 0;
    case 2:
      CloseModal();
      return 0;
    // The outcome of the player's recharge spell has been read, so the dialog ends whether or not
    // the charges were reset.
    case 3:
      CloseModal();
      Context().Player().ReapplyEquipmentEffects();
      if (parent != nullptr) parent->OnCommand(kCommandDone);
      return 0;
    default:
      break;
  }
  switch (command) {
    case kCommandOk:
      DialogParts::PlayConfirmClick(*this);
      if (!itemList.HasValidSelection())
        Cancel();
      else
        ChooseItem();
      return 0;
    case kCommandCancel:
      DialogParts::PlayConfirmClick(*this);
      Cancel();
      return 0;
    case kCommandList:
      DialogParts::PlaySelectionClick(*this);
      ShowSelectedItem();
      return 0;
    case kCommandPageUp:
    case kCommandPageDown:
      DialogParts::PlaySelectionClick(*this);
      if (command == kCommandPageUp)
        itemList.PageUp();
      else
        itemList.PageDown();
      // The description follows the highlighted row, so OK takes the item shown.
      ShowSelectedItem();
      return 0;
    default:
      return 0;
  }
}

// ---- Layout

void SDialogEnchantItem::SetLimitLine() {
  std::string text;
  if (enchanter != nullptr) {
    // Three points for each enchantment level: level 20 gives 60.
    limit = 3 * int32_t(enchanter->enchantLevel);
    String::Format(text, "%s peut augmenter l'enchantement jusqu'# %u.",
                   enchanter->displayName != nullptr ? enchanter->displayName : "", unsigned(limit));
  } else if (!rechargeFlag) {
    limit = 3 * power;
    // Clamped for the text alone, because %u would print a negative limit as a huge number.
    String::Format(text, "Vous pouvez enchanter les objets jusqu'# %u.", unsigned(std::max(limit, 0)));
  }
  limitLabel.SetTextString(text);
}

// Picks a size for the screen's layout code and lets LayoutAt place the controls. The limit line
// is written last, once its label is in place.
void SDialogEnchantItem::Layout() {
  ClearChildren();
  backgroundImage = Picture("controls/general/background"_picture);
  backgroundPicture = nullptr;
  drawBackground = 1;
  const int32_t code = ScreenLayoutCode({"Dialogs/SDialogEnchantItem", 69});
  const Daxo::Image* corner = Context().Pictures().stoneBorder.pieces[0];
  const int32_t cw = corner != nullptr ? corner->width : 0;
  // Codes 27 and 29 use the full screen width, 28 and 30 the full height, and the others a fixed
  // size. The margin includes the border's corner so that the contents stay inside it.
  switch (code) {
    case 21:
    case 24:
    case 26:
      LayoutAt(1060, 810, 10 + cw);
      break;
    case 27:
    case 29:
      LayoutAt(Context().LogicalWidth(), 1125, 20 + cw);
      break;
    case 28:
    case 30:
      LayoutAt(1125, Context().LogicalHeight(), 20 + cw);
      break;
    default:
      LayoutAt(1160, 810, 20 + cw);
      break;
  }
  SetLimitLine();
}

void SDialogEnchantItem::LayoutAt(int32_t dialogWidth, int32_t dialogHeight, int32_t margin) {
  const SControlPictures& pictures = Context().Pictures();
  width = dialogWidth;
  height = dialogHeight;
  centreOnScreen = 1;
  x = (Context().LogicalWidth() - width) / 2;
  y = (Context().LogicalHeight() - height) / 2;
  const int32_t T = font->GetTextHeight();
  const int32_t L = font->GetLineHeight();
  const Daxo::Image* corner = pictures.stoneBorder.pieces[0];
  const int32_t cw = corner != nullptr ? corner->width : 0;
  const int32_t ch = corner != nullptr ? corner->height : 0;
  const int32_t l = x + margin;
  const int32_t t = y + 15 + ch;
  // The prompt starts at t + T + 20 and is T high, which leaves 10 above the list.
  const int32_t ly = t + 2 * T + 30;
  const int32_t fh = kEnchantItemListRows * L + 16;
  // The description goes under the list where the two do not fit side by side.
  const bool stacked = width < 1060;

  auto frame = [&](SFrameCtrl& f, int32_t fx, int32_t fy, int32_t fw, int32_t fhh, bool filled) {
    f.AddToWindowAt(this, fx, fy, fw, fhh, 0);
    f.borderSet = filled ? &pictures.stone2Border : &pictures.stoneBorder;
    f.edgeMask = SPanels::kAllEdges;
    f.fill = filled ? 1 : 0;
    f.fillColour = DialogParts::kListFill;
  };
  auto label = [&](SLabelCtrl& lab, int32_t lx, int32_t lyy, int32_t lw, int32_t lh, uint32_t top,
                   uint32_t bottom) {
    lab.AddToWindowAt(this, lx, lyy, lw, lh, 0);
    lab.align = SLabelCtrl::kAlignLeft;
    lab.topColour = top;
    lab.bottomColour = bottom;
  };

  frame(dialogFrame, x, y, width, height, false);
  const char* title = rechargeFlag ? "Recharge" : "Enchantement";
  const char* prompt = rechargeFlag ? "Choisir un objet # recharger :" : "Choisissez l'objet # enchanter :";
  label(titleLabel, l, t, font->GetTextWidth(title), T, 0xFFFFFFFFu, 0xFF000000u);
  titleLabel.SetText(title);
  label(promptLabel, l, t + T + 20, font->GetTextWidth(prompt), T, 0xFFC8C8C8u, DialogParts::kShade);
  promptLabel.SetText(prompt);

  // When stacked, the list leaves 89 beyond the margin for the arrows; they take 5 + 52 = 57, so
  // they end 32 short of the dialog's right edge.
  const int32_t listW = stacked ? width - margin - 81 - 8 : 550;
  frame(listFrame, l, ly, listW, fh, true);
  itemList.AddToWindowAt(this, l + 8, ly + 8, listW - 16, kEnchantItemListRows * L, kCommandList);
  itemList.Setup(0xFFC8C8C8u, 0xFF000000u, nullptr);
  itemList.drawBackground = 0;
  itemList.drawFrame = 0;

  // The list is 550 wide and its arrows end at 607, so the description starts 15 further on.
  int32_t descX = l + 622;
  int32_t descY = ly;
  // The second term keeps the panel within the right margin. At width 1160 both terms are 498 - 2
  // * cw; at 1060 with the smaller margin the second is 418 - 2 * cw and wins.
  int32_t descW = std::min(498 - 2 * cw, x + width - margin - descX);
  int32_t descH = fh;
  if (stacked) {
    descX = l;
    descY = ly + fh + 10;
    descW = listW;
    descH = 4 * L + 16;
  }
  // Sits 15 below the description, which is level with the list's bottom when side by side. The
  // height of T + L leaves room for a second line.
  label(limitLabel, l, descY + (stacked ? descH : fh) + 15, std::min(1120 - 2 * cw, width - 2 * margin),
        T + L, 0xFFC8C8C8u, DialogParts::kShade);
  // The arrows are aligned to the bottom of the list frame, with the up arrow 62 higher, which
  // leaves 10 between the two.
  pageDownButton.AddToWindowAt(this, l + listW + 5, ly + fh - 52, 52, 52, 0);
  pageDownButton.SetupIconPair(Picture("controls/inventory/moredown"_picture),
                               Picture("controls/inventory/moredownp"_picture), kCommandPageDown, 0);
  pageUpButton.AddToWindowAt(this, l + listW + 5, ly + fh - 114, 52, 52, 0);
  pageUpButton.SetupIconPair(Picture("controls/inventory/moreup"_picture),
                             Picture("controls/inventory/moreupp"_picture), kCommandPageUp, 0);
  frame(descriptionFrame, descX, descY, descW, descH, true);
  descriptionPanel.AddToWindowAt(this, descX + 8, descY + 8, descW - 16, descH - 16, 0);
  descriptionPanel.Setup(0xFFFFFFFFu, 0xFFC8C8C8u, 0xFF000000u, false, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu);

  const int32_t buttonsY = y + height - ch - 96;
  okButton.AddToWindowAt(this, x + (width - 207) / 2, buttonsY, 96, 76, 0);
  okButton.SetupIconPair(Picture("controls/inventory/ok"_picture), Picture("controls/inventory/okp"_picture),
                         kCommandOk, 7);
  cancelButton.AddToWindowAt(this, okButton.x + 111, buttonsY, 96, 76, 0);
  cancelButton.SetupIconPair(Picture("controls/inventory/exit"_picture),
                             Picture("controls/inventory/exitp"_picture), kCommandCancel, 10);
}
