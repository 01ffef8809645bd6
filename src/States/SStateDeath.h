#pragma once

#include <cstdint>

#include "Controls/SButtonCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SPanelCtrl.h"
#include "States/SShownState.h"

// The death screen (state code 7): clouds drifting behind a still picture, an epitaph and one OK
// button back to the main menu.
class SStateDeath : public SShownState {
 public:
  static constexpr int32_t kOkCommand = 25;
  static constexpr const char* kEpitaph =
      "Our hero died young.\rThe king, the whole country and the gods mourn the hero.";

  SStateDeath();
  ~SStateDeath() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t Update() override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

  void Layout();
  // Moves the clouds by dt milliseconds, keeping both offsets in [0, picture size).
  void DriftClouds(uint32_t dt);

  SImageCtrl background;
  SImageCtrl mask;
  SPanelCtrl clouds;
  SLabelCtrl epitaph;
  SButtonCtrl okButton;
  float cloudSpeedX = -18.0f;
  float cloudSpeedY = 7.0f;
  float cloudX = 0.0f;
  float cloudY = 0.0f;
  float cloudWidth = 0.0f;
  float cloudHeight = 0.0f;
};
