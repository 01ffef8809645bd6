#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SPortraitCtrl.h"
#include "Controls/SWindow.h"

// The portrait picker of the character sheet: one portrait at a time from the player portraits (and
// the townsfolk faces when allowed), stepped through with two arrows. The owner reads `names` and
// `currentIndex` on OK (25); Cancel is 26.
class SDialogFaceSelect : public SWindow {
 public:
  static constexpr int32_t kCommandPrevious = 37;
  static constexpr int32_t kCommandNext = 38;
  static constexpr const char* kPrompt = "Choisissez un portrait";

  SDialogFaceSelect();
  ~SDialogFaceSelect() override;

  void Open();
  void BuildList();
  void UpdateArrows();
  void ShowCurrent();
  void Relayout() override;
  void Draw() override;
  int32_t OnCommand(int32_t command) override;

  // The names offered from a head-picture table in its order: the player portraits, and the
  // townsfolk faces when allowed ("bres_npc79" only with the "isle" world), in byte order with
  // duplicates kept.
  static std::vector<std::string> OfferedNames(const std::vector<std::string>& tableNames, bool npcFaces,
                                               bool isleLoaded);
  static bool IsPlayerPortrait(const std::string& name);
  static bool IsTownsfolkFace(const std::string& name, bool isleLoaded);

  SFrameCtrl dialogFrame;
  SLabelCtrl titleLabel;
  SPortraitCtrl portrait;
  SButtonCtrl previousButton;
  SButtonCtrl nextButton;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  SImageCtrl portraitFrame;
  std::vector<std::string> names;
  int32_t currentIndex = -1;
};
