#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SState.h"
#include "Dialogs/SDialogCardBet.h"
#include "Dialogs/SDialogEnchantItem.h"
#include "Dialogs/SDialogRepairShop.h"
#include "Dialogs/SDialogTraining.h"

class SInteriorPicture;
class SNpcType;

// The interior of a shop or inn (state code 3).
class SStateDialogInterior : public SState {
 public:
  // Commands of the service buttons, in button order.
  static constexpr int32_t kTalk = 256;
  static constexpr int32_t kTrade = 257;
  static constexpr int32_t kEnchant = 258;
  static constexpr int32_t kRepair = 259;
  static constexpr int32_t kTrain = 260;
  static constexpr int32_t kLeave = 261;
  static constexpr int32_t kRent = 262;
  static constexpr int32_t kPlayCards = 263;

  SStateDialogInterior();
  ~SStateDialogInterior() override;
  void Attach(SGame* owner) override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnRawKeyDown(int32_t virtualKey) override;

  // The night's price: five times the keeper's price factor, lowered by the player's trade rules.
  int32_t GetRoomPrice() const;
  void AskForRoom();
  void RentRoom();
  void ShowNotice(const char* text, int32_t buttons);
  // Places the buttons of the services the keeper offers (talk and leave always).
  void PlaceButtons();

  int32_t mode = 0;
  uint8_t timePassed = 0;
  uint8_t doorFlag = 0;
  SNpcType* host = nullptr;
  int32_t encounterEntry = 0;
  const SInteriorPicture* pictureSet = nullptr;
  std::string musicKey;
  // talk, trade, train, repair, enchant, rent a room, play cards, leave
  std::array<SButtonCtrl, 8> buttons;
  SDialogRepairShop repairShop;
  SDialogTraining training;
  SDialogEnchantItem enchantItem;
  SDialogCardBet cardBet;
  DialogText messageText;
  SMessageBox messageBox;
};
