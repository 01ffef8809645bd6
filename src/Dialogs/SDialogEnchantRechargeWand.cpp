/*
 * Refills a wand's charges for gold. Open places the controls and stores the enchanter and the
 * wand, then Fill derives the label texts and the price from them. The OK command runs Recharge,
 * which tests the gold and then the wand's spell before it changes anything, and reports each
 * outcome in a message box. The state field records which message is up, so that OnCommand can
 * tell a dismissed message from a press of this dialog's own buttons.
 */
#include "Dialogs/SDialogEnchantRechargeWand.h"

#include <algorithm>
#include <cstdio>
#include <string>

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
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SNpcType.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"

namespace {

constexpr char kEnchantRechargeWandGoldGlyph = 9;
// Serves both as the point where PriceText switches to billions and as the ceiling on the player's
// gold after paying.
constexpr uint32_t kEnchantRechargeWandGoldCap = 1000000000u;

// Abbreviated below a billion, else in billions.
std::string PriceText(uint32_t amount) {
  std::string text;
  if (amount < kEnchantRechargeWandGoldCap) {
    NumberText::FormatAbbreviated(amount, text);
  } else {
    // Integer division drops the remainder, so 2,500,000,000 is written as "2B".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%luB",
                  static_cast<unsigned long>(amount / kEnchantRechargeWandGoldCap));
    text = buffer;
  }
  return text;
}

}  // namespace

SDialogEnchantRechargeWand::SDialogEnchantRechargeWand() = default;

SDialogEnchantRechargeWand::~SDialogEnchantRechargeWand() = default;

// Fill comes last because it reads the enchanter and the item stored just before it.
void SDialogEnchantRechargeWand::Open(SNpcType* newEnchanter, SItemEntry* newItem) {
  Layout();
  enchanter = newEnchanter;
  item = newItem;
  state = 0;
  Fill();
}

// Clearing firstEffect ahead of the early return keeps an effect of an earlier wand from surviving
// when there is no item or type; Recharge then finds no spell.
void SDialogEnchantRechargeWand::Fill() {
  firstEffect = nullptr;
  if (item == nullptr || item->type == nullptr) return;
  const SEnchantmentList* effects = item->GetEffects();
  if (effects != nullptr && !effects->entries.Empty()) firstEffect = effects->entries[0];
  std::string name;
  item->type->GetDisplayName(item, name, false);
  nameLabel.SetTextString(name);
  const uint32_t full = firstEffect != nullptr ? uint32_t(std::max<int32_t>(firstEffect->strength, 0)) : 0;
  std::string charges;
  String::Format(charges, "%u/%u}charges", unsigned(item->value), unsigned(full));
  NumberText::UseNumberGlyphs(charges);
  chargesLabel.SetTextString(charges);

  // GetPrice works on the item itself, so the charge count is set to full for the second call and
  // restored at once. The difference is the value the recharge adds. The factor is in tenths and
  // is 10, the plain difference, without an enchanter: prices of 400 and 1000 with a factor of 15
  // give 600 * 15 / 10 = 900. The product is taken in 64 bits so that it cannot overflow.
  const int32_t before = item->type->GetPrice(item);
  const uint16_t kept = item->value;
  item->value = uint16_t(std::min<uint32_t>(full, 0xFFFF));
  const int32_t after = item->type->GetPrice(item);
  item->value = kept;
  const int32_t factor = enchanter != nullptr && game != nullptr ? enchanter->GetPriceFactor(*game) : 10;
  price = int32_t(int64_t(after - before) * factor / 10);

  const uint32_t gold = Context().Player().gold;
  // The price is negative when the wand is worth less at full charge than now; it is shown as 0.
  std::string cost = "Co_t : " + PriceText(uint32_t(std::max(price, 0))) + kEnchantRechargeWandGoldGlyph +
                     "   Votre or : " + PriceText(gold) + kEnchantRechargeWandGoldGlyph;
  NumberText::UseNumberGlyphs(cost);
  costLabel.SetTextString(cost);
}

// Fill reads the item afresh, so a relayout after a finished recharge shows the new charge count
// and a new price.
void SDialogEnchantRechargeWand::Relayout() {
  // The state and an open message stay.
  const int32_t keptState = state;
  SWindow* keptModal = modalChild;
  Layout();
  Fill();
  state = keptState;
  modalChild = keptModal;
  if (modalChild != nullptr) modalChild->Relayout();
}

// Makes the box modal with this dialog as its parent. The new state decides what dismissal does: 1
// returns to the dialog, 2 also sends OK to the parent.
void SDialogEnchantRechargeWand::ShowMessage(const char* text, int32_t newState) {
  SPanels::ShowMessageBox(Context(), text, SMessageBox::kOk, &messageText, &messageBox);
  messageBox.modalChild = nullptr;
  messageBox.hoveredControl = nullptr;
  messageBox.parent = this;
  modalChild = &messageBox;
  hoveredControl = nullptr;
  state = newState;
}

void SDialogEnchantRechargeWand::Recharge() {
  SPlayer& player = Context().Player();
  if (price > int32_t(player.gold)) {
    ShowMessage(kNoGoldMessage, 1);
    return;
  }
  // The wand's spell is looked up by the effect's name; a missing effect, name or game leaves it
  // null, which is refused below.
  const SSpell* spell = firstEffect != nullptr && firstEffect->name != nullptr && game != nullptr
                            ? SGameContext::Spells(*game).Find(firstEffect->name)
                            : nullptr;
  // A wand whose own spell is a recharge spell is refused as well.
  if (spell == nullptr || spell->IsRecharge() || item == nullptr) {
    ShowMessage(kRefusedMessage, 2);
    return;
  }
  // A spell was found, so firstEffect is not null here. The clamp keeps the strength within the
  // 16-bit charge count.
  item->value = uint16_t(std::clamp<int32_t>(firstEffect->strength, 0, 0xFFFF));
  const uint32_t paid = uint32_t(std::max(price, 0));
  // The comparison guards the unsigned subtraction from wrapping: 500 gold less 120 leaves 380,
  // and a payment above the gold leaves 0.
  player.gold = std::min(paid > player.gold ? 0u : player.gold - paid, kEnchantRechargeWandGoldCap);
  std::string text;
  String::Format(text, kDoneMessage, unsigned(paid), kEnchantRechargeWandGoldGlyph);
  ShowMessage(text.c_str(), 2);
}

int32_t SDialogEnchantRechargeWand::OnCommand(int32_t command) {
  // While a message is up, every command counts as its dismissal. The state and modal child are
  // reset before the parent is told, so the dialog is already back to asking when the parent
  // reacts.
  if (state == 1 || state == 2) {
    const bool done = state == 2;
    state = 0;
    modalChild = nullptr;
    hoveredControl = nullptr;
    if (done && parent != nullptr) parent->OnCommand(kCommandOk);
    return 0;
  }
  if (command == kCommandOk) {
    DialogParts::PlayConfirmClick(*this);
    Recharge();
  } else if (command == kCommandCancel) {
    DialogParts::Close(*this, kCommandCancel);
  }
  return 0;
}

// Runs from both Open and Relayout, so the old children are cleared before the controls are added
// again. On a 1024 by 768 logical screen the dialog lands at 212, 159.
void SDialogEnchantRechargeWand::Layout() {
  ClearChildren();
  messageBox.Attach(game);
  backgroundImage = Picture("controls/general/background"_picture);
  backgroundPicture = nullptr;
  drawBackground = 1;
  (void)ScreenLayoutCode({"Dialogs/SDialogEnchantRechargeWand", 63});
  width = kWidth;
  height = kHeight;
  centreOnScreen = 1;
  x = (Context().LogicalWidth() - kWidth) / 2;
  y = (Context().LogicalHeight() - kHeight) / 2;
  const SControlPictures& pictures = Context().Pictures();
  const int32_t T = font->GetTextHeight();
  const Daxo::Image* corner = pictures.stoneBorder.pieces[0];
  const int32_t cw = corner != nullptr ? corner->width : 0;
  const int32_t ch = corner != nullptr ? corner->height : 0;
  const int32_t t = y + 15 + ch;

  dialogFrame.AddToWindowAt(this, x, y, kWidth, kHeight, 0);
  dialogFrame.borderSet = &pictures.stoneBorder;
  dialogFrame.edgeMask = SPanels::kAllEdges;
  dialogFrame.fill = 0;
  // The four lines share one column and differ in height and top colour. With a text height of 20
  // they start 0, 60, 90 and 120 below t.
  auto label = [&](SLabelCtrl& l, int32_t ly, uint32_t top) {
    l.AddToWindowAt(this, x + cw, ly, 568, T, 0);
    l.align = SLabelCtrl::kAlignCentre;
    l.topColour = top;
    l.bottomColour = DialogParts::kShade;
  };
  label(titleLabel, t, 0xFFFFFFFFu);
  titleLabel.SetText(kTitle);
  label(nameLabel, t + T + 40, 0xFFFFFFFFu);
  label(chargesLabel, t + 2 * T + 50, 0xFFC8C8C8u);
  label(costLabel, t + 3 * T + 60, 0xFFC8C8C8u);
  // The buttons are 76 high and start 96 above the border corner's height, which leaves 20 pixels
  // beneath them.
  okButton.AddToWindowAt(this, x + 196, y + kHeight - ch - 96, 96, 76, 0);
  okButton.SetupIconPair(Picture("controls/inventory/ok"_picture), Picture("controls/inventory/okp"_picture),
                         kCommandOk, 7);
  cancelButton.AddToWindowAt(this, x + 307, y + kHeight - ch - 96, 96, 76, 0);
  cancelButton.SetupIconPair(Picture("controls/inventory/exit"_picture),
                             Picture("controls/inventory/exitp"_picture), kCommandCancel, 10);
}
