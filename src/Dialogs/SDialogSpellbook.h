#pragma once

#include <cstdint>
#include <string>

#include "Controls/SButtonCtrl.h"
#include "Controls/SCheckBoxCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SWindow.h"

class SSpell;
class SItemEntry;

// The quick-cast book: the known spells of six schools with their mana cost, the wands with their
// charges and the scrolls with their number, on eight tabs. It reports cast (218) and close (219) to
// its owner, which asks `GetChosenSpell` (tabs 1..6) or `GetChosenItem` (tabs 7 and 8).
class SDialogSpellbook : public SWindow {
 public:
  static constexpr int32_t kTabs = 8;
  static constexpr int32_t kWandTab = 7;
  static constexpr int32_t kScrollTab = 8;
  static constexpr int32_t kWidth = 760;
  static constexpr int32_t kHeight = 500;
  static constexpr int32_t kCommandList = 215;
  static constexpr int32_t kCommandPageUp = 216;
  static constexpr int32_t kCommandPageDown = 217;
  static constexpr int32_t kCommandCast = 218;
  static constexpr int32_t kCommandClose = 219;
  static constexpr int32_t kCommandSort = 868;
  static constexpr int32_t kCommandScrollTab = 876;
  static constexpr char kWandGlyph = char(0xB6);
  static constexpr char kScrollGlyph = char(0xB5);

  // Lays the book out and fills the list of the current tab.
  void Fill();
  // The spell of the chosen row on a spell tab, or null.
  const SSpell* GetChosenSpell() const;
  // The wand or scroll of the chosen row on tabs 7 and 8, or null.
  SItemEntry* GetChosenItem() const;
  void ToggleSort();

  void Attach(SGame* owner) override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnDoubleClick(int32_t px, int32_t py) override;
  int32_t Update() override;

  int32_t tab = 1;
  SImageCtrl bookPicture;
  SButtonCtrl tabButtons[kTabs];
  SLabelCtrl statusLabel;
  SLabelCtrl manaLabel;
  SCheckBoxCtrl sortBox;
  SListBoxCtrl list;
  SButtonCtrl pageUpButton;
  SButtonCtrl pageDownButton;
  SButtonCtrl castButton;
  SButtonCtrl closeButton;

 private:
  void Layout();
  void LayoutWide();
  void LayoutTall();
  void HighlightTab();
  void UpdatePageButtons();
  void SelectTab(int32_t newTab);
  void AddSpellRows();
  void AddWandRows();
  void AddScrollRows();
  std::string StatusText() const;
};
