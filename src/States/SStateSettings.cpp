/*
 * Runs the settings screen, whose controls are members of one window that are taken out and placed
 * again on entry, tab change and relayout. OnCommand deals with closing and tab changes, then
 * hands the command to the handler of the open tab. Sound, key, frame limit and game-play choices
 * go straight into the shared preferences, while the window mode and vertical sync stay in pending
 * values until the screen is closed. A key binding is changed in two steps: a click arms
 * captureIndex, and the next raw key press fills the binding. Enter loads the pending values
 * first, because the layout code reads them.
 */
#include "States/SStateSettings.h"

#include <algorithm>

#include "Controls/CtrlStateBits.h"
#include "Controls/GameKey.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/KeyBindings.h"
#include "Core/KeyNames.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SSoundManager.h"
#include "Game/SWindowHost.h"

namespace {

constexpr const char* kSettingsSource = "States/SStateSettings";

constexpr uint32_t kSettingsTextTop = 0xffc8c8c8u;
constexpr uint32_t kSettingsTextBottom = 0xff161616u;
constexpr uint32_t kSettingsTitleTop = 0xffffffffu;
constexpr uint32_t kShadeBottom = 0xff585858u;
constexpr uint32_t kSettingsBlack = 0xff000000u;
constexpr uint32_t kSettingsPanelFill = 0x0affffffu;
constexpr int32_t kSettingsClickLevel = 8;
constexpr int32_t kSettingsButtonWidth = 232;
constexpr int32_t kSettingsButtonHeight = 52;
constexpr int32_t kCloseWidth = 96;
constexpr int32_t kCloseHeight = 76;
constexpr int32_t kSettingsPageButtonSize = 52;
// Sets the height of the mode list, and with it the position of the two check boxes below the
// list.
constexpr int32_t kModeListRows = 11;
constexpr int32_t kTopFrameHeight = 170;
constexpr int32_t kTopContentX = 25;
// Content under the top frame starts 25 below it: 170 + 25 = 195. Change this together with
// kTopFrameHeight.
constexpr int32_t kTopContentY = 195;

constexpr const char* kSettingsTitle = "Options";
constexpr const char* kVideoCaption = "Video";
constexpr const char* kAudioCaption = "Audio";
constexpr const char* kControlsCaption = "Controls";
constexpr const char* kOptionsCaption = "Options";
// The tab lines that are as wide as their text measure it with a stand-in for the bullet.
constexpr const char* kMeasureVideo = "H Video";
constexpr const char* kMeasureAudio = "H Audio";
constexpr const char* kMeasureOptions = "H Options";
constexpr const char* kVideoHeading = "Display mode";
constexpr const char* kWindowed = "Windowed";
constexpr const char* kBorderless = "Borderless window";
constexpr const char* kFullScreen = "Full screen";
constexpr const char* kVsync = "Vertical sync";
constexpr const char* kFpsLimit = "Limit to 30 frames per second";
constexpr const char* kEffectsHeading = "Sound effects volume";
constexpr const char* kMusicHeading = "Music volume";
constexpr const char* kClickSound = "Click sounds";
constexpr const char* kKeysTitle = "Keys";
constexpr const char* kDefault = "Default";
constexpr const char* kHelp =
    "To change a key, click its box, then press the new key. These keys are fixed: the Up and Down arrows "
    "step forward and back, Left and Right turn, and step aside with Ctrl held (the right Ctrl while the "
    "left one cancels), Enter uses, Escape cancels, and a right click shows the character sheet.";

}  // namespace

// A game-play option of the Options tab: its check box and the preference it stands for.
struct SStateSettings::Toggle {
  int32_t command;
  bool Preferences::*field;  // null: controlsPosition, kept as 1 or 0
  // A pointer to member, like the field above, so one static table serves the screen without
  // holding the address of any instance.
  SCheckBoxCtrl SStateSettings::*box;
  const char* caption;
  const char* tooltip;  // shown only in the 16:9 and 16:10 arrangement
};

namespace {

using Settings = SStateSettings;
using P = Preferences;

// Options tab boxes, by layout.
constexpr int32_t kWideOptions[] = {859, 860, 861, 863, 864, 866, 858, 862, 865, 877, 886, 916, 933};
// The order in these lists is the order on screen, top to bottom. Each number has to have a row in
// kToggles, because PlaceOptionBoxes uses the row it finds without testing for null. Compared with
// the wide list, this one adds 912 and leaves out 858, 862, 877 and 886.
constexpr int32_t kNarrowOptions[] = {912, 859, 860, 861, 863, 864, 866, 865, 916, 933};
// The narrow list with the compass box, 915, added before 916.
constexpr int32_t kInvertedOptions[] = {912, 859, 860, 861, 863, 864, 866, 865, 915, 916, 933};

void PlaceSettingsLabel(SLabelCtrl& label, SWindow* window, int32_t x, int32_t y, int32_t width,
                        int32_t height, const char* text, uint32_t top, uint32_t bottom) {
  label.AddToWindowAt(window, x, y, width, height, 0);
  label.align = SLabelCtrl::kAlignLeft;
  label.topColour = top;
  label.bottomColour = bottom;
  label.SetText(text);
}

// Place and command are given twice, once to join the window and once to Create, and both calls
// have to get the same values.
void PlaceChoice(SChoiceCtrl& choice, SWindow* window, const char* text, int32_t command, int32_t x,
                 int32_t y, int32_t width, int32_t height) {
  choice.AddToWindowAt(window, x, y, width, height, command);
  choice.Create(text, command, x, y, width, height, kKeyNone);
}

void PlaceIconButton(SButtonCtrl& button, SWindow* window, int32_t x, int32_t y, int32_t width,
                     int32_t height, const char* picture, const char* pressedPicture, int32_t command) {
  button.AddToWindowAt(window, x, y, width, height, command);
  button.SetupIconPair(Picture(picture), Picture(pressedPicture), command, kKeyNone);
}

// The refresh rate counts too: 1920x1080 at 60 and 1920x1080 at 144 are different modes, so
// choosing the other one is a change that ApplyVideoMode acts on.
bool SameMode(const DisplayMode& a, const DisplayMode& b) {
  return a.width == b.width && a.height == b.height && a.refreshRate == b.refreshRate;
}

// True for the codes that put the tabs in a frame across the top. Codes 28 and 30 also use one of
// the "I" backgrounds but keep the side panel, so they don't belong here.
bool IsInverted(int32_t code) {
  return code == 27 || code == 29;
}

}  // namespace

namespace {

// Looked up by command through FindToggle, so the order of the rows has no effect on the screen. A
// new option needs a row here and its command in each layout list that should show it.
const Settings::Toggle kToggles[] = {
    {858, &P::touchActionIsEnabled, &Settings::touchActionBox, "Tablet mode",
     "When set controls activate when clicked/touched. Otherwise they activate when the mouse button is "
     "clicked, then released."},
    {859, &P::showStatusIcons, &Settings::showStatusIconsBox, "Status effect icons", nullptr},
    {860, &P::autosaveIsEnabled, &Settings::autosaveBox, "Use the automatic save",
     "The game is saved automatically when you quit."},
    {861, &P::buySellConfirmationIsEnabled, &Settings::buySellConfirmationBox, "Confirm buying and selling",
     nullptr},
    {862, &P::extendedUseKeyAttackMode, &Settings::extendedUseKeyAttackModeBox, "Attack by pressing a key",
     nullptr},
    {863, &P::fastMovementIsEnabled, &Settings::fastMovementBox, "Fast movement and turns", nullptr},
    {864, &P::fastMonsterAttackAnimIsEnabled, &Settings::fastMonsterAttackAnimBox, "Fast combat", nullptr},
    {865, &P::inputQueuingIsEnabled, &Settings::inputQueuingBox, "Queue moves before attacking",
     "When set the game remembers (queues) movement and attack orders for a while, and executes them on "
     "the next player turn."},
    {866, &P::fastMonsterMovementIsEnabled, &Settings::fastMonsterMovementBox, "Fast monsters", nullptr},
    {877, &P::showTooltips, &Settings::showTooltipsBox, "Show tooltips", nullptr},
    {886, &P::pauseOnFocusLoss, &Settings::pauseOnFocusLossBox, "Pause when the window loses focus", nullptr},
    {912, nullptr, &Settings::controlsPositionBox, "game screen controls on the left", nullptr},
    {915, &P::compassIsEnabled, &Settings::compassBox, "Compass", nullptr},
    {916, &P::canSelectNPCFaces, &Settings::canSelectNPCFacesBox, "NPC portraits selectable",
     "When set all character faces from the game are selectable as portrait for your character."},
    {933, &P::saveOverwriteConfirmationIsEnabled, &Settings::saveOverwriteConfirmationBox,
     "Confirm overwriting a save", nullptr},
};

}  // namespace

SStateSettings::SStateSettings() = default;

SStateSettings::~SStateSettings() {
  // The child controls are members of this class, and C++ destroys those before the base window.
  // Emptying the child list first keeps the base from being left with children that no longer
  // exist.
  ClearChildren();
}

// ---- Lifecycle

void SStateSettings::Attach(SGame* owner) {
  SWindow::Attach(owner);
  panelWidth = kPanelWidth;
  // Attached once per run, so the tab chosen last is the one shown on the next visit.
  currentTab = kTabVideo;
  // The least time in milliseconds between two sample sounds while volume boxes are clicked.
  // Faster clicks still change the volume but make no new sample.
  sampleClickInterval = 200;
  hoveredControl = nullptr;
}

int32_t SStateSettings::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  const Preferences& p = Context().GetPreferences();
  // The entered values stay as they are while the screen is open; the pending ones follow the
  // player's choices. ApplyVideoMode compares the two on closing to see whether anything changed.
  enteredVideoMode = pendingVideoMode = p.videoMode;
  enteredFullscreenMode = {uint32_t(p.fullscreenWidth), uint32_t(p.fullscreenHeight),
                           uint32_t(p.fullscreenRefreshRate)};
  pendingFullscreenMode = enteredFullscreenMode;
  enteredVsync = pendingVsync = p.vsyncIsEnabled ? 1 : 0;
  // -1 means that no binding is waiting for a key. Resetting it here drops a capture left over
  // from an earlier visit.
  captureIndex = -1;
  // Has to come after the pending values are loaded: the Video tab ticks its box from pendingVsync
  // and highlights the choice in pendingVideoMode.
  Rebuild();
  lastSampleClickTime = Context().Milliseconds();
  return 0;
}

void SStateSettings::Relayout() {
  // Goes through Rebuild and not Enter, so video choices that are still pending survive a change
  // of screen shape.
  Rebuild();
  if (modalChild != nullptr) modalChild->Relayout();
}

// ---- Input

int32_t SStateSettings::OnCommand(int32_t command) {
  if (command == kCommandClose) {
    PlaySound(true);
    // Comes before the save because it may write the vertical sync choice into the preferences.
    // The other way round, that choice would miss this save. The save also stores the volumes,
    // which their own handlers only change in memory.
    ApplyVideoMode();
    Context().SavePreferences();
    return SGameContext::kStateBack;
  }
  if (command == kCommandTabVideo || command == kCommandTabAudio || command == kCommandTabControls ||
      command == kCommandTabOptions) {
    PlayClick();
    currentTab = command == kCommandTabVideo      ? kTabVideo
                 : command == kCommandTabAudio    ? kTabAudio
                 : command == kCommandTabControls ? kTabControls
                                                  : kTabOptions;
    // There is no return after this, so the tab command goes on to the handler of the tab just
    // opened. Each handler therefore has to ignore commands that are not its own.
    Rebuild();
  }
  switch (currentTab) {
    case kTabVideo:
      return OnVideoCommand(command);
    case kTabAudio:
      return OnAudioCommand(command);
    case kTabControls:
      return OnControlsCommand(command);
    default:
      return OnOptionsCommand(command);
  }
}

int32_t SStateSettings::OnKeyDown(int32_t gameKey) {
  // A binding waiting for its key swallows every game key, Enter and Esc included.
  if (captureIndex >= 0) return 0;
  return SWindow::OnKeyDown(gameKey);
}

int32_t SStateSettings::OnRawKeyDown(int32_t virtualKey) {
  // Raw keys matter only while a binding waits for one, so outside a capture they do nothing here.
  if (captureIndex < 0) return 0;
  PlayClick();
  // A key that AssignCapturedKey refuses, such as Esc, still ends the capture: the binding keeps
  // its old key, and the refresh below puts that key's name back in place of the prompt.
  AssignCapturedKey(captureIndex, virtualKey);
  RefreshKeyLabels();
  captureIndex = -1;
  Context().SavePreferences();
  return 0;
}

// The click for ordinary controls. The preference is tested here because PlaySound(false) plays
// without looking at it, which SetEffectsVolume relies on for its sample.
void SStateSettings::PlayClick() {
  if (Context().GetPreferences().clickSoundIsEnabled) PlaySound(false);
}

void SStateSettings::PlaySound(bool closing) {
  // Only the closing sound checks the preference in this method; for the other sound the caller
  // decides.
  if (closing && !Context().GetPreferences().clickSoundIsEnabled) return;
  const SGameContext context = Context();
  SSound* sound = closing ? context.Pictures().resultClickSound.get() : context.Pictures().clickSound.get();
  if (context.Sound() != nullptr && sound != nullptr)
    context.Sound()->PlaySound(sound, kSettingsClickLevel, false, false);
}

// ---- Layout

void SStateSettings::Rebuild() {
  // The frame goes first because BuildFrame clears all children; tab controls placed before it
  // would be removed again.
  BuildFrame();
  switch (currentTab) {
    case kTabVideo:
      BuildVideoTab();
      // Fills in what depends on the pending mode: the highlighted choice, the list of modes and
      // the page arrows.
      RefreshVideoTab();
      break;
    case kTabAudio:
      BuildAudioTab();
      break;
    case kTabControls:
      BuildControlsTab();
      break;
    default:
      BuildOptionsTab();
      break;
  }
}

void SStateSettings::BuildFrame() {
  // The controls are reused from one build to the next, so the old ones have to leave the window
  // before they are added again. This also removes the controls of the tab shown before.
  ClearChildren();
  const int32_t code = ScreenLayoutCode({kSettingsSource, 139});
  static const char* const kBackgrounds[] = {
      "controls/inventory/background16x9"_picture,   // 19
      "controls/inventory/background16x10"_picture,  // 20
      "controls/inventory/background3x4"_picture,    // 21
      "controls/inventory/background4x3"_picture,    // 22
      "controls/inventory/background16x9"_picture,   // 23
      "controls/inventory/background9x16"_picture,   // 24
      "controls/inventory/background16x10"_picture,  // 25
      "controls/inventory/background10x16"_picture,  // 26
      "controls/inventory/backgroundI9x16"_picture,  // 27
      "controls/inventory/backgroundI16x9"_picture,  // 28
      "controls/inventory/backgroundI9x16"_picture,  // 29
      "controls/inventory/backgroundI16x9"_picture,  // 30
  };
  // The table has twelve entries, so the code has to lie in 19..30. Code 22, for example, gives
  // index 3, the 4x3 picture.
  backgroundImage = Picture(kBackgrounds[code - 19]);
  const int32_t w = Context().LogicalWidth();
  const int32_t h = Context().LogicalHeight();
  x = 0;
  y = 0;
  width = w;
  height = h;
  const int32_t th = font->GetTextHeight();
  const bool top = IsInverted(code);

  // For codes 27 and 29 the panel is a band across the whole width, 170 high. For the others it is
  // a column panelWidth wide and as high as the screen, and the tab content starts to its right.
  panel.AddToWindowAt(this, 0, 0, top ? w : panelWidth, top ? kTopFrameHeight : h, 0);
  panel.borderSet = &Context().Pictures().stoneBorder;
  panel.edgeMask = SPanels::kAllEdges;
  panel.fill = 1;
  panel.fillWhole = 0;
  panel.fillColour = kSettingsPanelFill;

  const int32_t titleX = top ? 25 : 30;
  const int32_t titleY = top ? 25 : 40;
  PlaceSettingsLabel(titleLabel, this, titleX, titleY, font->GetTextWidth(kSettingsTitle), th, kSettingsTitle,
                     kSettingsTitleTop, kSettingsTextBottom);

  if (top) {
    // One row of tabs under the title; this shape has no Controls tab.
    const int32_t rowY = titleY + th + 15;
    const int32_t videoWidth = font->GetTextWidth(kMeasureVideo);
    const int32_t audioWidth = font->GetTextWidth(kMeasureAudio);
    PlaceChoice(videoTab, this, kVideoCaption, kCommandTabVideo, titleX, rowY, videoWidth, th);
    PlaceChoice(audioTab, this, kAudioCaption, kCommandTabAudio, titleX + videoWidth + 20, rowY, audioWidth,
                th);
    // Uses audioTab.x, so the Audio tab has to be placed before this one.
    PlaceChoice(optionsTab, this, kOptionsCaption, kCommandTabOptions, audioTab.x + audioWidth + 20, rowY,
                font->GetTextWidth(kMeasureOptions), th);
    PlaceIconButton(closeButton, this, (w - kCloseWidth) / 2, h - 116, kCloseWidth, kCloseHeight,
                    "controls/inventory/ok"_picture, "controls/inventory/okp"_picture, kCommandClose);
  } else {
    // Each tab line lies 10 below the one before; the first 30 below the title.
    PlaceChoice(videoTab, this, kVideoCaption, kCommandTabVideo, 30, 70 + th, 300, th);
    PlaceChoice(audioTab, this, kAudioCaption, kCommandTabAudio, 30, 80 + 2 * th, 300, th);
    PlaceChoice(controlsTab, this, kControlsCaption, kCommandTabControls, 30, 90 + 3 * th, 300, th);
    PlaceChoice(optionsTab, this, kOptionsCaption, kCommandTabOptions, 30, 100 + 4 * th,
                font->GetTextWidth(kMeasureOptions), th);
    PlaceIconButton(closeButton, this, 40, h - 126, kCloseWidth, kCloseHeight,
                    "controls/inventory/ok"_picture, "controls/inventory/okp"_picture, kCommandClose);
  }
  // Either key closes the screen. While a binding waits for its key, OnKeyDown holds both back, so
  // Enter or Esc pressed then doesn't close it.
  closeButton.hotkeys = {kKeyUse, kKeyCancel};
  Highlight(videoTab, currentTab == kTabVideo);
  Highlight(audioTab, currentTab == kTabAudio);
  Highlight(controlsTab, currentTab == kTabControls);
  Highlight(optionsTab, currentTab == kTabOptions);
}

// Gives 0 for an empty list.
int32_t SStateSettings::MeasureWidestText(const char* const* texts, int32_t count) const {
  int32_t widest = 0;
  for (int32_t i = 0; i < count; ++i) widest = std::max(widest, font->GetTextWidth(texts[i]));
  return widest;
}

void SStateSettings::PlaceCheckBox(SCheckBoxCtrl& box, int32_t boxX, int32_t boxY, const char* caption,
                                   int32_t command, bool ticked) {
  const Daxo::Image* off = Context().Pictures().checkBoxPictures[0];
  // Without a picture the box counts as 0 wide, and the control still covers the gap and the
  // caption. Both are part of the control's width, so the caption lies inside its area.
  const int32_t boxWidth = off != nullptr ? off->width : 0;
  box.AddToWindowAt(this, boxX, boxY, boxWidth + SCheckBoxCtrl::kCaptionGap + font->GetTextWidth(caption),
                    font->GetTextHeight(), command);
  box.SetCaption(caption, command, kSettingsTextTop);
  box.checked = ticked ? 1 : 0;
  // The box may still hold a tooltip from an earlier layout that showed them. PlaceOptionBoxes
  // sets the text again afterwards where it is wanted.
  box.tooltipText.clear();
}

void SStateSettings::BuildVideoTab() {
  const int32_t code = Context().ScreenLayoutCode();
  if (code < 19 || code > 30) FATAL_ERROR("States/SStateSettings", 305);
  // Only the 16:9 and 16:10 shapes of this program choose a video mode.
  if (code != 19 && code != 20) return;
  // Everything below is stacked from the two font heights. With a text height of 20 and a line
  // height of 24, the list starts at 110 + 80 = 190 and is 11 * 24 = 264 high, ending at 454. The
  // vertical sync box then lies at 474 and the frame limit box at 514, with gaps of 20 between
  // them.
  const int32_t th = font->GetTextHeight();
  const int32_t lh = font->GetLineHeight();
  const int32_t left = panelWidth + 38;
  PlaceSettingsLabel(videoHeading, this, left, 40, font->GetTextWidth(kVideoHeading), th, kVideoHeading,
                     kSettingsTextTop, kSettingsTextBottom);
  PlaceChoice(windowedChoice, this, kWindowed, kCommandWindowed, left, 70 + th, 400, th);
  PlaceChoice(borderlessChoice, this, kBorderless, kCommandBorderless, left, 80 + 2 * th, 400, th);
  PlaceChoice(fullscreenChoice, this, kFullScreen, kCommandFullScreen, left, 90 + 3 * th, 400, th);
  const int32_t listY = 110 + 4 * th;
  modeList.AddToWindowAt(this, left, listY, 350, kModeListRows * lh, kCommandModeList);
  modeList.Setup(kSettingsTextTop, kSettingsBlack, nullptr);
  PlaceIconButton(pageUpButton, this, left + 370, listY, kSettingsPageButtonSize, kSettingsPageButtonSize,
                  "controls/inventory/moreup"_picture, "controls/inventory/moreupp"_picture, kCommandModesUp);
  PlaceIconButton(pageDownButton, this, left + 370, listY + kSettingsPageButtonSize + 10,
                  kSettingsPageButtonSize, kSettingsPageButtonSize, "controls/inventory/moredown"_picture,
                  "controls/inventory/moredownp"_picture, kCommandModesDown);
  // Ticked from the pending value, since the preference doesn't change until closing. The frame
  // limit below is stored at once and can be read from the preferences.
  PlaceCheckBox(vsyncBox, left, 130 + 4 * th + kModeListRows * lh, kVsync, kCommandVsync, pendingVsync != 0);
  PlaceCheckBox(fpsLimitBox, left, 150 + 5 * th + kModeListRows * lh, kFpsLimit, kCommandFpsLimit,
                Context().GetPreferences().fpsLimitIsEnabled);
}

// Places two rows of eleven volume boxes and the click sound box. With a text height of 20 and top
// 40, the "beside" form puts the music row at 70 and the click box at 150. The "below" form puts
// the effects boxes at 70, the music heading at 100, its boxes at 130 and the click box at 240.
void SStateSettings::PlaceAudioRows(int32_t left, int32_t top, bool below) {
  const int32_t th = font->GetTextHeight();
  // Both headings get the width of the effects heading, so the two rows of boxes start at the same
  // x.
  const int32_t headingWidth = font->GetTextWidth(kEffectsHeading);
  // Beside: the boxes start 30 right of the heading. Below: 10 under it, at its x.
  const int32_t boxesX = below ? left : left + headingWidth + 30;
  const int32_t effectsY = top;
  const int32_t effectsBoxesY = below ? effectsY + th + 10 : effectsY;
  const int32_t musicY = below ? effectsBoxesY + th + 10 : effectsY + th + 10;
  const int32_t musicBoxesY = below ? musicY + th + 10 : musicY;
  const int32_t clickY = below ? musicY + th + 120 : musicY + th + 60;
  PlaceSettingsLabel(effectsHeading, this, left, effectsY, headingWidth, th, kEffectsHeading,
                     kSettingsTextTop, kSettingsTextBottom);
  PlaceSettingsLabel(musicHeading, this, left, musicY, headingWidth, th, kMusicHeading, kSettingsTextTop,
                     kSettingsTextBottom);
  // Box i stands for volume i, from 0 to 10. Level 0 has a command of its own; the others send the
  // first command plus i, and OnAudioCommand subtracts it again. Boxes are th wide with a gap of
  // 2, so at a text height of 20 box 3 starts 66 right of box 0.
  for (int32_t i = 0; i <= 10; ++i) {
    const int32_t boxX = boxesX + i * (th + 2);
    SColorBoxCtrl& effects = effectsVolumeBoxes[size_t(i)];
    effects.AddToWindowAt(this, boxX, effectsBoxesY, th, th,
                          i == 0 ? kCommandEffectsZero : kCommandEffectsFirst + i);
    effects.inputMask = SCtrl::kInputPointer;
    SColorBoxCtrl& music = musicVolumeBoxes[size_t(i)];
    music.AddToWindowAt(this, boxX, musicBoxesY, th, th, i == 0 ? kCommandMusicZero : kCommandMusicFirst + i);
    music.inputMask = SCtrl::kInputPointer;
  }
  RecolourVolumeBoxes();
  PlaceCheckBox(clickSoundBox, left, clickY, kClickSound, kCommandClickSound,
                Context().GetPreferences().clickSoundIsEnabled);
}

void SStateSettings::BuildAudioTab() {
  const int32_t left = panelWidth + 38;
  // Codes 19, 20, 22, 23 and 25 have the boxes beside the headings; the others have them
  // underneath. Codes 27 and 29 also start at the top-frame position, as they have no side panel
  // to clear.
  switch (Context().ScreenLayoutCode()) {
    case 19:
    case 20:
    case 22:
    case 23:
    case 25:
      PlaceAudioRows(left, 40, false);
      break;
    case 21:
    case 24:
    case 26:
    case 28:
    case 30:
      PlaceAudioRows(left, 40, true);
      break;
    case 27:
    case 29:
      PlaceAudioRows(kTopContentX, kTopContentY, true);
      break;
    default:
      FATAL_ERROR("States/SStateSettings", 517);
  }
}

void SStateSettings::BuildControlsTab() {
  // Only the 16:9 and 16:10 shapes of this program arrange the bindings.
  const int32_t code = Context().ScreenLayoutCode();
  if (code != 19 && code != 20) return;
  const int32_t th = font->GetTextHeight();
  const int32_t pitch = font->GetLineHeight() - 1;
  const int32_t left = panelWidth + 38;
  const char* names[kBindingCount];
  for (int32_t i = 0; i < kBindingCount; ++i) names[i] = KeyBindings::OnScreen(i).actionName;
  // n is the width of the name column and k that of the key column. k is measured over every known
  // key name, not just the bound ones, so a label has room for any key assigned later without a
  // new layout.
  const int32_t n = MeasureWidestText(names, kBindingCount);
  int32_t k = 0;
  for (size_t i = 0; i < KeyNames::Count(); ++i) k = std::max(k, font->GetTextWidth(KeyNames::At(i).name));
  const int32_t y0 = 17 + th;

  PlaceSettingsLabel(keysTitle, this, left, 10, font->GetTextWidth(kKeysTitle), th, kKeysTitle,
                     kSettingsTextTop, kSettingsTextBottom);
  for (int32_t i = 0; i < kBindingCount; ++i) {
    // The last binding heads a second column.
    const bool second = i == kBindingCount - 1;
    const int32_t rowY = second ? y0 : y0 + i * pitch;
    // The first column is a name n wide, a gap of 20 and a key k wide; the second starts 20 after
    // that. With n = 150 and k = 100, the keys cover left + 170 to left + 270 and the second
    // column begins at left + 290.
    const int32_t nameX = second ? left + 40 + n + k : left;
    PlaceSettingsLabel(bindingNames[size_t(i)], this, nameX, rowY, n, th, names[i], kSettingsTextTop,
                       kSettingsTextBottom);
    SLabelCtrl& value = bindingValues[size_t(i)];
    // The command carries the binding's index, which OnControlsCommand gets back by subtracting
    // kCommandFirstBinding.
    value.AddToWindowAt(this, nameX + n + 20, rowY, k, th, kCommandFirstBinding + i);
    value.clickable = 1;
  }
  // Comes after the value labels are placed, because labels without a font are skipped.
  RefreshKeyLabels();

  // Centred over the first key column. If that column is narrower than the button, the offset is
  // negative and the button sticks out equally on both sides: with k = 100 it starts (100 - 232) /
  // 2 = -66 from the column.
  defaultButton.AddToWindowAt(this, left + 20 + n + (k - kSettingsButtonWidth) / 2, 10, kSettingsButtonWidth,
                              kSettingsButtonHeight, kCommandDefaultKeys);
  defaultButton.SetupWithPicturePair(Picture("controls/general/stonebutton"_picture),
                                     Picture("controls/general/stonebuttonp"_picture), kDefault,
                                     kCommandDefaultKeys, kKeyNone);
  defaultButton.normalTopColour = kSettingsTextTop;
  defaultButton.normalBottomColour = kShadeBottom;
  defaultButton.pressedTopColour = kSettingsTitleTop;
  defaultButton.pressedBottomColour = kShadeBottom;

  // Starts eight rows down, clear of the single binding at the head of the second column. The
  // widths n and k move the text right and shorten it by the same amount, so its right edge
  // doesn't depend on them.
  const int32_t helpY = y0 + 8 * pitch;
  PlaceSettingsLabel(helpText, this, left + 70 + n + k, helpY, Context().LogicalWidth() - 493 - n - k,
                     Context().LogicalHeight() - helpY - 10, kHelp, kSettingsTextTop, kShadeBottom);
}

void SStateSettings::PlaceOptionBoxes(int32_t left, int32_t top, const int32_t* commands, int32_t count,
                                      bool tooltips) {
  const int32_t pitch = font->GetTextHeight() + 10;
  const Preferences& p = Context().GetPreferences();
  for (int32_t j = 0; j < count; ++j) {
    const Toggle* toggle = FindToggle(commands[j]);
    // An option without a field is the position of the controls, which is kept as a number; 1
    // counts as ticked.
    const bool ticked = toggle->field != nullptr ? p.*toggle->field : p.controlsPosition == 1;
    SCheckBoxCtrl& box = ToggleBox(*toggle);
    PlaceCheckBox(box, left, top + j * pitch, toggle->caption, toggle->command, ticked);
    // Has to follow PlaceCheckBox, which clears the tooltip.
    if (tooltips && toggle->tooltip != nullptr) box.tooltipText = toggle->tooltip;
  }
  // Tablet mode answers on the press whichever way the controls answer.
  touchActionBox.fireOnPress = 1;
}

void SStateSettings::BuildOptionsTab() {
  const int32_t left = panelWidth + 38;
  switch (Context().ScreenLayoutCode()) {
    case 19:
    case 20:
      PlaceOptionBoxes(left, 40, kWideOptions, int32_t(std::size(kWideOptions)), true);
      break;
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
      PlaceOptionBoxes(left, 40, kNarrowOptions, int32_t(std::size(kNarrowOptions)), false);
      break;
    case 28:
    case 30:
      PlaceOptionBoxes(left, 40, kInvertedOptions, int32_t(std::size(kInvertedOptions)), false);
      break;
    case 27:
    case 29:
      PlaceOptionBoxes(kTopContentX, kTopContentY, kInvertedOptions, int32_t(std::size(kInvertedOptions)),
                       false);
      break;
    default:
      FATAL_ERROR("States/SStateSettings", 854);
  }
}

// ---- Video

int32_t SStateSettings::OnVideoCommand(int32_t command) {
  switch (command) {
    case kCommandWindowed:
    case kCommandBorderless:
    case kCommandFullScreen:
      PlayClick();
      // Works because the three commands are consecutive: windowed gives 0, borderless 1 and full
      // screen 2, the numbers RefreshVideoTab tests for.
      pendingVideoMode = command - kCommandWindowed;
      RefreshVideoTab();
      break;
    case kCommandModeList:
      PlayClick();
      if (modeList.HasValidSelection()) {
        // The value of a row is its index in displayModes, as set by RefreshVideoTab. The range
        // test keeps a value that doesn't fit the present list from reading outside it.
        const int32_t index = modeList.GetSelectedValue();
        if (index >= 0 && size_t(index) < displayModes.size())
          pendingFullscreenMode = displayModes[size_t(index)];
      }
      UpdateModeListArrows();
      break;
    case kCommandModesUp:
    case kCommandModesDown:
      PlayClick();
      if (command == kCommandModesUp)
        modeList.PageUp();
      else
        modeList.PageDown();
      UpdateModeListArrows();
      break;
    case kCommandVsync:
      PlayClick();
      vsyncBox.checked = vsyncBox.checked != 0 ? 0 : 1;
      // Held back until closing, when ApplyVideoMode compares it with the value on entry.
      pendingVsync = vsyncBox.checked;
      break;
    case kCommandFpsLimit:
      PlayClick();
      fpsLimitBox.checked = fpsLimitBox.checked != 0 ? 0 : 1;
      // Unlike vertical sync, this takes no new window, so it is stored and saved on the spot.
      Context().EditPreferences().fpsLimitIsEnabled = fpsLimitBox.checked != 0;
      Context().SavePreferences();
      break;
    default:
      break;
  }
  return 0;
}

void SStateSettings::RefreshVideoTab() {
  Highlight(windowedChoice, pendingVideoMode == 0);
  Highlight(borderlessChoice, pendingVideoMode == 1);
  Highlight(fullscreenChoice, pendingVideoMode == 2);
  if (pendingVideoMode == 2) {
    // The modes are asked for again on each refresh with full screen chosen, and the rows are made
    // from the same list, so row number, row value and index in displayModes agree. Without a
    // display the list is simply empty.
    displayModes.clear();
    if (display != nullptr) display->driver->ListDisplayModes(displayModes);
    modeList.Clear();
    for (size_t i = 0; i < displayModes.size(); ++i) {
      const DisplayMode& mode = displayModes[i];
      std::string text;
      String::Format(text, kModeFormat, int(mode.width), int(mode.height), int(mode.refreshRate));
      modeList.AddValueItem(int32_t(i), text.c_str());
    }
    modeList.Refresh(false);
    // The row of the mode that closing would apply; none when the display does not list it.
    modeList.selection = -1;
    for (size_t i = 0; i < displayModes.size(); ++i) {
      if (SameMode(displayModes[i], pendingFullscreenMode)) {
        modeList.SetSelection(int32_t(i));
        break;
      }
    }
    Show(modeList, true);
  } else {
    Show(modeList, false);
  }
  UpdateModeListArrows();
}

void SStateSettings::UpdateModeListArrows() {
  const bool listed = pendingVideoMode == 2;
  // Each arrow shows only when there is something to page to. With 30 rows and 11 visible, the
  // down arrow shows at top 18 (30 > 29) and is gone at top 19 (30 > 30 is false).
  Show(pageUpButton, listed && modeList.top > 0);
  Show(pageDownButton, listed && int32_t(modeList.rows.size()) > modeList.top + modeList.visibleRows);
}

void SStateSettings::ApplyVideoMode() {
  // A different size counts only if full screen is the pending choice. Picking a size and then
  // going back to windowed is no change by itself, and the window is left alone.
  const bool sizeDiffers = pendingVideoMode == 2 && !SameMode(pendingFullscreenMode, enteredFullscreenMode);
  if (pendingVideoMode == enteredVideoMode && !sizeDiffers && pendingVsync == enteredVsync) return;
  // Stored before the window is recreated, so the preferences already hold the new value while
  // that happens. A change of vertical sync alone is enough to get here.
  Context().EditPreferences().vsyncIsEnabled = pendingVsync != 0;
  Platform::WindowMode desired{pendingFullscreenMode.width, pendingFullscreenMode.height,
                               pendingFullscreenMode.refreshRate};
  if (Context().WindowHost() != nullptr) Context().WindowHost()->RecreateWindow(pendingVideoMode, desired);
}

// ---- Audio

int32_t SStateSettings::OnAudioCommand(int32_t command) {
  if (command == kCommandEffectsZero) {
    SetEffectsVolume(0);
  } else if (command > kCommandEffectsFirst && command <= kCommandEffectsFirst + 10 && command != 598) {
    SetEffectsVolume(command - kCommandEffectsFirst);
  } else if (command == kCommandMusicZero) {
    SetMusicVolume(0);
  } else if (command > kCommandMusicFirst && command <= kCommandMusicFirst + 10) {
    // The first command plus 7, for example, sets level 7. The first command itself is not in the
    // range, since level 0 has its own.
    SetMusicVolume(command - kCommandMusicFirst);
  } else if (command == kCommandClickSound) {
    clickSoundBox.checked = clickSoundBox.checked != 0 ? 0 : 1;
    Context().EditPreferences().clickSoundIsEnabled = clickSoundBox.checked != 0;
    Context().SavePreferences();
    // Heard once as confirmation when turned on.
    if (Context().GetPreferences().clickSoundIsEnabled) PlaySound(false);
  }
  return 0;
}

void SStateSettings::SetEffectsVolume(int32_t level) {
  Preferences& p = Context().EditPreferences();
  p.soundVolume = level;
  // The new volume is set before the sample plays, so the player hears the level just chosen.
  // Nothing is saved here; the close command does that.
  if (Context().Sound() != nullptr) Context().Sound()->SetVolumes(p.soundVolume, p.musicVolume);
  const uint32_t now = Context().Milliseconds();
  if (now - lastSampleClickTime >= sampleClickInterval) {
    // The sample is heard whether or not click sounds are on.
    PlaySound(false);
    lastSampleClickTime = now;
  }
  RecolourVolumeBoxes();
}

void SStateSettings::SetMusicVolume(int32_t level) {
  Preferences& p = Context().EditPreferences();
  p.musicVolume = level;
  // The sample goes through the effects group, set to the music level for it.
  const int32_t effects = p.soundVolume;
  p.soundVolume = level;
  if (Context().Sound() != nullptr) Context().Sound()->SetVolumes(p.soundVolume, p.musicVolume);
  const uint32_t now = Context().Milliseconds();
  if (now - lastSampleClickTime >= sampleClickInterval) {
    // Unlike the effects sample, this one obeys the click sound preference. The time below is
    // noted even if nothing was heard.
    PlayClick();
    lastSampleClickTime = now;
  }
  // Puts back the effects volume borrowed for the sample. With effects at 8 and a click on music
  // level 3, the volumes go to 3 and 3 for the sample and then to 8 and 3. A return between the
  // two steps would leave the player's effects volume overwritten.
  p.soundVolume = effects;
  if (Context().Sound() != nullptr) Context().Sound()->SetVolumes(p.soundVolume, p.musicVolume);
  RecolourVolumeBoxes();
}

void SStateSettings::RecolourVolumeBoxes() {
  const Preferences& p = Context().GetPreferences();
  for (int32_t i = 0; i <= 10; ++i) {
    // A row is lit from box 0 up to the level, so level 0 lights one box and level 10 all eleven.
    effectsVolumeBoxes[size_t(i)].colour = i <= p.soundVolume ? kBoxLit : kBoxDark;
    musicVolumeBoxes[size_t(i)].colour = i <= p.musicVolume ? kBoxLit : kBoxDark;
  }
}

// ---- Controls

int32_t SStateSettings::OnControlsCommand(int32_t command) {
  if (command >= kCommandFirstBinding && command < kCommandFirstBinding + kBindingCount) {
    PlayClick();
    captureIndex = command - kCommandFirstBinding;
    BeginKeyCapture();
  } else if (command == kCommandDefaultKeys) {
    PlayClick();
    ResetKeyBindings();
  }
  return 0;
}

// Shows the prompt in the label of the binding named by captureIndex, which has to be set before
// the call. RefreshKeyLabels later restores the key name and the normal colours.
void SStateSettings::BeginKeyCapture() {
  SLabelCtrl& label = bindingValues[size_t(captureIndex)];
  label.align = SLabelCtrl::kAlignCentre;
  label.topColour = kSettingsTitleTop;
  label.bottomColour = kSettingsTextBottom;
  if (label.font != nullptr) label.SetText(kPressAKey);
}

void SStateSettings::ListBindingSlots(Preferences::KeyBinding* (&slots)[kBindingCount]) const {
  // The pointers lead into the live preferences, so writing through them changes the binding
  // itself. Index i is the same binding here, in the labels and in the commands.
  for (int32_t i = 0; i < kBindingCount; ++i)
    slots[i] = &(Context().EditPreferences().*KeyBindings::OnScreen(i).binding);
}

void SStateSettings::AssignCapturedKey(int32_t binding, int32_t virtualKey) {
  // A key without a name is refused, since its label could not say what it is.
  if (KeyNames::Find(virtualKey) == nullptr) return;
  // Enter, Esc and the arrows keep their fixed meanings.
  if (virtualKey == 13 || virtualKey == 27 || (virtualKey >= 37 && virtualKey <= 40)) return;
  Preferences::KeyBinding* slots[kBindingCount];
  ListBindingSlots(slots);
  Preferences::KeyBinding& own = *slots[binding];
  if (own.current == virtualKey) return;
  // The binding that had the key takes this one's old key, so no two bindings come to share one.
  for (Preferences::KeyBinding* slot : slots) {
    // If Forward has W and Back has S, pressing S for Forward gives Back W and Forward S. If no
    // listed binding has the key, the loop changes nothing and the old key becomes free.
    if (slot->current == virtualKey) {
      slot->current = own.current;
      break;
    }
  }
  // Has to come after the loop, which still needs the old key to hand over. Set earlier, this slot
  // would match the new key too.
  own.current = virtualKey;
}

void SStateSettings::RefreshKeyLabels() {
  Preferences::KeyBinding* slots[kBindingCount];
  ListBindingSlots(slots);
  for (int32_t i = 0; i < kBindingCount; ++i) {
    SLabelCtrl& label = bindingValues[size_t(i)];
    // A label never laid out has nothing to show yet.
    if (label.font == nullptr) continue;
    const KeyNames::Entry* key = KeyNames::Find(slots[i]->current);
    // Sets the whole look each time, because BeginKeyCapture may have changed the colours and the
    // text.
    label.align = SLabelCtrl::kAlignCentre;
    label.topColour = kSettingsTextTop;
    label.bottomColour = kSettingsTextBottom;
    label.insetX = 0;
    label.insetY = 0;
    label.backgroundColour = kSettingsBlack;
    label.background = 1;
    // A stored key that isn't in the name table shows the placeholder text; the binding itself is
    // left as it is.
    label.SetText(key != nullptr ? key->name : kUnknownKey);
  }
}

void SStateSettings::ResetKeyBindings() {
  Context().EditPreferences().ResetKeys();
  // The labels don't follow the preferences by themselves, so they are written again after the
  // reset.
  RefreshKeyLabels();
  Context().SavePreferences();
}

// ---- Options

const SStateSettings::Toggle* SStateSettings::FindToggle(int32_t command) {
  for (const Toggle& toggle : kToggles)
    if (toggle.command == command) return &toggle;
  // Reached for commands that belong to no option; OnOptionsCommand depends on the null to ignore
  // them.
  return nullptr;
}

SCheckBoxCtrl& SStateSettings::ToggleBox(const Toggle& toggle) {
  return this->*toggle.box;
}

int32_t SStateSettings::OnOptionsCommand(int32_t command) {
  const Toggle* toggle = FindToggle(command);
  // Leaves before the click sound, so a command that is no option has no effect at all.
  if (toggle == nullptr) return 0;
  PlayClick();
  SCheckBoxCtrl& box = ToggleBox(*toggle);
  // The box is flipped here and the preference is then set from it, so the tick and the stored
  // value agree.
  box.checked = box.checked != 0 ? 0 : 1;
  if (toggle->field != nullptr)
    Context().EditPreferences().*toggle->field = box.checked != 0;
  else
    Context().EditPreferences().controlsPosition = box.checked != 0 ? 1 : 0;
  Context().SavePreferences();
  return 0;
}
