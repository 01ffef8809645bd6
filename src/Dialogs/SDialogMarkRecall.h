#pragma once

#include <cstdint>

#include "Controls/SButtonCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SPanelCtrl.h"
#include "Controls/SWindow.h"

class SExplorationHost;

// Marking a place to come back to, or recalling to a marked one: a list of the player's mark slots
// over the middle of the first-person view.
class SDialogMarkRecall : public SWindow {
 public:
  static constexpr int32_t kCommandOk = 231;
  static constexpr int32_t kCommandClose = 232;
  static constexpr int32_t kCommandSelection = 233;
  static constexpr int32_t kCommandPageUp = 234;
  static constexpr int32_t kCommandPageDown = 235;
  // The shipped worlds whose titles the list shortens: the main world's shows the map title alone,
  // the expansion's its short form.
  static constexpr const char* kMainWorldId = "base";
  static constexpr const char* kIsleWorldId = "isle";
  static constexpr const char* kIsleShortTitle = "Isle";

  // Lays the dialog out for the screen layout code and titles it by the mode.
  void Layout();
  // Rebuilds the rows from the player's slots; the selection is row 0 or, kept, the one before.
  void FillList(bool keepSelection);
  // Shows the page buttons that lead somewhere; answers the number of rows.
  int32_t UpdatePageButtons();
  // Marks or recalls with the selected slot.
  void Apply();
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnDoubleClick(int32_t px, int32_t py) override;
  int32_t Update() override { return 0; }

  uint8_t mode = 0;  // non-zero mark, 0 recall
  SPanelCtrl panel;
  SLabelCtrl title;
  SListBoxCtrl list;
  SButtonCtrl pageUpButton;
  SButtonCtrl pageDownButton;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  // The state that the marks and teleports go through; the game's exploration state when null.
  SExplorationHost* exploration = nullptr;

 private:
  SExplorationHost* Host() const;
};
