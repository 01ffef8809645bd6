#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Controls/SBorderLinesCtrl.h"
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
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

  std::array<SLabelCtrl, 2> headLabels;
  std::array<SColorBoxCtrl, 11> soundVolumeBoxes;
  SLabelCtrl musicVolumeLabel;
  std::array<SColorBoxCtrl, 11> musicVolumeBoxes;
  SLabelCtrl audioLabel;
  std::array<SChoiceCtrl, 5> choices;
  std::array<SLabelCtrl, 2> controlsLabels;
  std::array<SLabelCtrl, 19> bindingNames;
  std::array<SLabelCtrl, 19> bindingKeys;
  SLabelCtrl lastBindingName;
  SLabelCtrl lastBindingKey;
  std::array<SButtonCtrl, 13> buttonRow1;
  std::array<SButtonCtrl, 13> buttonRow2;
  SChoiceCtrl choice;
  std::array<SButtonCtrl, 4> buttons;
  SBorderLinesCtrl lines;
  SFrameCtrl panel;
  std::array<SChoiceCtrl, 4> tabs;
  std::array<SLabelCtrl, 2> videoLabels;
  std::array<SCheckBoxCtrl, 3> videoCheckBoxes;
  std::array<SChoiceCtrl, 3> videoModes;
  SListBoxCtrl modeList;
  std::array<SButtonCtrl, 2> modeListButtons;
  std::array<SCheckBoxCtrl, 20> optionCheckBoxes;
  // The full-screen modes the display driver offers.
  std::vector<DisplayMode> displayModes;
};
