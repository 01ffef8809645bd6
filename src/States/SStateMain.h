#pragma once

#include <cstdint>

#include "Controls/SListBoxCtrl.h"
#include "Controls/SState.h"

namespace Daxo {
class Image;
}

// The main menu (state code 9): the first screen of every run.
class SStateMain : public SState {
 public:
  // A picture placed on the screen in logical units.
  struct PlacedPicture {
    const Daxo::Image* image = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
  };

  // Row values of the menu.
  enum Entry : int32_t {
    kNewGame = 1,
    kLoadGame = 2,
    kSaveGame = 3,
    kQuit = 4,
    kContinue = 5,
    kOptions = 6,
    kCredits = 8,
    kForums = 9,
    kManual = 10,
    kExtraWorlds = 13,
  };
  static constexpr int32_t kMenuId = 12;

  SStateMain();
  ~SStateMain() override;
  void Relayout() override;
  void Draw() override;
  int32_t OnCommand(int32_t command) override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
  int32_t Resume() override;

  // Lays the screen out for the game's screen layout code (outside 19..30 is fatal).
  void BuildMenu();
  // Places the list by menuWidth, menuTop and menuBottomMargin.
  void PlaceMenu();

  uint8_t anySlotSaved = 0;
  int32_t pendingPrompt = 0;
  PlacedPicture background;
  PlacedPicture logo;
  SListBoxCtrl menuList;
  int32_t menuWidth = 450;
  int32_t menuTop = 0;
  int32_t menuBottomMargin = 0;
  int32_t lastClickTime = 0;
  int32_t clickGap = 200;
};
