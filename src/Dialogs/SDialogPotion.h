#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Controls/SButtonCtrl.h"
#include "Controls/SCheckBoxCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SWindow.h"

class SItemEntry;

// The built-in world's potion types by record name, with their category 1..4; every other potion is
// in category 5.
extern const std::map<std::string, int32_t> PotionCategories;

// The quick potion list: one row per carried potion type of a category. It reports drink (224) and
// close (225) to its owner, which drinks `GetChosenItem`.
class SDialogPotion : public SWindow {
 public:
  static constexpr int32_t kCategories = 5;
  static constexpr int32_t kWidth = 760;
  static constexpr int32_t kHeight = 500;
  static constexpr int32_t kCommandPageUp = 222;
  static constexpr int32_t kCommandPageDown = 223;
  static constexpr int32_t kCommandDrink = 224;
  static constexpr int32_t kCommandClose = 225;
  static constexpr int32_t kCommandList = 226;
  static constexpr int32_t kCommandSort = 869;
  static constexpr int32_t kCommandFirstTab = 871;

  // Fills the potion list of the current tab.
  void Fill();
  // The inventory entry of the chosen row, or null.
  SItemEntry* GetChosenItem() const;
  void ToggleSort();

  void Attach(SGame* owner) override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnDoubleClick(int32_t px, int32_t py) override;
  int32_t Update() override;

  SImageCtrl background;
  SCheckBoxCtrl sortBox;
  SButtonCtrl tabButtons[kCategories];
  int32_t tab = 1;
  SListBoxCtrl list;
  SLabelCtrl statusLabel;
  SButtonCtrl pageUpButton;
  SButtonCtrl pageDownButton;
  SButtonCtrl drinkButton;
  SButtonCtrl closeButton;

 private:
  void Layout();
  void LayoutWide();
  void LayoutTall();
  void HighlightTab();
  void UpdatePageButtons();
  void SwitchTab(int32_t category);
};
