#include "States/SStateDialogInterior.h"

#include <algorithm>
#include <cstdio>

#include "Controls/GameKey.h"
#include "Controls/SPanels.h"
#include "Core/Preferences.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SControlPictures.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SSounds.h"
#include "States/SStateDialog.h"
#include "States/SStateGame.h"

namespace {

struct Service {
  int32_t command;
  uint8_t bit;  // 0: always offered
  char letter;  // its virtual-key code; 0: none
  const char* caption;
};
// In button order.
constexpr Service kServices[8] = {
    {SStateDialogInterior::kTalk, 0, 'T', "Converser"},
    {SStateDialogInterior::kTrade, SNpcType::kTrades, 'B', "N$gocier"},
    {SStateDialogInterior::kTrain, SNpcType::kTrains, 'G', "Entra=ner"},
    {SStateDialogInterior::kRepair, SNpcType::kRepairs, 'R', "R$paration"},
    {SStateDialogInterior::kEnchant, SNpcType::kEnchants, 'E', "Enchanter"},
    {SStateDialogInterior::kRent, 0x20, 'S', "Dormir"},
    {SStateDialogInterior::kPlayCards, SNpcType::kPlaysCards, 'C', "Jouer"},
    {SStateDialogInterior::kLeave, 0, 0, "Partir"},
};

}  // namespace

SStateDialogInterior::SStateDialogInterior() = default;

SStateDialogInterior::~SStateDialogInterior() {
  pictureSet = nullptr;
  suspended = 0;
  ClearChildren();
}

void SStateDialogInterior::Attach(SGame* owner) {
  SWindow::Attach(owner);
  doorFlag = 0;
}

int32_t SStateDialogInterior::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  modalChild = nullptr;
  hoveredControl = nullptr;
  mode = 1;
  musicKey.clear();
  timePassed = 0;
  messageBox.Attach(game);
  for (SWindow* dialog : std::initializer_list<SWindow*>{&repairShop, &training, &enchantItem, &cardBet})
    dialog->Attach(game);
  // The keeper comes as its index in the NPC type table.
  SNpcTypes& types = Context().NpcTypes();
  host = p2 >= 0 && p2 < types.records.Size() ? types.records[p2] : nullptr;
  if (host == nullptr) Daxo::FatalError("States/SStateDialogInterior", 1176);
  encounterEntry = p3;
  musicKey = "bmus_tavern";
  PlaceButtons();
  return 0;
}

void SStateDialogInterior::PlaceButtons() {
  ClearChildren();
  int n = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Service& service = kServices[i];
    SButtonCtrl& button = buttons[i];
    button.state &= uint16_t(~SCtrl::kInWindow);
    if (service.bit != 0 && (host->services & service.bit) == 0) continue;
    if (service.command == kLeave) {
      button.AddToWindowAt(this, 1250, 880, 236, 76, kLeave);
    } else {
      button.AddToWindowAt(this, 1250, 200 + 85 * n, 236, 76, service.command);
      ++n;
    }
    button.caption = service.caption;
    button.command = service.command;
    button.hotkeys.clear();
    if (service.command == kLeave) button.hotkeys = {GameKey::kKeyCancel, GameKey::kKeyUse};
  }
}

int32_t SStateDialogInterior::GetRoomPrice() const {
  return Context().Player().GetTradePrice(host->priceFactor * 50 / 10, true);
}

void SStateDialogInterior::ShowNotice(const char* text, int32_t mask) {
  SPanels::ShowMessageBox(Context(), text, mask, &messageText, &messageBox);
  messageBox.parent = this;
  modalChild = &messageBox;
  hoveredControl = nullptr;
}

void SStateDialogInterior::AskForRoom() {
  mode = 5;
  const int32_t price = GetRoomPrice();
  char text[96];
  if (Context().Player().gold < uint32_t(price)) {
    std::snprintf(text, sizeof text, "D$sol$, vous n'avez pas assez d'argent (%u%c)", unsigned(price), 9);
    ShowNotice(text, 1);
    return;
  }
  std::snprintf(text, sizeof text, "Une chambre # %u%c pour la nuit ?", unsigned(price), 9);
  ShowNotice(text, 4 | 8);
}

void SStateDialogInterior::RentRoom() {
  const int32_t price = GetRoomPrice();
  SPlayer& player = Context().Player();
  player.gold = player.gold > uint32_t(price) ? std::min<uint32_t>(player.gold - uint32_t(price), 1000000000u) : 0;
  mode = 6;
  modalChild = nullptr;
  hoveredControl = nullptr;
  if (SStateGame* exploration = Context().GameState()) exploration->AdvanceHours(8);
  timePassed = 1;
}

int32_t SStateDialogInterior::OnCommand(int32_t command) {
  auto close = [this]() {
    mode = 1;
    modalChild = nullptr;
    hoveredControl = nullptr;
  };
  switch (mode) {
    case 5:
      if (command == 1 || command == 8) close();
      if (command == 4) RentRoom();
      return 0;
    case 6:
    case 2:
    case 3:
    case 4:
      close();
      return 0;
    case 8:
      close();
      if (command != 25) return 0;
      if (Context().Player().gold < uint32_t(cardBet.stake)) {
        ShowNotice(SStateDialog::kNotEnoughGold, 1);
        return 0;
      }
      entryParams[0] = cardBet.stake;
      entryParams[2] = 0;
      suspended = 1;
      return 12;
    default:
      break;
  }
  auto click = [this]() {
    if (Context().GetPreferences().clickSoundIsEnabled && Context().Sound() != nullptr &&
        Context().Pictures().clickSound != nullptr)
      Context().Sound()->PlaySound(Context().Pictures().clickSound.get(), 8, false, false);
  };
  auto open = [this](int32_t newMode, SWindow& dialog) {
    mode = newMode;
    dialog.parent = this;
    modalChild = &dialog;
    hoveredControl = nullptr;
  };
  switch (command) {
    case 1:
      modalChild = nullptr;
      hoveredControl = nullptr;
      return 0;
    case kTalk:
    case kTrade:
      click();
      if (command == kTalk && Context().EngineManager() != nullptr)
        Context().EngineManager()->callContextKind = SEngineManager::kContextConversation;
      entryParams[0] = 0;
      entryParams[2] = encounterEntry;
      suspended = 1;
      return command == kTalk ? 2 : 5;
    case kRepair:
      click();
      repairShop.priceFactor = host->GetPriceFactor(*game);
      open(2, repairShop);
      return 0;
    case kTrain:
      click();
      open(4, training);
      return 0;
    case kEnchant:
      click();
      if (!Context().Player().HasEnchantableItem()) {
        ShowNotice("Vous n'avez aucun objet # enchanter", 1);
        return 0;
      }
      open(3, enchantItem);
      return 0;
    case kRent:
      click();
      AskForRoom();
      return 0;
    case kPlayCards:
      click();
      cardBet.opponent = host;
      open(8, cardBet);
      return 0;
    case kLeave:
      if (doorFlag != 0) {
        Context().Sounds().Play("bsnd_cdoorclose", 10, false);
      } else if (Context().GetPreferences().clickSoundIsEnabled && Context().Sound() != nullptr &&
                 Context().Pictures().resultClickSound != nullptr) {
        Context().Sound()->PlaySound(Context().Pictures().resultClickSound.get(), 8, false, false);
      }
      doorFlag = 0;
      return SGameContext::kStateBack;
    default:
      return 0;
  }
}

int32_t SStateDialogInterior::OnRawKeyDown(int32_t virtualKey) {
  if (mode != 1) return 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (kServices[i].letter == 0 || virtualKey != kServices[i].letter) continue;
    // Only a button the layout placed answers its letter.
    if ((buttons[i].state & SCtrl::kInWindow) == 0) return 0;
    return OnCommand(kServices[i].command);
  }
  return 0;
}
