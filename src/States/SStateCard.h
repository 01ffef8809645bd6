#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SCardCtrl.h"
#include "Controls/SColorBoxCtrl.h"
#include "Controls/SDeckCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SLabelValueCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SOverlayPictureCtrl.h"
#include "Controls/SPortraitCtrl.h"
#include "Controls/SState.h"
#include "States/SCardSide.h"

class SCards;
class SNpcType;
struct SFlyingCard;

// A card match against a townsperson for a stake (state code 12).
class SStateCard : public SState {
 public:
  SStateCard();
  ~SStateCard() override;
  void Relayout() override;
  void Attach(SGame* owner) override;
  int32_t OnCommand(int32_t command) override;
  int32_t Update() override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

  // One side's controls with its match record and where the layout put its draw pile and hand.
  struct Side {
    struct Position {
      int32_t x = 0;
      int32_t y = 0;
    };

    std::array<SCardCtrl, 5> hand;
    SPortraitCtrl portrait;
    SLabelCtrl healthLine;
    std::array<SOverlayPictureCtrl, 3> markers;
    SDeckCtrl drawPile;
    SCardSide cards;
    Position drawPilePosition;
    std::array<Position, 5> handPositions;
  };

  int32_t turn = 0;  // 1 the player's, 2 the opponent's
  bool gameOver = false;
  SButtonCtrl abandonButton;
  Side opponentSide;
  Side playerSide;
  SDeckCtrl playedPile;
  SColorBoxCtrl bottomBand;
  SLabelValueCtrl messageLine;
  std::array<SImageCtrl, 2> portraitFrames;
  std::array<SImageCtrl, 3> opponentMarkerBackgrounds;
  std::array<SImageCtrl, 3> playerMarkerBackgrounds;
  std::vector<std::unique_ptr<SFlyingCard>> flyingCards;
  SNpcType* opponent = nullptr;
  SCards* rules = nullptr;
  uint32_t stake = 0;
  int32_t selectedHandCard = -1;  // -1 none
  // The pause after a card lands (game milliseconds).
  bool waiting = false;
  uint32_t pauseStart = 0;
  int32_t pauseLength = 1000;
  bool comboFlag = false;
  int32_t comboMultiplier = 1;  // 1 or 2
  bool damageShown = false;
  bool markerTicked = false;
  DialogText messageText;
  SMessageBox messageBox;
};
