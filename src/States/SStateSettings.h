#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Controls/SButtonCtrl.h"
#include "Controls/SCheckBoxCtrl.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SColorBoxCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SState.h"
#include "Core/Preferences.h"
#include "Display/Driver/DisplayDriver.h"

// The options screen (state code 13): video, audio, key bindings and game-play options.
class SStateSettings : public SState {
 public:
  enum Tab : int32_t { kTabVideo = 0, kTabAudio = 1, kTabControls = 2, kTabOptions = 3 };
  // Command ids.
  enum : int32_t {
    kCommandClose = 25,
    kCommandEffectsFirst = 587,  // box i of 1..10 is 587 + i
    kCommandMusicFirst = 599,    // box i of 1..10 is 599 + i
    kCommandEffectsZero = 599,
    kCommandMusicZero = 610,
    kCommandDefaultKeys = 647,
    kCommandTabVideo = 799,
    kCommandTabAudio = 800,
    kCommandTabControls = 801,
    kCommandWindowed = 802,
    kCommandBorderless = 803,
    kCommandFullScreen = 804,
    kCommandModeList = 805,
    kCommandModesUp = 806,
    kCommandModesDown = 807,
    kCommandFirstBinding = 810,
    kCommandTabOptions = 855,
    kCommandVsync = 856,
    kCommandClickSound = 857,
    kCommandFpsLimit = 911,
    kCommandControlsPosition = 912,
  };
  static constexpr int32_t kPanelWidth = 335;
  static constexpr int32_t kBindingCount = 20;
  static constexpr uint32_t kBoxLit = 0xffc8c8c8u;
  static constexpr uint32_t kBoxDark = 0xff585858u;
  // Shown while a binding waits for its key, and for a key code without a name.
  static constexpr const char* kPressAKey = "Press...";
  static constexpr const char* kUnknownKey = "???";
  static constexpr const char* kModeFormat = "%ix%i  (%iHz)";

  SStateSettings();
  ~SStateSettings() override;
  void Relayout() override;
  void Attach(SGame* owner) override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnRawKeyDown(int32_t virtualKey) override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

  // Layout: the frame, then the current tab for the screen layout code.
  void Rebuild();
  void BuildFrame();
  void BuildVideoTab();
  void BuildAudioTab();
  void BuildControlsTab();
  void BuildOptionsTab();
  int32_t MeasureWidestText(const char* const* texts, int32_t count) const;

  // Video.
  int32_t OnVideoCommand(int32_t command);
  void RefreshVideoTab();
  void UpdateModeListArrows();
  void ApplyVideoMode();

  // Audio.
  int32_t OnAudioCommand(int32_t command);
  void SetEffectsVolume(int32_t level);
  void SetMusicVolume(int32_t level);
  void RecolourVolumeBoxes();

  // Controls.
  int32_t OnControlsCommand(int32_t command);
  void BeginKeyCapture();
  void AssignCapturedKey(int32_t binding, int32_t virtualKey);
  void RefreshKeyLabels();
  void ResetKeyBindings();
  // The key codes of the 20 bindings in screen order.
  void ListBindingSlots(Preferences::KeyBinding* (&slots)[kBindingCount]) const;

  // Options.
  int32_t OnOptionsCommand(int32_t command);

  int32_t currentTab = 0;  // 0 Video, 1 Audio, 2 Controls, 3 Options

  // The frame of every tab.
  SFrameCtrl panel;
  SLabelCtrl titleLabel;
  SChoiceCtrl videoTab;
  SChoiceCtrl audioTab;
  SChoiceCtrl controlsTab;
  SChoiceCtrl optionsTab;
  SButtonCtrl closeButton;

  // Video.
  SLabelCtrl videoHeading;
  SChoiceCtrl windowedChoice;
  SChoiceCtrl borderlessChoice;
  SChoiceCtrl fullscreenChoice;  // full screen at a chosen resolution
  SListBoxCtrl modeList;
  SButtonCtrl pageUpButton;
  SButtonCtrl pageDownButton;
  SCheckBoxCtrl vsyncBox;
  SCheckBoxCtrl fpsLimitBox;

  // Audio; box i of a row stands for level i.
  SLabelCtrl effectsHeading;
  SLabelCtrl musicHeading;
  std::array<SColorBoxCtrl, 11> effectsVolumeBoxes;
  std::array<SColorBoxCtrl, 11> musicVolumeBoxes;
  SCheckBoxCtrl clickSoundBox;

  // Controls: one name and one value label per binding, in screen order.
  SLabelCtrl keysTitle;
  SLabelCtrl helpText;
  std::array<SLabelCtrl, 20> bindingNames;
  std::array<SLabelCtrl, 20> bindingValues;
  SButtonCtrl defaultButton;

  // Options.
  SCheckBoxCtrl controlsPositionBox;
  SCheckBoxCtrl touchActionBox;
  SCheckBoxCtrl showStatusIconsBox;
  SCheckBoxCtrl autosaveBox;
  SCheckBoxCtrl buySellConfirmationBox;
  SCheckBoxCtrl extendedUseKeyAttackModeBox;
  SCheckBoxCtrl fastMovementBox;
  SCheckBoxCtrl fastMonsterAttackAnimBox;
  SCheckBoxCtrl inputQueuingBox;
  SCheckBoxCtrl fastMonsterMovementBox;
  SCheckBoxCtrl showTooltipsBox;
  SCheckBoxCtrl pauseOnFocusLossBox;
  SCheckBoxCtrl compassBox;
  SCheckBoxCtrl canSelectNPCFacesBox;
  SCheckBoxCtrl saveOverwriteConfirmationBox;

  int32_t panelWidth = 335;  // the tab contents begin 38 to its right
  // Video settings as they were on entering and as chosen since; applied when the screen closes.
  int32_t enteredVideoMode = 0;
  int32_t pendingVideoMode = 0;
  uint8_t pendingVsync = 0;
  uint8_t enteredVsync = 0;
  DisplayMode enteredFullscreenMode{};
  DisplayMode pendingFullscreenMode{};
  // The full-screen modes the display driver offers.
  std::vector<DisplayMode> displayModes;
  int32_t captureIndex = -1;           // the binding waiting for a key, -1 none
  uint32_t lastSampleClickTime = 0;    // game milliseconds
  uint32_t sampleClickInterval = 200;  // ms

  // A game-play option of the Options tab.
  struct Toggle;

 private:
  static const Toggle* FindToggle(int32_t command);
  SCheckBoxCtrl& ToggleBox(const Toggle& toggle);
  // The click of every handled command, when click sounds are on.
  void PlayClick();
  void PlaySound(bool closing);
  void PlaceCheckBox(SCheckBoxCtrl& box, int32_t boxX, int32_t boxY, const char* caption, int32_t command,
                     bool ticked);
  void PlaceOptionBoxes(int32_t left, int32_t top, const int32_t* commands, int32_t count, bool tooltips);
  void PlaceAudioRows(int32_t left, int32_t top, bool below);
};
