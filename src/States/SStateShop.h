#pragma once

#include <cstdint>
#include <string>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SItemGridCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SPortraitCtrl.h"
#include "Controls/SState.h"
#include "Controls/STextPanelCtrl.h"

class SDungeonMap;
class SGame;
class SItemEntry;
class SItemList;
class SMapEntry;
class SNpcType;
struct SItemGridEntry;

// Buying from and selling to a merchant (state code 5).
//
// The entry parameters carry places, not pointers (they are 32-bit): p2 the merchant's place in the
// game's NPC-type table plus 1 (0: none, which is fatal), p3 the merchant's place in the map's entries
// plus 1 (0: none), p4 the map's place in the current world's maps plus 1 (0: the map being explored).
class SStateShop : public SState {
 public:
  // Commands.
  static constexpr int32_t kGrid = 274;
  static constexpr int32_t kGridPageDown = 319;
  static constexpr int32_t kGridPageUp = 320;
  static constexpr int32_t kTextPageUp = 331;
  static constexpr int32_t kTextPageDown = 332;
  static constexpr int32_t kBuy = 529;
  static constexpr int32_t kSell = 530;
  static constexpr int32_t kLeave = 531;
  static constexpr int32_t kBuyTab = 795;
  static constexpr int32_t kSellTab = 796;
  // pendingPrompt values.
  static constexpr int32_t kPromptPurse = 1;
  static constexpr int32_t kPromptBuy = 2;
  static constexpr int32_t kPromptSell = 3;
  static constexpr int32_t kMessageMs = 3000;
  static constexpr int32_t kModeMessageMs = 2000;
  static constexpr uint32_t kMaxGold = 1000000000u;
  static constexpr uint32_t kRichGold = 100000u;

  SStateShop();
  ~SStateShop() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  // A double click is handled as a press.
  int32_t OnDoubleClick(int32_t x, int32_t y) override;
  int32_t Update() override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

  // The visit itself, once the parameters are resolved: restocks, finds the stock and lays out.
  void Open(SNpcType* merchant, SMapEntry* entry, SDungeonMap* map);
  // The entry parameters that name a merchant, its entry and its map for Enter (0 for what is
  // missing or not found).
  static void MakeEntryParams(const SGame& game, const SNpcType* merchant, const SMapEntry* entry,
                              const SDungeonMap* map, int32_t (&params)[4]);

  // ---- The trade.
  void RefillGrid();
  void ShowSelection();
  void TryBuy();
  void TrySell(bool confirmed);
  void Buy();
  void Sell();
  void OnGridCommand();
  void UpdateStatusLine();
  void ShowTimedMessage(const std::string& text, int32_t ms);
  void AskYesNo(const std::string& text);
  void UpdateGridPageButtons();
  void UpdateTextPageButtons();
  void PreviousTextPage();
  void NextTextPage();
  // The selected cell, or null.
  SItemGridEntry* SelectedCell() const;
  // The name of one item of the cell's type for messages and prompts.
  std::string ItemName(const SItemGridEntry& cell) const;
  // The purse prompt's text for the merchant's purse.
  std::string PursePromptText() const;

  // ---- The layouts.
  // Clears the window and builds the layout of the game's screen layout code (outside 19..30 is
  // fatal), then highlights the tab of the mode.
  void Layout();
  void BuildLayout19();
  void BuildLayout20();
  void BuildLayout21();
  void BuildLayout22();
  void BuildLayout23();
  void BuildLayout24();
  void BuildLayout25();
  void BuildLayout26();
  void BuildLayout27();
  void BuildLayout28();
  void BuildLayout29();
  void BuildLayout30();

  bool buying = false;  // the buying mode, else the selling mode
  SNpcType* npcType = nullptr;
  SMapEntry* npcEntry = nullptr;  // the merchant on the current map; its id byte names the stock
  SItemList* stock = nullptr;     // null when the map has no such pile
  // 0 none, 1 the merchant's purse below the selling price, 2 buying, 3 selling confirmation.
  int32_t pendingPrompt = 0;
  // A timed message holds the description panel until messageEnd (game milliseconds).
  bool messageShown = false;
  int32_t messageEnd = 0;
  // The cell and the time (game milliseconds) of the last single click on the grid, for the
  // double-click test.
  int32_t lastClickIndex = -1;
  int32_t lastClickTime = 0;
  SImageCtrl portraitFrame;
  SPortraitCtrl portrait;
  SFrameCtrl nameFrame;
  SLabelCtrl nameLabel;
  SChoiceCtrl buyTab;
  SChoiceCtrl sellTab;
  SItemGridCtrl itemGrid;
  SFrameCtrl descriptionFrame;
  STextPanelCtrl descriptionPanel;
  SButtonCtrl descriptionPageUpButton;
  SButtonCtrl descriptionPageDownButton;
  SButtonCtrl gridPageUpButton;
  SButtonCtrl gridPageDownButton;
  SButtonCtrl leaveButton;
  SButtonCtrl buyButton;
  SButtonCtrl sellButton;
  SFrameCtrl statusFrame;
  SLabelCtrl statusLabel;
  DialogText messageText;
  SMessageBox messageBox;
  SDungeonMap* map = nullptr;  // the map of the visit

 private:
  void PlayClick(bool closing);
  // Takes a traded cell out of the grid: a cell of one is deleted and the same index selected again,
  // a larger one counts one less and shows the next identical entry of `from` (null: none).
  void TakeCell(int32_t index, const SItemEntry* next);
  // Highlights the tab of the mode and shows only the trade button of the mode.
  void ShowModeControls();
  // Where each layout puts the controls (x, y, width, height).
  struct Placement;
  void Place(const Placement& at, const char* background, int32_t columns, int32_t rows, bool titleGap,
             int32_t gridButtonSize);
  void PlaceStandard(int32_t code);
};
