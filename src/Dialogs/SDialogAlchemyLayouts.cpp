/*
 * Positions the alchemy dialog's controls for the current screen. A layout code picks a shape,
 * which sets the dialog's size, the text widths, the button size and whether the potion list
 * stands beside or under the slots. Layout then works downwards: the tool, the three slots, the
 * potion list, and OK with Cancel. Coordinates are screen coordinates, and many are read back from
 * a control placed just before, so the blocks cannot be reordered freely. Font metrics and the
 * size of the stone corner also feed the sums.
 */
#include <algorithm>

#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Dialogs/SDialogAlchemy.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"

namespace {

constexpr uint32_t kAlchemyLayoutsWhite = 0xFFFFFFFFu;
constexpr uint32_t kAlchemyLayoutsBody = 0xFFC8C8C8u;

// What differs between the three groups of screens.
struct AlchemyLayoutsShape {
  bool fullScreen = false;  // the whole screen without an outer frame
  bool listBelow = false;   // the potion list under the slots instead of beside them
  int32_t width = 1330, height = 1000;
  int32_t toolTextWidth = 600, slotTextWidth = 600;
  int32_t titleX = 0, titleY = 0;  // full screen only
  // Side of the stepping buttons next to the tool and slot pictures; the potion list's own buttons
  // are 52 on each shape.
  int32_t buttonSize = 44;
};

// Starts from the defaults and overrides what a group of codes changes. The screen width matters
// only to the full-screen codes, where it decides the place of the list.
AlchemyLayoutsShape AlchemyShapeOf(int32_t code, int32_t screenW) {
  AlchemyLayoutsShape s;
  switch (code) {
    case 21:
    case 24:
    case 26:
      s.width = 1040;
      s.height = 1400;
      s.toolTextWidth = 540;
      s.slotTextWidth = 710;
      s.listBelow = true;
      return s;
    case 27:
    case 28:
    case 29:
    case 30:
      s.fullScreen = true;
      s.titleX = code == 30 ? 0 : 20;
      s.titleY = code == 27 ? 5 : 0;
      s.toolTextWidth = code == 27 || code == 29 ? 540 : 600;
      s.slotTextWidth = code == 30 ? 565 : 570;
      // The same 52 stands in the width sum below, so the two must change together. With a slot
      // text of 570 the sum is 1330: a screen of 1330 keeps the list beside the slots, one of 1329
      // puts it below. The closing 72 is a gap of 10, a list button of 52 and a margin of 10.
      s.buttonSize = 52;
      // Beside the slots when the screen is wide enough for the list and its buttons.
      s.listBelow = 10 + 116 + 10 + 52 + 10 + s.slotTextWidth + 40 + 450 + 72 > screenW;
      return s;
    // Other codes keep the defaults: a framed dialog of 1330 x 1000 with the list beside the
    // slots.
    default:
      return s;
  }
}

}  // namespace

void SDialogAlchemy::Layout() {
  // Empties the window first, because the code below adds its controls afresh on each call.
  ClearChildren();
  backgroundImage = Picture("controls/general/background"_picture);
  backgroundPicture = nullptr;
  drawBackground = 1;
  const int32_t code = ScreenLayoutCode({"Dialogs/SDialogAlchemy", 84});
  const int32_t screenW = Context().LogicalWidth();
  const int32_t screenH = Context().LogicalHeight();
  const AlchemyLayoutsShape shape = AlchemyShapeOf(code, screenW);
  const SControlPictures& pictures = Context().Pictures();
  const int32_t Ht = font->GetTextHeight();
  const int32_t Hl = font->GetLineHeight();
  const Daxo::Image* corner = pictures.stoneBorder.pieces[0];
  // Without a corner picture the border counts as 0 x 0, and the title and closing buttons move
  // outwards by that much.
  const int32_t cw = corner != nullptr ? corner->width : 0;
  const int32_t ch = corner != nullptr ? corner->height : 0;
  centreOnScreen = 1;
  if (shape.fullScreen) {
    // Starting at -1 and two pixels wider than the screen, the window reaches one pixel past
    // either side: a screen of 1920 gives -1 to 1921.
    width = screenW + 2;
    height = screenH;
    x = -1;
    y = 0;
  } else {
    width = shape.width;
    height = shape.height;
    x = (screenW - width) / 2;
    y = (screenH - height) / 2;
  }

  // Adds a filled stone panel. The caller insets the content itself: 8 pixels for slot icons,
  // texts and the list, 12 for the tool icon. Hence 116 and 124 for icons of 100.
  auto panelFrame = [&](SFrameCtrl& frame, int32_t fx, int32_t fy, int32_t fw, int32_t fh) {
    frame.AddToWindowAt(this, fx, fy, fw, fh, 0);
    frame.borderSet = &pictures.stone2Border;
    frame.edgeMask = SPanels::kAllEdges;
    frame.fill = 1;
    frame.fillColour = DialogParts::kListFill;
  };
  // The label is exactly as wide as its text, because the tool heading is placed from the right
  // edge of the title.
  auto heading = [&](SLabelCtrl& label, int32_t lx, int32_t ly, const char* text) {
    label.AddToWindowAt(this, lx, ly, font->GetTextWidth(text), Ht, 0);
    label.align = SLabelCtrl::kAlignLeft;
    label.topColour = kAlchemyLayoutsWhite;
    label.bottomColour = DialogParts::kShade;
    label.SetText(text);
  };
  auto textPanel = [&](STextPanelCtrl& panel, int32_t px, int32_t py, int32_t pw, int32_t ph) {
    panel.AddToWindowAt(this, px, py, pw, ph, 0);
    panel.Setup(kAlchemyLayoutsWhite, kAlchemyLayoutsBody, 0xFF000000u, false, 0, 0, kAlchemyLayoutsWhite,
                kAlchemyLayoutsWhite);
  };
  // Only the two list buttons pass a baseId; the others are told apart by their command alone.
  auto iconButton = [&](SButtonCtrl& button, int32_t bx, int32_t by, int32_t size, const char* picture,
                        const char* pressed, int32_t command, int32_t hotkey, int32_t baseId = 0) {
    button.AddToWindowAt(this, bx, by, size, size, baseId);
    button.SetupIconPair(Picture(picture), Picture(pressed), command, hotkey);
  };
  // A picture with its pair of stepping buttons: beside it, the second at the bottom on full screens.
  auto steppers = [&](const SFrameCtrl& frame, SButtonCtrl& up, SButtonCtrl& down, bool more,
                      int32_t upCommand, int32_t downCommand) {
    const int32_t size = shape.buttonSize;
    const int32_t bx = frame.x + frame.width + 10;
    // Full screens align the lower button with the bottom of the frame: next to a slot frame of
    // 116, two buttons of 52 leave a gap of 12. Framed dialogs use a fixed gap of 10.
    const int32_t downY = shape.fullScreen ? frame.y + frame.height - size : frame.y + size + 10;
    iconButton(up, bx, frame.y, size,
               more ? "controls/inventory/moreup"_picture : "controls/inventory/itemdescup"_picture,
               more ? "controls/inventory/moreupp"_picture : "controls/inventory/itemdescupp"_picture,
               upCommand, 0);
    iconButton(down, bx, downY, size,
               more ? "controls/inventory/moredown"_picture : "controls/inventory/itemdescdown"_picture,
               more ? "controls/inventory/moredownp"_picture : "controls/inventory/itemdescdownp"_picture,
               downCommand, 0);
  };

  if (!shape.fullScreen) {
    outerFrame.AddToWindowAt(this, x, y, width, height, 0);
    outerFrame.borderSet = &pictures.stoneBorder;
    outerFrame.edgeMask = SPanels::kAllEdges;
    // Left unfilled so that the window's own background stays visible inside the border.
    outerFrame.fill = 0;
    heading(titleLabel, x + cw + 20, y + ch + 15, kTitle);
  } else {
    heading(titleLabel, shape.titleX, shape.titleY, kTitle);
  }

  // Step 1: the mortar and pestle.
  heading(toolHeading, titleLabel.x + titleLabel.width + 80, titleLabel.y, kToolHeading);
  const int32_t toolFrameX = shape.fullScreen ? 10 : toolHeading.x;
  panelFrame(toolIconFrame, toolFrameX, toolHeading.y + Ht + 12, 124, 124);
  toolIcon.AddToWindowAt(this, toolIconFrame.x + 12, toolIconFrame.y + 12, 100, 100, 0);
  // The upper button steps to the previous tool, the lower one to the next. This call must come
  // before the text frame, which is placed from the upper button's x.
  steppers(toolIconFrame, previousToolButton, nextToolButton, shape.fullScreen, kCommandPreviousTool,
           kCommandNextTool);
  // Two text lines high, plus the inset of 8 above and below.
  panelFrame(toolTextFrame, previousToolButton.x + shape.buttonSize + (shape.fullScreen ? 10 : 16),
             toolIconFrame.y, shape.toolTextWidth, 2 * Hl + 16);
  textPanel(toolText, toolTextFrame.x + 8, toolTextFrame.y + 8, toolTextFrame.width - 16,
            toolTextFrame.height - 16);

  // Step 2: the three slots.
  const int32_t ingredientY =
      shape.fullScreen ? toolIconFrame.y + toolIconFrame.height + 12 : titleLabel.y + 210;
  heading(ingredientHeading, shape.fullScreen ? 10 : titleLabel.x, ingredientY, kIngredientHeading);
  // Framed dialogs put a slot every 196 pixels, 116 for the frame and 80 for the gap.
  const int32_t slotGap = shape.fullScreen ? 12 : 80;
  int32_t frameY = ingredientHeading.y + Ht + 12;
  for (int32_t k = 0; k < kSlots; ++k) {
    SFrameCtrl& iconFrame = slotIconFrames[size_t(k)];
    panelFrame(iconFrame, ingredientHeading.x, frameY, 116, 116);
    SItemIconCtrl& icon = slotIcons[size_t(k)];
    // Each slot icon carries its own id, 878 to 880, and takes pointer input, unlike the tool
    // icon, which is given neither here.
    icon.AddToWindowAt(this, iconFrame.x + 8, iconFrame.y + 8, 100, 100, kCommandSlotIcon[k]);
    icon.inputMask = SCtrl::kInputPointer;
    icon.tooltipText = "Cliquez ici";
    steppers(iconFrame, slotMinusButtons[size_t(k)], slotPlusButtons[size_t(k)], shape.fullScreen && k == 0,
             kCommandSlotMinus[k], kCommandSlotPlus[k]);
    SFrameCtrl& textFrame = slotTextFrames[size_t(k)];
    // The offset clears the stepping buttons: 10 + 52 + 10 on full screens, and 70 in framed
    // dialogs, where the buttons end at 54 and leave 16.
    panelFrame(textFrame,
               iconFrame.x + iconFrame.width + (shape.fullScreen ? 10 + shape.buttonSize + 10 : 70),
               iconFrame.y, shape.slotTextWidth, 3 * Hl + 16);
    STextPanelCtrl& text = slotTexts[size_t(k)];
    textPanel(text, textFrame.x + 8, textFrame.y + 8, textFrame.width - 16, 3 * Hl);
    text.singleLineTitle = 1;
    // With the small gap of full screens the taller of icon and text decides the next row. Three
    // lines plus 16 outgrow the icon frame of 116 once a line is 34 pixels or more.
    frameY = shape.fullScreen
                 ? std::max(iconFrame.y + iconFrame.height, textFrame.y + textFrame.height) + slotGap
                 : iconFrame.y + iconFrame.height + slotGap;
  }

  // Step 3: the potions.
  const SFrameCtrl& lastText = slotTextFrames[kSlots - 1];
  if (!shape.listBelow) {
    heading(potionHeading, slotTexts[0].x + slotTexts[0].width + 40, ingredientHeading.y, kPotionHeading);
    const int32_t listY = potionHeading.y + Ht + 10;
    // In a framed dialog the list ends level with the third slot's text frame; on full screens it
    // has a fixed height of six text lines.
    const int32_t listH = shape.fullScreen ? 6 * Hl + 16 : lastText.y + lastText.height - listY;
    panelFrame(listFrame, potionHeading.x, listY, 450, listH);
  } else {
    // Measured from the text, which ends 8 pixels inside its frame, so the heading starts 2 pixels
    // below that frame.
    heading(potionHeading, ingredientHeading.x, slotTexts[kSlots - 1].y + slotTexts[kSlots - 1].height + 10,
            kPotionHeading);
    // The list shares the right edge of the slot texts. On full screens it gives up 62 pixels, a
    // gap of 10 and a button of 52, so that its buttons end on that edge instead.
    const int32_t right = lastText.x + lastText.width;
    panelFrame(listFrame, potionHeading.x, potionHeading.y + Ht + 10,
               shape.fullScreen ? right - potionHeading.x - 62 : right - potionHeading.x, 6 * Hl + 16);
  }
  potionList.AddToWindowAt(this, listFrame.x + 8, listFrame.y + 8, listFrame.width - 16,
                           listFrame.height - 16, kCommandList);
  potionList.Setup(kAlchemyLayoutsBody, 0xFF000000u, nullptr);
  // The panel behind already supplies fill and border, so the list box draws neither.
  potionList.drawBackground = 0;
  potionList.drawFrame = 0;
  iconButton(listUpButton, listFrame.x + listFrame.width + 10, listFrame.y, 52,
             "controls/inventory/moreup"_picture, "controls/inventory/moreupp"_picture, kCommandListUp, 0,
             kCommandListUp);
  iconButton(listDownButton, listUpButton.x, listUpButton.y + 62, 52, "controls/inventory/moredown"_picture,
             "controls/inventory/moredownp"_picture, kCommandListDown, 0, kCommandListDown);

  // OK and Cancel, centred under the dialog.
  const int32_t okY = shape.fullScreen ? height - 96 : y + height - ch - 96;
  // The pair is 207 wide, two buttons of 96 with 15 between them, which gives Cancel its offset of
  // 111. Buttons of 76 placed 96 up leave 20 pixels beneath them.
  okButton.AddToWindowAt(this, x + (width - 207) / 2, okY, 96, 76, 0);
  okButton.SetupIconPair(Picture("controls/inventory/ok"_picture), Picture("controls/inventory/okp"_picture),
                         kCommandOk, 7);
  cancelButton.AddToWindowAt(this, okButton.x + 111, okY, 96, 76, 0);
  cancelButton.SetupIconPair(Picture("controls/inventory/exit"_picture),
                             Picture("controls/inventory/exitp"_picture), kCommandCancel, 10);
}
