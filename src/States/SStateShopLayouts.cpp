// The shop's screen layouts, one builder per screen layout code.
#include "Controls/GameKey.h"
#include "Core/GamePictures.h"
#include "Core/Geometry.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SGame.h"
#include "Objects/SNpcType.h"
#include "States/SStateShop.h"

namespace {

// The name also gives the layouts their measurements: the builders read this picture's width and
// height to put the name beside or below the portrait.
constexpr const char* kShopLayoutsPortraitFrame = "controls/inventory/playerframe"_picture;
constexpr uint32_t kShopLayoutsPanelFill = 0xa0000000u;
constexpr uint32_t kShopLayoutsLabelTop = 0xffc8c8c8u;
constexpr uint32_t kShopLayoutsLabelBottom = 0xff000000u;
constexpr int32_t kCellWidth = 120;
// Thickness of the grid lines when the border set has no picture. With kCellWidth it fixes the
// column pitch at 128, a figure the placements below rely on.
constexpr int32_t kGridLine = 8;
constexpr int32_t kTabWidth = 150;
constexpr int32_t kTradeButtonWidth = 96;
constexpr int32_t kTradeButtonHeight = 76;
constexpr int32_t kTextButtonSize = 44;

}  // namespace

// Where one layout puts every control.
struct SStateShop::Placement {
  struct Box {
    int32_t x, y, w, h;
  };
  // The box less `by` on every side.
  static Box Inset(const Box& box, int32_t by) {
    // Shrinks both dimensions by twice the margin: {500, Y, 805, 76} by 8 gives {508, Y + 8, 789,
    // 60}. A box narrower than 2 * by comes out with a negative size.
    return {box.x + by, box.y + by, box.w - 2 * by, box.h - 2 * by};
  }

  Point portraitFrame;
  Box nameFrame;
  Box nameLabel;
  Point grid;
  Box descriptionFrame;
  Point descriptionUp;
  Point descriptionDown;
  Point gridUp;
  Point gridDown;
  // One point serves both buttons because only the button of the current mode is visible.
  Point trade;  // the buy and the sell button
  Point leave;
  Box statusFrame;
  Point buyTab;
  Point sellTab;
};

// Rebuilds the window from nothing, so it can run again whenever the screen changes. A builder
// only works out coordinates and ends in Place, which adds the controls.
void SStateShop::Layout() {
  ClearChildren();
  const int32_t code = ScreenLayoutCode({"States/SStateShop", 396});
  switch (code) {
    case 19:
      BuildLayout19();
      break;
    case 20:
      BuildLayout20();
      break;
    case 21:
      BuildLayout21();
      break;
    case 22:
      BuildLayout22();
      break;
    case 23:
      BuildLayout23();
      break;
    case 24:
      BuildLayout24();
      break;
    case 25:
      BuildLayout25();
      break;
    case 26:
      BuildLayout26();
      break;
    case 27:
      BuildLayout27();
      break;
    case 28:
      BuildLayout28();
      break;
    case 29:
      BuildLayout29();
      break;
    // Only code 30 arrives here, as codes outside 19..30 do not get past ScreenLayoutCode.
    default:
      BuildLayout30();
      break;
  }
  // Has to follow the builder: Place puts the buy and the sell button on the same spot, and this
  // leaves only one of them showing.
  ShowModeControls();
}

// Adds every control at the given places and is the common end of all builders. It works without a
// merchant type too: portrait and name then receive null and the price factor is 10. `titleGap`
// sets the gap after the description's title, and `gridButtonSize` is the side of the square grid
// page buttons.
void SStateShop::Place(const Placement& at, const char* background, int32_t columns, int32_t rows,
                       bool titleGap, int32_t gridButtonSize) {
  backgroundImage = Picture(background);
  drawBackground = 1;
  x = 0;
  y = 0;
  // The window covers the whole logical screen from 0, 0, so the coordinates in a Placement are
  // also screen coordinates.
  width = game->logicalWidth;
  height = game->logicalHeight;
  const int32_t H = font->GetTextHeight();
  const bool tooltips = game->screenLayoutCode == 19 || game->screenLayoutCode == 20;

  portraitFrame.CreateSized(this, kShopLayoutsPortraitFrame, at.portraitFrame.x, at.portraitFrame.y);
  // The portrait sits 9 inside the corner of its frame picture, so moving the frame moves both.
  portrait.AddToWindowAt(this, at.portraitFrame.x + 9, at.portraitFrame.y + 9, 128, 128, 0);
  portrait.ShowPerson(npcType != nullptr ? npcType->portraitName : nullptr);

  // The border set is borrowed from the game by address, not copied.
  auto frame = [this](SFrameCtrl& control, const Placement::Box& box) {
    control.AddToWindowAt(this, box.x, box.y, box.w, box.h, 0);
    control.borderSet = &game->stone2Border;
    control.fill = 1;
    control.fillColour = kShopLayoutsPanelFill;
    control.edgeMask = 15;
  };
  auto label = [this](SLabelCtrl& control, const Placement::Box& box) {
    control.AddToWindowAt(this, box.x, box.y, box.w, box.h, 0);
    control.align = SLabelCtrl::kAlignCentre | SLabelCtrl::kAlignMiddle;
    control.topColour = kShopLayoutsLabelTop;
    control.bottomColour = kShopLayoutsLabelBottom;
  };
  auto button = [this](SButtonCtrl& control, Point p, int32_t size_w, int32_t size_h, const char* normal,
                       const char* pressed, int32_t command, int32_t hotkey) {
    control.AddToWindowAt(this, p.x, p.y, size_w, size_h, command);
    control.SetupIconPair(Picture(normal), Picture(pressed), command, hotkey);
  };

  frame(nameFrame, at.nameFrame);
  label(nameLabel, at.nameLabel);
  nameLabel.SetText(npcType != nullptr ? npcType->displayName : nullptr);

  // Cells of 120 between lines of 8; lines of another width keep the pitch, and so the grid's rectangle.
  const Daxo::Image* line = game->borderSet8.pieces[0];
  const int32_t lineW = line != nullptr ? line->width : kGridLine;
  const int32_t lineH = line != nullptr ? line->height : kGridLine;
  // One line more than there are cells, hence the added kGridLine: 10 columns take 10 * 128 + 8 =
  // 1288. The builders repeat this sum to align the status box and the buttons, so a change of
  // pitch has to reach them too.
  itemGrid.AddToWindowAt(this, at.grid.x, at.grid.y, columns * (kCellWidth + kGridLine) + kGridLine,
                         rows * (H + 124) + kGridLine, kGrid);
  itemGrid.Setup(kShopLayoutsPanelFill, &game->selectBorder, &game->borderSet8,
                 kCellWidth + kGridLine - lineW, H + 124 - lineH, columns, rows, 0,
                 npcType != nullptr ? npcType->GetPriceFactor(*game) : 10, true);

  frame(descriptionFrame, at.descriptionFrame);
  // The text panel stays 8 inside its frame, clear of the border.
  const Placement::Box panel = Placement::Inset(at.descriptionFrame, 8);
  descriptionPanel.AddToWindowAt(this, panel.x, panel.y, panel.w, panel.h, 0);
  descriptionPanel.Setup(0xffffffffu, 0xffc8c8c8u, 0xff000000u, false, 2, 2, 0xffff6464u, 0xff64c8c8u);
  descriptionPanel.gapAfterTitle = titleGap ? 1 : 0;
  button(descriptionPageUpButton, at.descriptionUp, kTextButtonSize, kTextButtonSize,
         "controls/inventory/itemdescup"_picture, "controls/inventory/itemdescupp"_picture, kTextPageUp, 0);
  button(descriptionPageDownButton, at.descriptionDown, kTextButtonSize, kTextButtonSize,
         "controls/inventory/itemdescdown"_picture, "controls/inventory/itemdescdownp"_picture, kTextPageDown,
         0);
  button(gridPageUpButton, at.gridUp, gridButtonSize, gridButtonSize, "controls/inventory/moreup"_picture,
         "controls/inventory/moreupp"_picture, kGridPageUp, 0);
  button(gridPageDownButton, at.gridDown, gridButtonSize, gridButtonSize,
         "controls/inventory/moredown"_picture, "controls/inventory/moredownp"_picture, kGridPageDown, 0);
  button(buyButton, at.trade, kTradeButtonWidth, kTradeButtonHeight, "controls/shop/buy"_picture,
         "controls/shop/buyp"_picture, kBuy, 0);
  button(sellButton, at.trade, kTradeButtonWidth, kTradeButtonHeight, "controls/shop/sell"_picture,
         "controls/shop/sellp"_picture, kSell, 0);
  // The only button here with a hotkey, so the cancel key leaves the shop.
  button(leaveButton, at.leave, kTradeButtonWidth, kTradeButtonHeight, "controls/inventory/exit"_picture,
         "controls/inventory/exitp"_picture, kLeave, kKeyCancel);
  buyButton.tooltipText = tooltips ? "Achat" : "";
  sellButton.tooltipText = tooltips ? "Vente" : "";
  leaveButton.tooltipText = tooltips ? "Quitter" : "";

  frame(statusFrame, at.statusFrame);
  label(statusLabel, Placement::Inset(at.statusFrame, 8));
  // Each layout empties the status line, so its text has to be written again after a rebuild.
  statusLabel.SetText("");

  auto tab = [this, H](SChoiceCtrl& control, Point p, const char* caption, int32_t command) {
    control.AddToWindowAt(this, p.x, p.y, kTabWidth, H, command);
    control.SetupBulleted(caption, command, 0xffc8c8c8u, 0xff1affffu, 0xff585858u);
    // The width is fixed again after the setup. The layouts put the sell tab 150 to the right of
    // the buy tab, so at this width the two touch without overlapping.
    control.width = kTabWidth;
  };
  tab(buyTab, at.buyTab, "Achat", kBuyTab);
  tab(sellTab, at.sellTab, "Vente", kSellTab);
}

// Codes 19 and 20, the two screens of the desktop window.
void SStateShop::BuildLayout19() {
  PlaceStandard(19);
}

void SStateShop::BuildLayout20() {
  PlaceStandard(20);
}

// Both codes share the vertical arrangement; `wide` (code 19) picks the horizontal numbers, the
// background and 10 instead of 8 columns.
void SStateShop::PlaceStandard(int32_t code) {
  const int32_t W = game->logicalWidth;
  const int32_t Hs = game->logicalHeight;
  const int32_t H = font->GetTextHeight();
  const Daxo::Image* frameImage = Picture(kShopLayoutsPortraitFrame);
  const int32_t PW = frameImage->width;
  const int32_t PH = frameImage->height;
  // The five grid rows end at 88 + 5 * (H + 124) + 8 = 5 * H + 716. The bottom row of buttons goes
  // into the space left below: with a screen height of 1080 and H = 32 the grid ends at 876 and Y
  // is (1080 - 160 - 808) / 2 + 876 = 932.
  const int32_t Y = (Hs - 5 * H - 808) / 2 + 5 * H + 716;
  const bool wide = code == 19;
  const int32_t right = wide ? 0 : 15;  // code 20 sits 15 further from the right edge
  const int32_t gx = wide ? 17 : 43;
  Placement at{};
  at.portraitFrame = {W - 602 - right, 30};
  // PW moves the left edge and shrinks the width by the same amount, so the name starts 10 after
  // the portrait frame and its right edge stays at W - 15 - right for a picture of any width.
  at.nameFrame = {W - 592 - right + PW, 30, 577 - PW, PH - 4};
  at.nameLabel = {W - 584 - right + PW, 38, 561 - PW, PH - 20};
  at.grid = {gx, 88};
  // Ends at Hs - 65, which leaves 10 above the two text page buttons at Hs - 55.
  at.descriptionFrame = {W - 598 - right, 204, 582, Hs - 269};
  at.descriptionUp = {W - 598 - right, Hs - 55};
  at.descriptionDown = {W - 546 - right, Hs - 55};
  // 10 below the end of the grid.
  at.gridUp = {gx, 5 * H + 726};
  at.gridDown = {gx + 65, 5 * H + 726};
  at.trade = {wide ? 162 : 180, Y};
  at.leave = {wide ? 282 : 290, Y};
  // Both boxes end where the grid ends: 500 + 805 = 17 + 1288 = 1305 for code 19, and 410 + 665 =
  // 43 + 8 * 128 + 8 = 1075 for code 20.
  at.statusFrame = wide ? Placement::Box{500, Y, 805, 76} : Placement::Box{410, Y, 665, 76};
  // Centres the caption in the band of 72 between 16 and the top of the grid at 88.
  at.buyTab = {wide ? 19 : 43, (72 - H) / 2 + 16};
  at.sellTab = {at.buyTab.x + 150, at.buyTab.y};
  Place(at, wide ? "controls/inventory/background16x9"_picture : "controls/inventory/background16x10"_picture,
        wide ? 10 : 8, 5, true, 52);
}

// Codes 22, 23 and 25: landscape with a shorter description beside the grid; they differ in the
// grid's left edge and columns.
void SStateShop::BuildLayout22() {
  const int32_t W = game->logicalWidth;
  const int32_t Hs = game->logicalHeight;
  const int32_t H = font->GetTextHeight();
  const Daxo::Image* frameImage = Picture(kShopLayoutsPortraitFrame);
  const int32_t PW = frameImage->width;
  const int32_t PH = frameImage->height;
  // The builders of codes 23 and 25 come here as well, so the code is read again to tell the three
  // apart.
  const int32_t code = game->screenLayoutCode;
  const int32_t g = code == 22 ? 3 : code == 23 ? 10 : 5;
  const int32_t Y = (Hs - 5 * H - 808) / 2 + 5 * H + 716;
  Placement at{};
  at.portraitFrame = {W - 532, 30};
  at.nameFrame = {W - 527 + PW, 30, 524 - PW, PH - 4};
  at.nameLabel = Placement::Inset(at.nameFrame, 8);
  at.grid = {g, 88};
  // The height makes the description end level with the grid: 182 + 5 * H + 534 = 5 * H + 716. The
  // text and grid page buttons can therefore share one row, 10 lower.
  at.descriptionFrame = {W - 528, 182, 525, 5 * H + 534};
  at.descriptionUp = {W - 528, 5 * H + 726};
  at.descriptionDown = {W - 476, 5 * H + 726};
  at.gridUp = {g, 5 * H + 726};
  at.gridDown = {g + 65, 5 * H + 726};
  at.trade = {g + 137, Y};
  at.leave = {g + 247, Y};
  // Runs to W - 3, the same right edge as the name and description frames.
  at.statusFrame = {380, Y, W - 383, 76};
  at.buyTab = {g, (72 - H) / 2 + 16};
  at.sellTab = {g + 150, at.buyTab.y};
  const char* background = code == 22   ? "controls/inventory/background4x3"_picture
                           : code == 23 ? "controls/inventory/background16x9"_picture
                                        : "controls/inventory/background16x10"_picture;
  Place(at, background, code == 22 ? 7 : code == 23 ? 10 : 9, 5, true, 52);
}

void SStateShop::BuildLayout23() {
  BuildLayout22();
}

void SStateShop::BuildLayout25() {
  BuildLayout22();
}

// Codes 21, 24 and 26: portrait shapes, the merchant and the description in a band at the top.
void SStateShop::BuildLayout21() {
  const int32_t W = game->logicalWidth;
  const int32_t H = font->GetTextHeight();
  const int32_t L = font->GetLineHeight();
  const Daxo::Image* frameImage = Picture(kShopLayoutsPortraitFrame);
  const int32_t PH = frameImage->height;
  const int32_t code = game->screenLayoutCode;
  const int32_t rows = code == 21 ? 4 : code == 24 ? 6 : 5;
  // The screen is filled downwards from the grid, so the row count moves everything below it: 4
  // rows with H = 32 end at 565 + 624 + 8 = 1197 and the status box starts at 1202.
  const int32_t gridBottom = 565 + rows * (H + 124) + 8;
  const int32_t statusTop = gridBottom + 5;
  Placement at{};
  at.nameFrame = {5, 0, 480, 9 * L + 18};
  at.portraitFrame = {171, 40};
  // Takes what the portrait leaves of the name frame: it starts at the picture's lower edge and
  // ends at 9 * L + 18, the frame's own bottom. A taller picture leaves less room for the name.
  at.nameLabel = {13, PH + 40, 464, 9 * L - PH - 22};
  at.descriptionFrame = {490, 0, W - 495, 9 * L + 18};
  at.descriptionUp = {490, 9 * L + 28};
  at.descriptionDown = {542, 9 * L + 28};
  at.grid = {23, 565};
  // 1032 is the width of the grid, 8 * 128 + 8, so the two line up on both sides.
  at.statusFrame = {23, statusTop, 1032, 76};
  at.gridUp = {23, statusTop + 80};
  at.gridDown = {88, statusTop + 80};
  at.trade = {160, statusTop + 80};
  at.leave = {270, statusTop + 80};
  // The captions end 6 above the grid, whatever the font height.
  at.buyTab = {23, 559 - H};
  at.sellTab = {173, 559 - H};
  const char* background = code == 21   ? "controls/inventory/background3x4"_picture
                           : code == 24 ? "controls/inventory/background9x16"_picture
                                        : "controls/inventory/background10x16"_picture;
  Place(at, background, 8, rows, false, 52);
}

void SStateShop::BuildLayout24() {
  BuildLayout21();
}

void SStateShop::BuildLayout26() {
  BuildLayout21();
}

// Codes 27 and 29: tall screens, the grid low on the screen.
void SStateShop::BuildLayout27() {
  const int32_t W = game->logicalWidth;
  const int32_t H = font->GetTextHeight();
  const int32_t L = font->GetLineHeight();
  const Daxo::Image* frameImage = Picture(kShopLayoutsPortraitFrame);
  const int32_t PH = frameImage->height;
  const bool first = game->screenLayoutCode == 27;
  const int32_t rows = first ? 3 : 2;
  const int32_t gridTop = first ? 630 : 610;
  // The status box starts 3 below the end of the grid.
  const int32_t statusTop = gridTop + rows * (H + 124) + 8 + 3;
  Placement at{};
  // Starting at -8 pushes the frame's top border off the screen. The description frame does the
  // same, so its text panel, 8 further in, begins at 0.
  at.nameFrame = {0, -8, 300, 10 * L + 18};
  at.portraitFrame = {76, 50};
  at.nameLabel = {8, PH + 50, 284, 10 * L - PH - 40};
  at.descriptionFrame = {300, -8, W - 300, 10 * L + 18};
  at.descriptionDown = {W - 52, 10 * L + 10};
  at.descriptionUp = {W - 111, 10 * L + 10};
  at.grid = {50, gridTop};
  at.statusFrame = {50, statusTop, 648, 66};
  at.trade = {50, statusTop + 72};
  at.leave = {176, statusTop + 72};
  at.gridUp = {531, statusTop + 72};
  // 622 + 76 = 698 is also where the status box and the grid end (50 + 648).
  at.gridDown = {622, statusTop + 72};
  at.buyTab = {50, gridTop - 6 - H};
  at.sellTab = {200, gridTop - 6 - H};
  Place(at, "controls/inventory/backgroundI9x16"_picture, 5, rows, false, 76);
}

void SStateShop::BuildLayout29() {
  BuildLayout27();
}

// Codes 28 and 30: wide screens, the merchant and the description on the right.
void SStateShop::BuildLayout28() {
  const int32_t W = game->logicalWidth;
  const int32_t Hs = game->logicalHeight;
  const int32_t H = font->GetTextHeight();
  const Daxo::Image* frameImage = Picture(kShopLayoutsPortraitFrame);
  const int32_t PW = frameImage->width;
  const int32_t PH = frameImage->height;
  const bool first = game->screenLayoutCode == 28;
  // Width of the column on the right that holds the merchant and the description; the grid has the
  // left side.
  const int32_t side = first ? 540 : 475;
  const int32_t gx = first ? 7 : 0;
  const int32_t columns = first ? 6 : 5;
  const int32_t buttons = first ? 12 : 20;
  Placement at{};
  at.portraitFrame = {W - side, 0};
  at.nameFrame = first ? Placement::Box{W - 538 + PW, 0, 538 - PW, PH - 4}
                       : Placement::Box{W - 475 + PW, 0, 475 - PW, PH - 4};
  at.nameLabel = Placement::Inset(at.nameFrame, 8);
  // Ends at Hs - 44, so the text buttons, 44 high, fill the rest down to the screen's lower edge.
  at.descriptionFrame = {W - side, 148, side, Hs - 192};
  at.descriptionDown = {W - 54, Hs - 44};
  at.descriptionUp = {W - 113, Hs - 44};
  at.grid = {gx, 63};
  // Three rows end at 63 + 3 * (H + 124) + 8 = 3 * H + 443, and the box follows 3 below with the
  // width of the grid, 776 for 6 columns or 648 for 5.
  at.statusFrame = {gx, 3 * H + 446, columns * (kCellWidth + 8) + 8, 66};
  at.trade = {buttons, 3 * H + 518};
  at.leave = {buttons + 126, 3 * H + 518};
  at.gridUp = {first ? 616 : 471, 3 * H + 518};
  at.gridDown = {first ? 707 : 562, 3 * H + 518};
  at.buyTab = {gx, 57 - H};
  at.sellTab = {gx + 150, 57 - H};
  Place(at, "controls/inventory/backgroundI16x9"_picture, columns, 3, false, 76);
}

void SStateShop::BuildLayout30() {
  BuildLayout28();
}
