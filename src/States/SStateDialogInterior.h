#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Controls/DialogText.h"
#include "Controls/SAnimCtrl.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SPortraitCtrl.h"
#include "Controls/SState.h"
#include "Dialogs/SDialogCardBet.h"
#include "Dialogs/SDialogEnchantItem.h"
#include "Dialogs/SDialogRepairShop.h"
#include "Dialogs/SDialogRest.h"
#include "Dialogs/SDialogTraining.h"

class SInteriorPicture;
class SNpcType;

// The interior of a shop or inn (state code 3): the keeper, the animated room and one button per
// service. Talk, trade and a played stake hand the player on to another state and wait suspended.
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
  static constexpr uint8_t kRentsRooms = 0x20;
  // The greeting's opening words; a line break follows them.
  static constexpr const char* kGreetingOpening = "Bienvenue chez";
  static constexpr const char* kNotEnoughGoldForStake = "Vous n'avez pas assez d'or pour cette mise.";

  SStateDialogInterior();
  ~SStateDialogInterior() override;
  void Attach(SGame* owner) override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
  void Leave() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnRawKeyDown(int32_t virtualKey) override;

  // The night's price: five times the keeper's price factor, lowered by the player's trade rules.
  int32_t GetRoomPrice() const;
  void AskForRoom();
  void RentRoom();
  void ShowNotice(const char* text, int32_t buttons);
  // Lays the whole screen out for the screen layout code.
  void Layout();
  // The greeting as the label shows it: a line break after the opening words.
  static std::string GreetingText(const char* greeting);
  // The logo picture of a picture-set name.
  static const char* LogoFor(const char* pictureSetName);

  int32_t mode = 0;
  uint8_t timePassed = 0;
  uint8_t doorFlag = 0;
  SNpcType* host = nullptr;
  int32_t encounterEntry = 0;
  const SInteriorPicture* pictureSet = nullptr;
  std::string musicKey;
  SAnimCtrl interiorPicture;
  SFrameCtrl pictureBorder;
  SImageCtrl portraitFrame;
  SPortraitCtrl portrait;
  SImageCtrl namePlate;
  SLabelCtrl nameLabel;
  SImageCtrl messagePanel;
  SImageCtrl logo;
  SLabelCtrl greetingLabel;
  // talk, trade, train, repair, enchant, rent a room, play cards, leave
  std::array<SButtonCtrl, 8> buttons;
  SDialogRepairShop repairShop;
  SDialogRest rest;
  SDialogTraining training;
  SDialogEnchantItem enchantItem;
  SDialogCardBet cardBet;
  DialogText messageText;
  SMessageBox messageBox;

 private:
  // Where the builders of the screen shapes put things.
  struct Places {
    const char* background = nullptr;
    int32_t frameX = 0, frameY = 0;
    int32_t borderX = 0, borderY = 0, borderSize = 0;
    int32_t panelX = 0, panelY = 0;
    int32_t leaveX = 0, leaveY = 0;
    int32_t buttonX = 0, firstButtonY = 0;
    bool rowsOfThree = false;
  };
  Places PlacesFor(int32_t code);
  void PlaceButtons(const Places& places);
  void CloseModal();
  void PlayClick(bool closing) const;
};
