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
#include "Display/Driver/DisplayDriver.h"

// The options screen (state code 13): video, audio, key bindings and game-play options.
class SStateSettings : public SState {
 public:
  SStateSettings();
  ~SStateSettings() override;
  void Relayout() override;
  void Attach(SGame* owner) override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnRawKeyDown(int32_t virtualKey) override;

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
};
