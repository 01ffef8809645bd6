// The character tab's frame: portrait, name and the four sub-page choices, and the tab's commands.
#include "Core/GamePictures.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Objects/SFace.h"
#include "States/SStateInventory.h"

namespace {

// The same path is used to measure the picture and to create it, so the layout built on its width
// and height matches what is shown.
constexpr const char* kPlayerFrame = "controls/inventory/playerframe"_picture;
// The left tab bar of codes 28 and 30 is this wide.
constexpr int32_t kLeftTabBarWidth = 114;

// The row index is also the index into subPageChoices, and LayoutStatusFrame places rows 2 and 3
// specially in the two-row layouts. The subPage values are 0, 1, 2 and 4, so a sub-page must be
// looked up here and not taken from the row index.
struct SubPageChoice {
  int32_t command;
  int32_t subPage;
  const char* caption;
  const char* measure;        // codes 19..27 and 29: two blanks and the caption
  const char* narrowMeasure;  // codes 28 and 30
};
constexpr SubPageChoice kChoices[4] = {
    {SStateInventory::kCommandMainPage, 0, "G$n$ral", "  G$n$ral", "H Main"},
    {SStateInventory::kCommandSkillsPage, 1, "Talents", "  Talents", "H Skills"},
    {SStateInventory::kCommandAbilitiesPage, 2, "Dons", "  Dons", "H Abilities"},
    {SStateInventory::kCommandEffectsPage, 4, "Effets", "  Effets", "H Active effects"},
};

// One family of frame layouts; positions are filled in per code below.
struct FrameLayout {
  // Decides whether the portrait picture or the sub-page frame is added to the window first.
  bool pictureFirst;
  int32_t pictureX, pictureY;
  int32_t frameX, frameY, frameW, frameH;
  uint32_t frameFill;
  // The gap runs from the portrait picture's right edge to the name frame, the margin from the
  // name frame to the right edge of the logical width.
  int32_t nameGap, nameRightMargin;
  int32_t choiceX, choiceY;
  int32_t choiceExtra;  // added to the text width
  bool twoRows;
  int32_t rowSpacing;
};

}  // namespace

// Builds the frame first, then the sub-page stored in characterSubPage. A value without a case,
// such as 3, leaves the frame alone on the tab.
void SStateInventory::LayoutCharacterTab() {
  LayoutStatusFrame();
  switch (characterSubPage) {
    case 0:
      LayoutStatusMain();
      break;
    case 1:
      LayoutSkillsPage();
      break;
    case 2:
      LayoutAbilitiesPage();
      // Filling must follow the layout, because the number of visible rows is worked out from the
      // height the list was just given.
      FillAbilityList();
      break;
    case 4:
      LayoutActiveEffects();
      // Passing the current filter back in keeps the player's choice across a rebuild, and it is
      // also what fills the list.
      SetEffectFilter(effectFilter);
      break;
    default:
      break;
  }
}

void SStateInventory::LayoutStatusFrame() {
  SGameContext context = Context();
  faceSelectDialog.Attach(game);
  textEdit.Attach(game);
  const int32_t code = context.ScreenLayoutCode();
  // With this range enforced, the default case below can only mean code 30.
  if (code < 19 || code > 30) FATAL_ERROR("States/SStateInventoryStatus", 56);
  const Daxo::Image* frameImage = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(kPlayerFrame);
  const int32_t PW = frameImage->width;
  const int32_t PH = frameImage->height;
  const int32_t TH = font->GetTextHeight();
  const int32_t W = context.LogicalWidth();
  const int32_t T = kLeftTabBarWidth;

  FrameLayout at{};
  switch (code) {
    case 19:
    case 20:
      // The choice line is centred two pixels above the frame's middle. With PH 148 and TH 20 the
      // frame covers 16 to 160, middle 88, and the text starts at 76, middle 86.
      at = {true, 1000, 16, 148, 16, 832, PH - 4, 0x280f0f0fu, 20, 30, 180, 12 + (PH - TH) / 2, 60, false, 0};
      break;
    case 21:
    case 24:
    case 26:
      at = {false, 20, 90, 20, 5, W - 40, 80, 0x0cffffffu, 10, 20, 145, 5 + (80 - TH) / 2, 60, false, 0};
      break;
    case 22:
    case 23:
    case 25:
      at = {true, 925, 16, 128, 16, 792, PH - 4, 0x0cffffffu, 5, 5, 138, 12 + (PH - TH) / 2, 60, false, 0};
      break;
    case 27:
      // The frame starts at -6 and is 12 wider than the screen, so its left and right edges lie
      // outside the logical width. The portrait starts at 80, right where the frame ends.
      at = {false, 0, 80, -6, 0, W + 12, 80, 0x0cffffffu, 10, 0, -1, (80 - TH) / 2, 54, false, 0};
      break;
    case 28:
      // The frame spans 114 to 707, and the portrait picture begins exactly there.
      at = {false, 707, 0, 114, 0, 593, 147, 0x0cffffffu, 2, 0, 124, (147 - TH) / 2, 0, true, 15};
      break;
    case 29:
      at = {false, 0, 64, -6, -6, W + 12, 70, 0x0cffffffu, 10, 0, -1, -6 + (70 - TH) / 2, 54, false, 0};
      break;
    default:
      at = {false, T + 575, 0, T, 0, 575, 147, 0x0cffffffu, 0, 0, T + 6, (147 - TH) / 2, 0, true, 10};
      break;
  }

  SControlPictures& pictures = context.Pictures();
  auto placeSubPageFrame = [&] {
    subPageFrame.AddToWindowAt(this, at.frameX, at.frameY, at.frameW, at.frameH, 0);
    subPageFrame.borderSet = &pictures.stoneBorder;
    subPageFrame.fill = 1;
    subPageFrame.fillColour = at.frameFill;
    subPageFrame.edgeMask = 15;
  };
  if (!at.pictureFirst) placeSubPageFrame();
  playerFramePicture.CreateSized(this, kPlayerFrame, at.pictureX, at.pictureY);
  if (at.pictureFirst) placeSubPageFrame();

  // The portrait is inset 9 pixels into its picture. Its command 36 is the one OnCharacterCommand
  // answers by opening the portrait dialog.
  portraitControl.AddToWindowAt(this, at.pictureX + 9, at.pictureY + 9, 128, 128, 36);
  const SPlayer& player = context.Player();
  // A portrait name that matches no known face falls back to a stock picture.
  if (context.FindFace(player.portrait.c_str()) != nullptr)
    portraitControl.ShowByName(player.portrait.c_str(), 0xff000000u);
  else
    portraitControl.SetPicture(pictures.picture3286);

  // The name frame takes the width that is left. In code 19 with PW 150 and W 1920, nameX is 1000
  // + 150 + 20 = 1170 and the width is 1920 - 30 - 1170 = 720.
  const int32_t nameX = at.pictureX + PW + at.nameGap;
  nameFrame.AddToWindowAt(this, nameX, at.pictureY, W - at.nameRightMargin - nameX, PH - 4, 0);
  nameFrame.borderSet = &pictures.stone2Border;
  nameFrame.fill = 1;
  nameFrame.fillColour = 0x5a0f0f0fu;
  nameFrame.edgeMask = 15;
  nameLabel.AddToWindowAt(this, nameFrame.x + 8, nameFrame.y + 8, nameFrame.width - 16, nameFrame.height - 16,
                          kCommandNameLabel);
  nameLabel.align = SLabelCtrl::kAlignCentre | SLabelCtrl::kAlignMiddle;
  nameLabel.topColour = 0xffc8c8c8u;
  nameLabel.bottomColour = 0xff000000u;
  // A click on the name sends kCommandNameLabel, which opens the name entry just as kCommandName
  // does.
  nameLabel.clickable = 1;
  nameLabel.SetText(player.name.c_str());

  int32_t cx = at.choiceX;
  for (int i = 0; i < 4; ++i) {
    SChoiceCtrl& choice = subPageChoices[i];
    const SubPageChoice& row = kChoices[i];
    int32_t px = cx;
    int32_t py = at.choiceY;
    int32_t w = 0;
    // Choices 0 and 1 stand side by side, and choices 2 and 3 are stacked in a third column. In
    // code 28 with widths 60 and 70 the columns start at 124, 199 and 284, and with TH 20 the
    // stacked pair sits at y 17 and 47.
    if (at.twoRows) {
      w = font->GetAdvanceWidth(row.narrowMeasure);
      if (i == 2) {
        py = 17;
      } else if (i == 3) {
        // Reads the position choice 2 got in the previous pass, so the choices have to be placed
        // in ascending order.
        px = subPageChoices[2].x;
        py = 17 + TH + 10;
      }
      if (i < 3) cx = px + w + at.rowSpacing;
    } else {
      // px was taken before cx moves on, so each choice starts where the one before it ended. From
      // 180, a text 100 wide plus 60 extra puts the next choice at 340.
      w = font->GetTextWidth(row.measure) + at.choiceExtra;
      cx += w;
    }
    choice.AddToWindowAt(this, px, py, w, TH, row.command);
    choice.SetupBulleted(row.caption, row.command, 0xffc8c8c8u, 0xff1affffu, 0xff585858u);
    // Set after SetupBulleted so that the measured size is the one that stands.
    choice.width = w;
    choice.height = TH;
    if (row.subPage == characterSubPage)
      choice.state |= SCtrl::kHighlighted;
    else
      choice.state &= uint16_t(~SCtrl::kHighlighted);
  }
}

// Handles the tab's own commands first, then offers the rest to the sub-page handlers, and last
// tests the attribute and skill commands. The result is 0 on every path, also for a command nobody
// knows.
int32_t SStateInventory::OnCharacterCommand(int32_t command) {
  // This command only drops the modal child, and it returns before the click sound.
  if (command == 1) {
    modalChild = nullptr;
    hoveredControl = nullptr;
    return 0;
  }
  PlayClick(false);
  switch (command) {
    case 36:
    case 356:
      OpenPortraitDialog();
      return 0;
    case kCommandName:
    case kCommandNameLabel:
      OpenNameEntry();
      return 0;
    case kCommandMainPage:
    case kCommandSkillsPage:
    case kCommandAbilitiesPage:
    case kCommandEffectsPage:
      // The table maps the command to its sub-page. The new value is stored before RefreshPage, so
      // the rebuild works with it.
      for (const SubPageChoice& row : kChoices)
        if (row.command == command) characterSubPage = row.subPage;
      RefreshPage();
      return 0;
    case kCommandAttributeUndo:
      UndoAttributePoints();
      return 0;
    case kCommandSkillUndo:
      UndoSkillRaises();
      return 0;
    default:
      break;
  }
  if (OnEffectsCommand(command) || OnAbilitiesCommand(command)) return 0;
  // OnAttributePlus treats an id outside kAttributeCommands as fatal, so only a matching command
  // is passed on.
  for (int32_t id : kAttributeCommands)
    if (command == id) OnAttributePlus(command);
  // These half-open ranges need the three constants in ascending order. The whole command is
  // handed over, not an offset into the range.
  if (command >= kCommandPrimarySkill && command < kCommandSecondarySkill)
    RaisePrimarySkill(int16_t(command));
  else if (command >= kCommandSecondarySkill && command < kCommandSkillUndo)
    RaiseSecondarySkill(int16_t(command));
  return 0;
}

// Saves the current mode for OnPortraitDialogResult to restore, so it must not run while the
// portrait mode is already active.
void SStateInventory::OpenPortraitDialog() {
  previousMode = mode;
  mode = kModePortrait;
  faceSelectDialog.Attach(game);
  faceSelectDialog.Open();
  modalChild = &faceSelectDialog;
  faceSelectDialog.parent = this;
  hoveredControl = nullptr;
}

// Counterpart of OpenPortraitDialog. Any command other than OK or Cancel is fatal, and Cancel
// leaves the portrait as it was.
int32_t SStateInventory::OnPortraitDialogResult(int32_t command) {
  if (command != SDialogTextEdit::kCommandOk && command != SDialogTextEdit::kCommandCancel)
    FATAL_ERROR("States/SStateInventoryStatus", 486);
  const int32_t index = faceSelectDialog.currentIndex;
  // OK with no face shown keeps the portrait rather than erasing it.
  if (command == SDialogTextEdit::kCommandOk && index >= 0 && size_t(index) < faceSelectDialog.names.size())
    Context().Player().portrait = faceSelectDialog.names[size_t(index)];
  // The mode is restored and the dialog detached before the refresh, so the page is rebuilt in its
  // ordinary state.
  mode = previousMode;
  modalChild = nullptr;
  hoveredControl = nullptr;
  RefreshPage();
  return 0;
}
