#pragma once

#include <cstdint>

#include "Controls/SButtonCtrl.h"
#include "Controls/SCheckBoxCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SWindow.h"

class SItemEntry;
namespace Daxo {
class Image;
}

// The quick lists the exploration view opens in its bottom-right corner (the spellbook and the potion
// list): a page picture, a row of tabs, a list with its paging buttons, a sort box, a status line and
// the action and close buttons. Each list says how it looks and fills its rows.
class SDialogTabbedList : public SWindow {
 public:
  static constexpr int32_t kWidth = 760;
  static constexpr int32_t kHeight = 500;
  static constexpr int32_t kMaxTabs = 8;

  // Lays the dialog out and fills the list of the current tab.
  virtual void Fill() = 0;
  // Turns the list's sort on or off, saves the choice at once and refills.
  void ToggleSort();

  void Attach(SGame* owner) override;
  void Relayout() override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnDoubleClick(int32_t px, int32_t py) override;
  int32_t Update() override;

  int32_t tab = 1;
  SImageCtrl background;
  SButtonCtrl tabButtons[kMaxTabs];
  SCheckBoxCtrl sortBox;
  SListBoxCtrl list;
  SLabelCtrl statusLabel;
  SButtonCtrl pageUpButton;
  SButtonCtrl pageDownButton;
  SButtonCtrl actionButton;
  SButtonCtrl closeButton;

 protected:
  // Pictures as normal and pressed pairs.
  struct Look {
    const char* layoutSource;  // the layout's fatal site
    int32_t layoutLine;
    const char* background;
    int32_t tabs;
    const char* const (*tabPictures)[2];
    const int32_t* tabCommands;
    const char* action[2];
    const char* close[2];
    const char* pageUp[2];
    const char* pageDown[2];
    int32_t actionCommand, closeCommand, pageUpCommand, pageDownCommand, listCommand, sortCommand;
    int32_t actionKey;  // besides Enter
    uint32_t listSecondColour;
  };
  virtual const Look& GetLook() const = 0;
  // The list's own controls around the shared ones: placed after the tabs, before the list.
  virtual void PlaceOwnControls(int32_t textHeight) = 0;
  // The tall screens' changes to those controls.
  virtual void ArrangeTall() {}
  virtual int32_t ListHeight(int32_t textHeight) const = 0;
  virtual void SetSortPreference(bool sorted) = 0;
  // The sort box's picture, for its width.
  static const Daxo::Image* CheckBoxPicture();

  // Wide or tall by the screen layout code, against the view's bottom-right corner.
  void Layout();
  void HighlightTab();
  void UpdatePageButtons();
  // The book's page sound, then the tab's list.
  void SelectTab(int32_t newTab);
  // Paging, the list's own selection and the sort box; false for any other command.
  bool OnListCommand(int32_t command);
  // The inventory entry a row's key names, or null.
  SItemEntry* ChosenInventoryEntry() const;

 private:
  void LayoutWide();
  void LayoutTall();
};
