// The inventory's common layout (background and tab bar), the page dispatcher and the items page's
// builders, one per screen layout code, from one table of anchors and the rules of their families.
#include <cstdio>

#include "Controls/GameKey.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "States/SStateInventory.h"

namespace {

// Shared by the item grid and by both frames PlaceItems draws, so a change here alters the backing
// of the whole items page. The high byte is the alpha, 0xa0, which lets the background show
// through.
constexpr uint32_t kLayoutsPanelFill = 0xa0000000u;
constexpr uint32_t kTabBarFill = 0x14ffffffu;
// PlaceTabBar steps its buttons by fixed numbers (76, 84, 96, 104) chosen against this width and
// height, not computed from them. Change the size and those steps and bar heights must change too.
constexpr int32_t kTabW = 96;
constexpr int32_t kTabH = 76;

// The family of an items layout: A 19, 20; B 22, 23, 25; C 21, 24, 26; D 27, 29; E 28, 30.
char FamilyOf(int32_t code) {
  // The letter picks the placement rules in ComputeItemsPlacement. A code outside 19 to 30 would
  // fall into E through the default, so callers must have checked the range first.
  switch (code) {
    case 19:
    case 20:
      return 'A';
    case 22:
    case 23:
    case 25:
      return 'B';
    case 21:
    case 24:
    case 26:
      return 'C';
    case 27:
    case 29:
      return 'D';
    default:
      return 'E';
  }
}

// One row of fixed pixel positions. Columns and rows count cells, and the grid's pixel size is
// derived from them. ComputeItemsPlacement replaces frameW for family D and frameX for family E
// with values taken from W, so the table's numbers there have no effect.
struct Anchor {
  int32_t gridX, gridY, columns, rows;
  int32_t frameX, frameY, frameW, frameH;  // frame x and w are relative to W where `frameFromW` says so
};

// The format must hold exactly one %s, which receives the name of the bound key. A result longer
// than 127 characters is cut by snprintf but still terminated.
std::string WithKey(const char* format, const Preferences::KeyBinding& binding) {
  char text[128];
  std::snprintf(text, sizeof text, format, binding.Name());
  return text;
}

}  // namespace

// ---- The common layout

void SStateInventory::LayoutCommon() {
  // Comes before anything is added, because PlaceTabBar and LayoutPage add their controls to this
  // window anew on each layout.
  ClearChildren();
  const int32_t code = Context().ScreenLayoutCode();
  if (code < 19 || code > 30) FATAL_ERROR("States/SStateInventory", 413);
  const char* background = "controls/inventory/background16x9"_picture;
  // Codes 19 and 23 have no case and keep the 16x9 picture set above.
  switch (code) {
    case 20:
    case 25:
      background = "controls/inventory/background16x10"_picture;
      break;
    case 22:
      background = "controls/inventory/background4x3"_picture;
      break;
    case 21:
      background = "controls/inventory/background3x4"_picture;
      break;
    case 24:
      background = "controls/inventory/background9x16"_picture;
      break;
    case 26:
      background = "controls/inventory/background10x16"_picture;
      break;
    case 27:
    case 29:
      background = "controls/inventory/backgroundI9x16"_picture;
      break;
    case 28:
    case 30:
      background = "controls/inventory/backgroundI16x9"_picture;
      break;
    default:
      break;
  }
  backgroundImage = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(background);
  drawBackground = 1;
  // The size has to be stored before the two calls below: PlaceTabBar takes W and H from width and
  // height, and PlaceItems hands the same two fields to ComputeItemsPlacement.
  x = 0;
  y = 0;
  width = Context().LogicalWidth();
  height = Context().LogicalHeight();
  PlaceTabBar(code);
  LayoutPage();
}

// Works in two steps: the branches choose the bar and fill in the positions for one group of
// codes, then one shared loop places the buttons. The groups match the families of FamilyOf: A and
// B get a side column, C and D a bottom bar, E a left bar.
void SStateInventory::PlaceTabBar(int32_t code) {
  const int32_t W = width;
  const int32_t H = height;
  SControlPictures& pictures = Context().Pictures();
  // The order is a contract: index i also selects the command kCommandItemsTab + i and the picture
  // set inventoryModeTabs[i], and HighlightTab compares it with mode.
  SButtonCtrl* tabs[4] = {&itemsTabButton, &characterTabButton, &questsTabButton, &spellsTabButton};
  int32_t tabX[4] = {};
  int32_t tabY[4] = {};
  int32_t closeX = 0;
  int32_t closeY = 0;
  const bool sideColumn = code == 19 || code == 20 || code == 22 || code == 23 || code == 25;
  auto bar = [&](int32_t bx, int32_t by, int32_t bw, int32_t bh) {
    tabBarFrame.AddToWindowAt(this, bx, by, bw, bh, 0);
    tabBarFrame.borderSet = &pictures.stoneBorder;
    tabBarFrame.fill = 1;
    tabBarFrame.fillColour = kTabBarFill;
    tabBarFrame.edgeMask = 15;
  };
  if (sideColumn) {
    // These codes show a picture instead of the framed bar. The step of 76 equals the button
    // height, so the tabs touch: tops at 26, 102, 178 and 254, the last ending at 330, with the
    // close button apart at 374.
    panelPicture.CreateSized(this, "controls/inventory/panel"_picture, 0, 0);
    for (int i = 0; i < 4; ++i) {
      tabX[i] = 15;
      tabY[i] = 26 + 76 * i;
    }
    closeX = 15;
    closeY = 374;
  } else if (code == 21 || code == 24 || code == 26) {
    // The 76 high buttons start at H - 88 in a bar of 100, leaving 12 above and 12 below. The tabs
    // stand edge to edge at x 20, 116, 212 and 308, and the close button ends 20 short of the
    // right edge.
    bar(0, H - 100, W, 100);
    for (int i = 0; i < 4; ++i) {
      tabX[i] = 20 + 96 * i;
      tabY[i] = H - 88;
    }
    closeX = W - 116;
    closeY = H - 88;
  } else if (code == 27 || code == 29) {
    // A lower bar than the one above: 8 remain over and under the buttons. The step of 104 leaves
    // gaps of 8 between tabs 96 wide. The quests page subtracts the same 92 from its background
    // height.
    bar(0, H - 92, W, 92);
    for (int i = 0; i < 4; ++i) {
      tabX[i] = 20 + 104 * i;
      tabY[i] = H - 84;
    }
    closeX = W - 116;
    closeY = H - 84;
  } else {
    // The bar is 114 wide and as high as the screen; the quests page starts its background at that
    // x. The close button hangs from the bottom, its lower edge at H - 102 + 76, that is 26 above
    // H.
    bar(0, 0, 114, H);
    for (int i = 0; i < 4; ++i) {
      tabX[i] = 10;
      tabY[i] = 26 + 84 * i;
    }
    closeX = 10;
    closeY = H - 102;
  }
  for (int i = 0; i < 4; ++i) {
    tabs[i]->AddToWindowAt(this, tabX[i], tabY[i], kTabW, kTabH, kCommandItemsTab + i);
    tabs[i]->SetupIconSet(pictures.inventoryModeTabs[i], kCommandItemsTab + i, 0);
    // The buttons are members that outlive a layout, so a text set for a side-column screen has to
    // be removed when another screen layout follows.
    tabs[i]->tooltipText.clear();
  }
  closeButton.AddToWindowAt(this, closeX, closeY, kTabW, kTabH, kCommandClose);
  closeButton.SetupIconSet(pictures.exitButton, kCommandClose, kKeyCancel);
  closeButton.tooltipText.clear();
  // Only the side-column layouts give these buttons tooltips. The key names are read at layout
  // time, so a changed binding appears after the next layout.
  if (sideColumn) {
    const Preferences& preferences = Context().GetPreferences();
    itemsTabButton.tooltipText = WithKey("Inventaire (%s)", preferences.keyInventory);
    characterTabButton.tooltipText = WithKey("Personnage (%s) ", preferences.keyCharacter);
    questsTabButton.tooltipText = WithKey("Qu<tes (%s) ", preferences.keyQuests);
    spellsTabButton.tooltipText = WithKey("Sorts (%s)", preferences.keySpells);
    closeButton.tooltipText = "Retour au jeu";
    characterTabButton.minTooltipWidth = 280;
    questsTabButton.minTooltipWidth = 220;
  }
}

void SStateInventory::HighlightTab() {
  SButtonCtrl* tabs[4] = {&itemsTabButton, &characterTabButton, &questsTabButton, &spellsTabButton};
  for (int i = 0; i < 4; ++i) {
    // mode is compared with the tab index directly, so the page modes must keep the order of the
    // tabs. With mode 2 the quests tab gains the flag and tabs 0, 1 and 3 lose it. In a mode
    // outside items to spells the flags are not cleared.
    if (i == mode)
      tabs[i]->state |= SCtrl::kHighlighted;
    else if (mode >= kModeItems && mode <= kModeSpells)
      tabs[i]->state &= uint16_t(~SCtrl::kHighlighted);
  }
}

// ---- The page dispatcher

void SStateInventory::LayoutPage() {
  // Runs at the end of LayoutCommon, when the window's size and the tab bar are in place. Each
  // page adds its own controls; a mode without a page ends in the fatal error.
  switch (mode) {
    case kModeItems:
      LayoutItems();
      return;
    case kModeCharacter:
      // The character sheet's sub-pages place their own controls; 3 is no sub-page.
      if (characterSubPage != 0 && characterSubPage != 1 && characterSubPage != 2 && characterSubPage != 4)
        FATAL_ERROR("States/SStateInventory", 608);
      return;
    case kModeQuests:
      LayoutQuestsPage();
      return;
    case kModeSpells:
      // The list's row is taken before its controls are placed anew.
      spellRowToRestore = spellList.selection;
      LayoutSpells();
      return;
    default:
      FATAL_ERROR("States/SStateInventory", 618);
  }
}

void SStateInventory::LayoutItems() {
  const int32_t code = Context().ScreenLayoutCode();
  // The code is read afresh here, so its range is checked again. This also makes the default of
  // the switch below mean 30 and nothing else.
  if (code < 19 || code > 30) FATAL_ERROR("States/SStateInventoryItems", 226);
  // The handChoiceBox and the dialogs draw with the current display and font.
  handChoiceBox.Attach(game);
  switch (code) {
    case 19:
      LayoutItems19();
      break;
    case 20:
      LayoutItems20();
      break;
    case 21:
      LayoutItems21();
      break;
    case 22:
      LayoutItems22();
      break;
    case 23:
      LayoutItems23();
      break;
    case 24:
      LayoutItems24();
      break;
    case 25:
      LayoutItems25();
      break;
    case 26:
      LayoutItems26();
      break;
    case 27:
      LayoutItems27();
      break;
    case 28:
      LayoutItems28();
      break;
    case 29:
      LayoutItems29();
      break;
    default:
      LayoutItems30();
      break;
  }
}

// ---- The items builders

SStateInventory::ItemsPlacement SStateInventory::ComputeItemsPlacement(int32_t code, int32_t W, int32_t H,
                                                                       int32_t th, int32_t measure) {
  // One row per code, in code order from 19 to 30. The function touches no control: it turns a
  // row, the screen size and the text height into boxes that PlaceItems then applies. measure
  // matters for code 30 only and is passed as 0 otherwise.
  static constexpr Anchor kAnchors[12] = {
      {166, 88, 10, 7, 1459, 21, 430, 985},  // 19
      {135, 88, 9, 7, 1280, 21, 430, 985},   // 20
      {10, 640, 8, 4, 5, 15, 1010, 538},     // 21
      {125, 50, 7, 7, 1006, 21, 430, 985},   // 22
      {165, 50, 10, 7, 1470, 10, 430, 985},  // 23
      {10, 640, 8, 8, 5, 15, 1010, 538},     // 24
      {140, 50, 9, 7, 1283, 10, 430, 985},   // 25
      {10, 640, 8, 6, 5, 15, 1010, 538},     // 26
      {0, 690, 6, 3, -5, -5, 11, 538},       // 27: frame w is W + 11
      {132, 91, 6, 4, -431, 0, 430, 706},    // 28: frame x is W - 431
      {0, 624, 6, 2, -5, -5, 11, 538},       // 29
      {150, 94, 4, 4, -431, 0, 430, 706},    // 30
  };
  // Needs a code from 19 to 30, since the index is code - 19; code 27 reads row 8.
  const Anchor& a = kAnchors[code - 19];
  const char family = FamilyOf(code);
  ItemsPlacement p;
  p.columns = a.columns;
  p.rows = a.rows;
  // A cell of 116 and a line of 8 make a pitch of 124, and the extra 8 is the closing line. Code
  // 19 has 10 by 7 cells, so 1248 by 876, which puts gridRight at 1414 and gridBottom at 964.
  p.grid = {a.gridX, a.gridY, a.columns * 124 + 8, a.rows * 124 + 8};
  p.frame = {a.frameX, a.frameY, a.frameW, a.frameH};
  // From x -5 with width W + 11 the frame reaches W + 6, so its left and right edges lie off the
  // screen.
  if (family == 'D') p.frame.w = W + 11;
  // Ties the frame to the right side: 430 wide from W - 431, it ends at W - 1.
  if (family == 'E') p.frame.x = W - 431;
  const int32_t gridRight = p.grid.x + p.grid.w;
  const int32_t gridBottom = p.grid.y + p.grid.h;
  const Box& f = p.frame;

  // The 2 remains for family B; the tests below overwrite it for the others. Family A centres the
  // line in the space above the grid less 16: with grid.y 88 and th 40, (88 - 16 - 40) / 2 + 16
  // gives 32.
  int32_t tabY = 2;
  if (family == 'A') tabY = (p.grid.y - 16 - th) / 2 + 16;
  if (family == 'C') tabY = 592;
  if (code == 27) tabY = 632;
  if (code == 29) tabY = 580;
  if (code == 28) tabY = (p.grid.y - th) / 2;
  if (code == 30) tabY = 0;
  p.ownTab = {p.grid.x, tabY, family == 'A' ? 250 : 240, th};
  // Code 30 stacks the two lines. Side by side they would span x 150 to 640 and run into the
  // filter buttons, which start at 434 there.
  if (code == 30)
    p.containerTab = {p.ownTab.x, p.ownTab.y + th, measure, th};
  else
    p.containerTab = {p.ownTab.x + p.ownTab.w, p.ownTab.y, 250, th};

  // The doll sits 5 inside the frame, and its 420 width leaves 5 on the right of a 430 wide frame.
  // In family D, whose frame starts at -5, the doll lands exactly at 0, 0.
  p.doll = {f.x + 5, f.y + 5, 420, 528};
  const Box& d = p.doll;
  for (int i = 0; i < 2; ++i) {
    // Each set has two buttons, one on either side of the doll, all at the same height. Offsets
    // are from the doll, so they follow it: for code 19 set 1 is at x 1477 and 1754, set 2 at 1555
    // and 1831.
    p.weaponSet1[i] = {d.x + (i == 0 ? 13 : 290), d.y + 259, 40, 40};
    p.weaponSet2[i] = {d.x + (i == 0 ? 91 : 367), d.y + 259, 40, 40};
  }

  // This box serves both the hide and the show button. It lies below the frame, except in family
  // C, where it stands 10 to the right of it. Family E may use f.h as the lower edge because its
  // frames start at y 0.
  switch (family) {
    case 'A':
    case 'B':
      p.hide = {f.x + f.w - 49, 1015, 44, 44};
      break;
    case 'C':
      p.hide = {f.x + f.w + 10, f.y, 44, 44};
      break;
    case 'D':
      p.hide = {0, f.y + f.h, 44, 44};
      break;
    default:
      p.hide = {f.x + f.w - 49, f.h, 44, 44};
      break;
  }
  // Must follow the hide box, whose position supplies the row, or in family C the column, of these
  // two buttons.
  switch (family) {
    case 'A':
    case 'B':
      p.descriptionUp = {d.x, p.hide.y, 44, 44};
      p.descriptionDown = {p.descriptionUp.x + 52, p.hide.y, 44, 44};
      break;
    case 'C':
      p.descriptionUp = {p.hide.x, f.y + f.h - 96, 44, 44};
      p.descriptionDown = {p.descriptionUp.x, p.descriptionUp.y + 52, 44, 44};
      break;
    case 'D':
      // Tells PlaceItems to add the down button before the up button. The down button is also
      // placed first here, because the up button is measured 59 to the left of it.
      p.descriptionDownFirst = true;
      p.descriptionDown = {code == 27 ? W - 44 : d.x + d.w - 44, p.hide.y, 44, 44};
      p.descriptionUp = {p.descriptionDown.x - 59, p.hide.y, 44, 44};
      break;
    default:
      p.descriptionUp = {d.x, p.hide.y, 44, 44};
      p.descriptionDown = {p.descriptionUp.x + 59, p.hide.y, 44, 44};
      break;
  }
  // These families hang the buttons from the grid's left edge, the others from its right edge. The
  // 75 clears the gold frame, which covers 3 to 69 below the grid; family A has that frame beside
  // the buttons, so 10 is enough.
  if (family == 'A' || family == 'B' || family == 'C') {
    p.gridUp = {p.grid.x, gridBottom + (family == 'A' ? 10 : 75), 52, 52};
    p.gridDown = {p.gridUp.x + 65, p.gridUp.y, 52, 52};
  } else {
    p.gridDownFirst = true;
    // Any value here must stay above 69, the lower edge of the gold frame measured from the grid's
    // bottom.
    const int32_t below = code == 29 ? 70 : code == 30 ? 72 : 75;
    p.gridDown = {gridRight - 96, gridBottom + below, 76, 76};
    p.gridUp = {p.gridDown.x - 91, p.gridDown.y, 76, 76};
  }
  // Family A centres the button between the grid and a margin of 92 at the bottom. For code 19
  // with H 1080 that is 964 + (1080 - 964 - 92) / 2 = 976.
  if (family == 'A')
    p.pickUp = {p.gridDown.x + 80, gridBottom + (H - gridBottom - 92) / 2, 96, 76};
  else if (family == 'B' || family == 'C')
    p.pickUp = {p.gridDown.x + 80, p.gridUp.y, 96, 76};
  else
    p.pickUp = {p.grid.x + 20, p.gridUp.y, 96, 76};
  p.use = {p.pickUp.x + 120, p.pickUp.y, 96, 76};

  // The filter buttons are 44 high, so this row ends 5 above the grid in family A and 2 above it
  // in the others.
  const int32_t row1 = p.grid.y - (family == 'A' ? 49 : 46);
  const bool twoRows = family == 'D' || family == 'E';
  for (int i = 8; i >= 1; --i) {
    // Positions count leftwards from the grid's right edge. Code 19 puts filter 8 at x 1370 and
    // filter 1 at 1062 in one row. With two rows, 5 to 8 stay in the lower one and 1 to 4 go above
    // them in the same columns.
    if (i >= 5 || !twoRows)
      p.filters[i] = {gridRight - 44 - 44 * (8 - i), row1, 44, 44};
    else
      p.filters[i] = {gridRight - 44 - 44 * (4 - i), row1 - 44, 44, 44};
  }
  // Filter 0 is set apart to the left of filter 1, so it can only be placed after the loop. With
  // two rows it sits half a button up, between them: for code 27 the rows are at 644 and 600 and
  // it is at 622.
  if (!twoRows)
    p.filters[0] = {p.filters[1].x - 54, row1, 44, 44};
  else
    p.filters[0] = {p.filters[1].x - (code == 30 ? 44 : 65), row1 - 22, 44, 44};

  // Family A puts the frame in the button row and stretches it to the grid's right edge: 1414 -
  // 700 = 714 wide for code 19. Elsewhere it lies directly under the grid at the grid's width.
  if (family == 'A')
    p.goldFrame = {code == 19 ? 700 : 540, p.pickUp.y, gridRight - (code == 19 ? 700 : 540), 76};
  else
    p.goldFrame = {p.grid.x, gridBottom + 3, p.grid.w, 66};
  p.goldLabel = {p.goldFrame.x + 8, p.goldFrame.y + 8, p.goldFrame.w - 16, p.goldFrame.h - 16};
  return p;
}

// Applies the computed boxes for one code. It reads width and height, so LayoutCommon must have
// set them, and it needs font for the text height.
void SStateInventory::PlaceItems(int32_t code) {
  SControlPictures& pictures = Context().Pictures();
  const int32_t th = font->GetTextHeight();
  const ItemsPlacement p =
      ComputeItemsPlacement(code, width, height, th, code == 30 ? font->GetTextWidth("H Contenant") : 0);
  const bool tooltips = code == 19 || code == 20;
  auto at = [this](SCtrl& control, const Box& box, int32_t id) {
    control.AddToWindowAt(this, box.x, box.y, box.w, box.h, id);
  };
  // Adds the control, gives it pictures and command, then assigns the tooltip in either case.
  // Outside codes 19 and 20, or with a null tooltip, it becomes empty, which drops any text left
  // from an earlier layout.
  auto button = [&](SButtonCtrl& control, const Box& box, SMediaObject* const* set, int32_t command,
                    const char* tooltip) {
    at(control, box, 0);
    control.SetupIconSet(set, command, 0);
    control.tooltipText = tooltips && tooltip != nullptr ? tooltip : "";
  };
  auto frame = [&](SFrameCtrl& control, const Box& box) {
    at(control, box, 0);
    control.borderSet = &pictures.stone2Border;
    control.fill = 1;
    control.fillColour = kLayoutsPanelFill;
    control.edgeMask = 15;
  };

  // 1. The grid: cells of 116 between lines of 8.
  at(itemGrid, p.grid, kCommandGrid);
  // 116 and the line of 8 must agree with the pitch of 124 in ComputeItemsPlacement, or the cells
  // no longer fill the box.
  itemGrid.Setup(kLayoutsPanelFill, &pictures.selectBorder, &pictures.borderSet8, 116, 116, p.columns, p.rows,
                 0, 10, false);
  // 2-4. The two lines over the grid.
  at(ownItemsTab, p.ownTab, 0);
  ownItemsTab.SetupBulleted("Vos objets", kCommandOwnItems, 0xffc8c8c8u, 0xff1affffu, 0xff585858u);
  // Set again after the setup, so the width is the placement's whatever SetupBulleted leaves in
  // it.
  ownItemsTab.width = p.ownTab.w;
  at(containerTab, p.containerTab, 0);
  containerTab.SetupBulleted(containerObject != nullptr ? "Container" : "Au sol", kCommandContainer,
                             0xffc8c8c8u, 0xff1affffu, 0xff585858u);
  containerTab.width = p.containerTab.w;
  (containerView ? containerTab : ownItemsTab).state |= SCtrl::kHighlighted;
  (containerView ? ownItemsTab : containerTab).state &= uint16_t(~SCtrl::kHighlighted);
  // 5-8. The doll in its frame with the weapon-set buttons.
  frame(equipmentFrame, p.frame);
  at(equipment, p.doll, kCommandDoll);
  equipment.InitSlotLayout();
  for (int i = 0; i < 2; ++i) {
    // Handles one button of each set per pass. Both buttons of a set send the same command, so
    // either one selects that set.
    for (SButtonCtrl* b : {&weaponSet1Buttons[i], &weaponSet2Buttons[i]}) {
      const bool first = b == &weaponSet1Buttons[i];
      at(*b, first ? p.weaponSet1[i] : p.weaponSet2[i], 0);
      b->SetupIconPair(pictures.transparentButton[0], pictures.transparentButton[1],
                       first ? kCommandWeaponSet1 : kCommandWeaponSet2, 0);
      b->tooltipText = tooltips ? (first ? "Arme primaire" : "Arme secondaire") : "";
    }
  }
  UpdateWeaponSetButtons();
  // 9-11. The doll's buttons and the description.
  button(hideEquipmentButton, p.hide, pictures.itemsModeDescButton, kCommandHideEquipment, "Cacher portage");
  button(showEquipmentButton, p.hide, pictures.itemsModePicButton, kCommandShowEquipment, "Voir portage");
  // Both branches place the same two buttons; only the order in which they join the window
  // differs.
  if (p.descriptionDownFirst) {
    button(descriptionDownButton, p.descriptionDown, pictures.itemDescDownButton, kCommandDescriptionDown,
           nullptr);
    button(descriptionUpButton, p.descriptionUp, pictures.itemDescUpButton, kCommandDescriptionUp, nullptr);
  } else {
    button(descriptionUpButton, p.descriptionUp, pictures.itemDescUpButton, kCommandDescriptionUp, nullptr);
    button(descriptionDownButton, p.descriptionDown, pictures.itemDescDownButton, kCommandDescriptionDown,
           nullptr);
  }
  PlaceItemDescription();
  // 12-13. The grid's page buttons, then pick up, drop and use.
  if (p.gridDownFirst) {
    button(gridPageDownButton, p.gridDown, pictures.moreDownButton, kCommandGridPageDown, nullptr);
    button(gridPageUpButton, p.gridUp, pictures.moreUpButton, kCommandGridPageUp, nullptr);
  } else {
    button(gridPageUpButton, p.gridUp, pictures.moreUpButton, kCommandGridPageUp, nullptr);
    button(gridPageDownButton, p.gridDown, pictures.moreDownButton, kCommandGridPageDown, nullptr);
  }
  button(pickUpButton, p.pickUp, pictures.pickUpButton, kCommandPickUp, "Prendre objet");
  const std::string dropTip = WithKey("Jeter un objet (%s)", Context().GetPreferences().keyDropItem);
  button(dropButton, p.pickUp, pictures.dropButton, kCommandDrop, dropTip.c_str());
  // assign replaces the whole list with one entry, so repeated layouts do not pile up copies of
  // the key.
  dropButton.hotkeys.assign(1, kKeyDropItem);
  button(useButton, p.use, pictures.alchemyButton, kCommandUse, nullptr);
  // 14-15. The filter buttons, from the right.
  static const char* const kFilterTips[9] = {"Voir tous les objets",
                                             "Voir les armes",
                                             "Voir les armures",
                                             "Voir les bijoux",
                                             "Voir livres, notes et cartes",
                                             "Montrer objets d'alchimie",
                                             "Voir potions",
                                             "Voir livres et parchemins",
                                             "Objets utiles"};
  // Index i links box, picture, command and tooltip, so the four sequences must keep one order.
  for (int i = 8; i >= 0; --i) {
    button(filterButtons[i], p.filters[i], pictures.itemCategoryButtons[i], kCommandFirstFilter + i,
           kFilterTips[i]);
    filterButtons[i].hasDisabledPicture = 1;
  }
  // Called once the nine buttons have been set up.
  UpdateFilterButtons();
  // 16-17. The gold and weight line in its frame; the refresh fills it.
  frame(goldFrame, p.goldFrame);
  at(goldLabel, p.goldLabel, 0);
  goldLabel.align = SLabelCtrl::kAlignCentre | SLabelCtrl::kAlignMiddle;
  goldLabel.topColour = 0xffc8c8c8u;
  goldLabel.bottomColour = 0xff000000u;
  goldLabel.SetText("");
  // 18. The hand question, kept ready for this screen.
  handChoiceBox.Attach(game);
  SPanels::ShowMessageBox(Context(), "Main gauche ou droite?", SMessageBox::kLeft | SMessageBox::kRight,
                          &handChoiceText, &handChoiceBox);
}
