#pragma once

#include <cstdint>
#include <string>

#include "Controls/SAnimCtrl.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SWindow.h"

// A voyage by ship: a full-screen picture with the animated ship, the text of the voyage and the sea
// sound; the owner has made the voyage when it opens the picture, and the continue command silences
// the sea and hands back to the owner.
class SExplorationHost;

class SDialogShipTravel : public SWindow {
 public:
  static constexpr int32_t kCommandContinue = 228;
  static constexpr int32_t kShipFrames = 16;
  static constexpr int32_t kShipFrameTime = 166;

  // Shows the voyage's text (null counts as empty) and starts the sea; the destination names the map
  // object the voyage ended on.
  void Open(const char* text, const char* destination);
  void Layout();
  void Relayout() override { Layout(); }
  void Draw() override;
  int32_t OnCommand(int32_t command) override;

  SFrameCtrl outerFrame;
  SAnimCtrl ship;
  SFrameCtrl innerFrame;
  SLabelCtrl textLabel;
  SButtonCtrl continueButton;
  // The state whose sounds the voyage pauses; the game's exploration state when null.
  SExplorationHost* exploration = nullptr;
  std::string destination;
  std::string text;

 private:
  SExplorationHost* Host() const;
};
