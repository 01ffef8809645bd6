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
#include "Controls/SPanelCtrl.h"
#include "Controls/SPortraitCtrl.h"
#include "Controls/SState.h"
#include "States/SCardSide.h"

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

  // One side's controls with its match record; the opponent's side is built first.
  struct Side {
    std::array<SCardCtrl, 5> hand;
    SPortraitCtrl portrait;
    SLabelCtrl health;
    std::array<SOverlayPictureCtrl, 3> markers;
    SDeckCtrl pile;
    SCardSide cards;
  };

  SPanelCtrl table;
  SButtonCtrl abandonButton;
  Side opponent;
  Side player;
  SDeckCtrl playedPile;
  SColorBoxCtrl bottomBand;
  SLabelValueCtrl messageLine;
  std::array<SImageCtrl, 2> portraitFrames;
  std::array<SImageCtrl, 3> opponentMarkerBackgrounds;
  std::array<SImageCtrl, 3> playerMarkerBackgrounds;
  std::vector<std::unique_ptr<SFlyingCard>> flyingCards;
  DialogText messageText;
  SMessageBox messageBox;
};
