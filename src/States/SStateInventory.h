#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Controls/DialogText.h"
#include "Controls/SBorderLinesCtrl.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SCheckBoxCtrl.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SEquipmentCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SGradientBarCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SItemGridCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SPortraitCtrl.h"
#include "Controls/SState.h"
#include "Controls/STextPanelCtrl.h"
#include "Dialogs/SDialogAlchemy.h"
#include "Dialogs/SDialogFaceSelect.h"
#include "Dialogs/SDialogItemRead.h"
#include "Dialogs/SDialogRepair.h"
#include "Dialogs/SDialogTextEdit.h"
#include "Game/SInventoryHost.h"

class SArchive;
class SDungeonMap;
class SItemEntry;
class SItemList;
class SItemType;
class SMapEntry;
class SQuests;
struct SPlayerJournalEntry;

class SStateInventory : public SState, public SInventoryHost {
 public:
  SStateInventory();
  ~SStateInventory() override;
  // Modes of the state: the four tabs, then the dialogs over them.
  static constexpr int32_t kModeItems = 0;
  static constexpr int32_t kModeCharacter = 1;
  static constexpr int32_t kModeQuests = 2;
  static constexpr int32_t kModeSpells = 3;
  static constexpr int32_t kModePortrait = 4;
  static constexpr int32_t kModeNameEntry = 5;
  static constexpr int32_t kModeReading = 6;
  static constexpr int32_t kModeAlchemy = 7;
  static constexpr int32_t kModeRepair = 8;
  static constexpr int32_t kModeHandChoice = 9;
  // Tab commands 325..328 (items, character, quests, spells) and the close button.
  static constexpr int32_t kCommandItemsTab = 325;
  static constexpr int32_t kCommandClose = 330;
  // The tab keys 12..15 in the order of the tabs.
  static constexpr int32_t kKeyItemsTab = 12;
  // The character sheet's name commands.
  static constexpr int32_t kCommandName = 355;
  static constexpr int32_t kCommandNameLabel = 358;
  // The dialogs' closing ids: the reading dialog, the alchemy and repair dialogs.
  static constexpr int32_t kCommandReadClosed = 25;
  static constexpr int32_t kCommandToolClosed = 26;

  void Attach(SGame* game) override;
  void Relayout() override;
  int32_t OnDoubleClick(int32_t x, int32_t y) override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnRightDown(int32_t x, int32_t y) override;
  int32_t Update() override;

  // The visit itself once the entry parameters are resolved: the player's own items (with the
  // floor pile of the player's cell, when there is one), or a container or floor pile.
  void Open(bool ownItems, SItemList* items, SMapEntry* container, SDungeonMap* map);
  // Lays the page out again and fills it for `mode`.
  void RefreshPage();
  // Clears the spending records, asks the load check and says the bag is closed; the caller returns 99.
  void Close();
  // The tab whose mode is shown is marked; none while a dialog shows.
  int32_t HighlightedTab() const { return mode >= kModeItems && mode <= kModeSpells ? mode : -1; }
  void HighlightTab();
  // Background, tab bar, then the page of `mode`.
  void LayoutCommon();
  void LayoutPage();

  // The rename: the name entry opens with the player's name in it.
  void OpenNameEntry();

  void SaveState(SArchive& archive) override;
  void LoadState(SArchive& archive) override;

  // ---- The load check of closing: the message queued for a weight against a capacity (both in
  // hundredths), or null when the load is light enough.
  static const char* LoadMessage(int32_t weight, int32_t capacity);
  static constexpr const char* kOverloadMessage = "Votre charge est trop lourde, impossible de bouger";
  static constexpr const char* kHeavyMessage =
      "La charge est trop lourde\rVos capacit$s de combats sont diminu$es.";

  // ---- Items page rules
  // The filter button an item kind belongs to; kinds past the table fall in the last category.
  static int32_t FilterCategory(int32_t itemClass);
  // The gold and weight line for the layout code; weights and capacity in hundredths.
  static std::string FormatGoldLine(uint32_t gold, int32_t weight, int32_t capacity, int32_t layoutCode);
  // A second click on the same cell 1..400 ms after the first; the clock may wrap.
  static bool IsDoubleClick(int32_t index, int32_t lastIndex, uint32_t now, uint32_t lastTime);
  // Whether an entry is in good enough condition to be worn (10 percent); a type without a
  // maximum counts as whole.
  static bool IsWearableCondition(int32_t condition, int32_t maxCondition);
  // Where an item that is not worn goes. The kinds and sub-kinds of the item and of the active
  // set's main-hand item (0 for an empty hand), and which places are taken.
  struct WearPlan {
    int32_t hand = 0;        // 0 the main hand or first ring place, 1 the left hand or second
    bool emptyMain = false;  // a shield first empties a hand holding a bow or crossbow
    bool emptyLeft = false;  // a bow or crossbow first empties the left hand
    bool ask = false;        // both places taken: the hand-choice box asks
  };
  static WearPlan PlanWear(int32_t itemClass, int32_t subclass, int32_t mainClass, int32_t mainSubclass,
                           bool leftTaken, bool firstRingTaken, bool secondRingTaken);
  // Whether the item may be worn or taken off while an aggressive monster is near: weapons and shields.
  static bool MayWearUnderThreat(int32_t itemClass, int32_t subclass);
  // Whether wearing skips the condition test: stacked missiles and ammunition, jewellery.
  static bool SkipsConditionTest(int32_t itemClass, int32_t subclass);

  // ---- Items page layouts: where one screen layout code puts the page's controls.
  struct Box {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box&) const = default;
  };
  struct ItemsPlacement {
    Box grid;
    int32_t columns = 0, rows = 0;
    Box ownTab, containerTab;
    Box frame, doll;
    Box weaponSet1[2], weaponSet2[2];
    Box hide;  // also the show button
    Box descriptionUp, descriptionDown;
    Box gridUp, gridDown;
    Box pickUp;  // also the drop button
    Box use;
    Box filters[9];
    Box goldFrame, goldLabel;
    bool descriptionDownFirst = false;
    bool gridDownFirst = false;
  };
  // `th` is the window font's text height, `measure` the width of the code-30 container line's text.
  static ItemsPlacement ComputeItemsPlacement(int32_t code, int32_t W, int32_t H, int32_t th,
                                              int32_t measure);
  // Where the description panel goes and whether it is the enlarged form.
  static Box ComputeDescriptionBox(int32_t code, const Box& doll, const Box& frame, bool enlarged);
  void LayoutItems();
  void LayoutItems19() { PlaceItems(19); }
  void LayoutItems20() { PlaceItems(20); }
  void LayoutItems21() { PlaceItems(21); }
  void LayoutItems22() { PlaceItems(22); }
  void LayoutItems23() { PlaceItems(23); }
  void LayoutItems24() { PlaceItems(24); }
  void LayoutItems25() { PlaceItems(25); }
  void LayoutItems26() { PlaceItems(26); }
  void LayoutItems27() { PlaceItems(27); }
  void LayoutItems28() { PlaceItems(28); }
  void LayoutItems29() { PlaceItems(29); }
  void LayoutItems30() { PlaceItems(30); }

  // ---- Items page behaviour
  static constexpr int32_t kCommandGrid = 274;
  static constexpr int32_t kCommandPickUp = 306;
  static constexpr int32_t kCommandDrop = 307;
  static constexpr int32_t kCommandDoll = 308;
  static constexpr int32_t kCommandUse = 309;
  static constexpr int32_t kCommandFirstFilter = 310;
  static constexpr int32_t kCommandGridPageDown = 319;
  static constexpr int32_t kCommandGridPageUp = 320;
  static constexpr int32_t kCommandShowEquipment = 321;
  static constexpr int32_t kCommandHideEquipment = 323;
  static constexpr int32_t kCommandDescriptionUp = 331;
  static constexpr int32_t kCommandDescriptionDown = 332;
  static constexpr int32_t kCommandOwnItems = 793;
  static constexpr int32_t kCommandContainer = 794;
  static constexpr int32_t kCommandWeaponSet1 = 882;
  static constexpr int32_t kCommandWeaponSet2 = 883;
  // Cell flag of an item type the page refuses to use, wear or take off.
  static constexpr uint8_t kCellLocked = 0x40;
  static constexpr uint32_t kGoldLimit = 1000000000;

  int32_t OnItemsCommand(int32_t command);
  void RefillItemGrid(bool keepSelection);
  void ShowItemDescription();
  void UpdateGoldLabel();
  void ShowItemMessage(const std::string& text);
  void SetItemFilter(int32_t command);
  void UpdateFilterButtons();
  void UpdateGridPageButtons();
  void UpdateWeaponSetButtons();
  void UpdateUseButton();
  void UpdateDescriptionPageButtons();
  void PlaceItemDescription();
  void PickUpItem();
  void DropItem();
  void UseItem();
  void ToggleEquip();
  void OnItemGridClick();
  void SelectEquipmentSlot();
  void OpenItemRead(const SItemType* type);
  void OpenRepair(SItemEntry* entry);
  // A book read for the first time: a skill book raises its skill once, others count as read.
  void ReadBook(const SItemType& type);
  // A spell book read for the first time teaches its spell when the race and school allow it.
  void LearnFromSpellBook(const SItemType& type);
  int32_t OnHandChoice(int32_t button);
  void EquipInHand(int32_t hand);
  // The list the grid shows: the container's in the container view, else the player's inventory.
  const SItemList* ShownList() const;
  // The cell flags with the page's own: 0x40 for a type the page may not use.
  uint8_t SelectedCellFlags() const;
  // Whether an aggressive monster stands next to the player (the exploration state's threat counter).
  virtual bool UnderThreat() const;

  int32_t mode = 0;
  int32_t previousMode = 0;
  int32_t characterSubPage = 0;
  bool equipmentHidden = false;
  int32_t itemFilter = 0;
  int32_t effectFilter = 0;
  int32_t questFilter = 0;
  int32_t questListRow = -1;
  int32_t spellPage = 1;
  int32_t spellRowToRestore = 0;

  // The visit: whose items are shown and where the container or floor pile is.
  bool ownItems = true;
  SItemList* containerItems = nullptr;
  SMapEntry* containerObject = nullptr;
  SDungeonMap* containerMap = nullptr;
  bool containerView = false;

  // The message of an item action and the double click.
  bool messageShown = false;
  uint32_t messageExpiry = 0;
  int32_t lastClickIndex = -1;
  uint32_t lastClickTime = 0;

  // Points spent in this visit, which may still be taken back until the state closes.
  int32_t attributePointsSpent = 0;
  int32_t attributePointsSpentBy[5] = {};
  struct SkillSpending {
    int32_t count = 0;
    int32_t skills[20] = {};
    int32_t points[20] = {};
  };
  SkillSpending skillSpending;

  SDialogTextEdit textEdit;

  // Tab bar
  SFrameCtrl tabBarFrame;
  SImageCtrl panelPicture;
  SButtonCtrl itemsTabButton, characterTabButton, questsTabButton, spellsTabButton, closeButton;
  // Items page
  SItemGridCtrl itemGrid;
  SChoiceCtrl ownItemsTab, containerTab;
  SFrameCtrl equipmentFrame;
  SEquipmentCtrl equipment;
  SButtonCtrl weaponSet1Buttons[2], weaponSet2Buttons[2];
  SButtonCtrl hideEquipmentButton, showEquipmentButton, descriptionUpButton, descriptionDownButton;
  SButtonCtrl gridPageUpButton, gridPageDownButton, pickUpButton, dropButton, useButton;
  SButtonCtrl filterButtons[9];
  SFrameCtrl goldFrame;
  SLabelCtrl goldLabel;
  STextPanelCtrl itemDescription;
  SMessageBox handChoiceBox;
  DialogText handChoiceText;

 private:
  void PlaceItems(int32_t code);
  void PlaceTabBar(int32_t code);
  // The message of a refusal, then the click.
  void Refuse(const char* text, bool refill);
  // The entry's answer: 25 takes its text as the player's name, 26 keeps the name.
  int32_t OnNameEntryCommand(int32_t command);
  // Switches to a tab (0..3) from its command or key.
  void SwitchTab(int32_t tab, bool secondSound);
  void PlayClick(bool second);
  void ClearSpending();
  void SetInventoryPage(int32_t page);

  // ---- Character sheet (h47)
 public:
  // The tab's layout: the frame, then the shown sub-page.
  void LayoutCharacterTab();
  void LayoutStatusFrame();
  // Every command of the character tab; 0 in every case.
  int32_t OnCharacterCommand(int32_t command);
  // The portrait picker and its answer (25 takes the face shown; at no face the portrait stays).
  void OpenPortraitDialog();
  int32_t OnPortraitDialogResult(int32_t command);
  // Main page.
  void LayoutStatusMain();
  void RefreshStatusMain();
  void SetAttributeValueText(int attribute, SLabelCtrl& label);
  void OnAttributePlus(int32_t command);
  void UndoAttributePoints();
  // The health and mana text: the current part in the second set above the maximum, the maximum in
  // the second set when effects change it.
  static std::string FormatPoolText(uint32_t current, uint32_t maximum, bool maximumChanged);
  // An attribute's text: the value alone, or (changed by effects) the value in the second set and the
  // base in parentheses in the first.
  static std::string FormatAttributeText(int32_t value, int32_t base, bool changed);
  // Skills page.
  void LayoutSkillsPage();
  void LayoutSkillsPage19();
  void LayoutSkillsPage21();
  void LayoutSkillsPage22();
  void LayoutSkillsPage27();
  void LayoutSkillsPage28();
  void LayoutSkillsPage29();
  void LayoutSkillsPage30();
  void RefreshSkillsPage();
  void RaisePrimarySkill(int16_t command);
  void RaiseSecondarySkill(int16_t command);
  void UndoSkillRaises();
  void ShowSkillsMessage(const char* text);
  // Whether a skill row's plus button shows, by the points, raises left and base value.
  static bool SkillPlusShown(int32_t skillPoints, bool major, int32_t raisesLeft, int32_t base);

  static constexpr int32_t kCommandMainPage = 360;
  static constexpr int32_t kCommandSkillsPage = 361;
  static constexpr int32_t kCommandEffectsPage = 362;
  static constexpr int32_t kCommandAbilitiesPage = 363;
  static constexpr int32_t kCommandAttributeUndo = 411;
  static constexpr int32_t kCommandPrimarySkill = 454;
  static constexpr int32_t kCommandSecondarySkill = 460;
  static constexpr int32_t kCommandSkillUndo = 474;
  static constexpr int32_t kAttributeCommands[5] = {373, 374, 377, 385, 388};

  SDialogFaceSelect faceSelectDialog;
  // The reader of books and letters (opened by the items page in mode 6).
  SDialogItemRead itemReadDialog;
  // Frame.
  SImageCtrl playerFramePicture;
  SFrameCtrl subPageFrame;
  SFrameCtrl nameFrame;
  SPortraitCtrl portraitControl;
  SLabelCtrl nameLabel;
  SChoiceCtrl subPageChoices[4];
  // Main page: race, level, experience, fame, outfit, damage, armour, health, mana, crime.
  enum : int {
    kRowRace,
    kRowLevel,
    kRowExperience,
    kRowFame,
    kRowOutfit,
    kRowDamage,
    kRowArmour,
    kRowHealth,
    kRowMana,
    kRowCrime,
    kRowCount
  };
  SLabelCtrl rowCaptions[kRowCount];
  SLabelCtrl rowValues[kRowCount];  // the fame row's value is its title
  SGradientBarCtrl fameBar;
  SBorderLinesCtrl mainSeparator;
  SLabelCtrl attributesHeader;
  SLabelCtrl attributeCaptions[5];
  SLabelCtrl attributeValues[5];
  SButtonCtrl attributePlusButtons[5];
  SLabelCtrl attributePointsCaption;
  SLabelCtrl attributePointsValue;
  SChoiceCtrl attributeUndoChoice;
  SLabelCtrl resistancesHeader;
  SLabelCtrl resistanceCaptions[4];
  SLabelCtrl resistanceValues[4];
  // Skills page: primary rows 0..5, then secondary rows 6..19.
  SLabelCtrl primarySkillsHeader;
  SLabelCtrl secondarySkillsHeader;
  SLabelCtrl skillNameLabels[20];
  SLabelCtrl skillValueLabels[20];
  SButtonCtrl skillPlusButtons[20];
  SLabelCtrl skillPointsCaption;
  SLabelCtrl skillPointsValue;
  SChoiceCtrl skillUndoChoice;
  struct PendingSkillRaises {
    int32_t total = 0;
    int32_t pointsBySkill[21] = {};
    int32_t raisesBySkill[21] = {};
  };
  PendingSkillRaises pendingSkillRaises;
  // Quests page.
  void LayoutQuestsPage();
  void FillQuestList();
  void ShowQuestDescription();
  void SetQuestFilter(int32_t command);
  void HighlightQuestFilter();
  void UpdateQuestListArrows();
  void UpdateQuestDescriptionArrows();
  int32_t OnQuestsCommand(int32_t command);
  void ToggleQuestSort();
  // Fills the page the dispatcher laid out: the list, its remembered row, the description.
  void RefreshQuestsPage();
  struct QuestRow {
    std::string key;
    std::string title;
    int8_t icon = 0;  // 0 solved, 1 failed, 2 active
  };
  // The rows the list shows for a filter (0 all, 1 active, 2 solved, 3 failed), sorted by title
  // byte by byte (equal titles keep their order) or in the order received. A quest the table lacks
  // shows its id as its title.
  static std::vector<QuestRow> QuestRows(const std::vector<std::unique_ptr<SPlayerJournalEntry>>& journal,
                                         const SQuests& quests, int32_t filter, bool sorted);
  SImageCtrl questBackground;
  SLabelCtrl questFilterCaption;
  SChoiceCtrl questFilterChoices[4];
  SLabelCtrl questListTitle;
  SFrameCtrl questListFrame;
  SCheckBoxCtrl questSortBox;
  SListBoxCtrl questList;
  SButtonCtrl questListDown;
  SButtonCtrl questListUp;
  SLabelCtrl questDescriptionTitle;
  SFrameCtrl questDescriptionFrame;
  STextPanelCtrl questDescription;
  SButtonCtrl questDescriptionDown;
  SButtonCtrl questDescriptionUp;

  // The page's own message box (the skill refusal).
  SMessageBox sheetMessageBox;
  DialogText sheetMessageText;

 private:
  // The skill of a primary (0..5) or secondary (0..13) row; fatal outside 1..20.
  int SkillOfRow(bool primary, int32_t row) const;
  struct SkillsLayout;
  void PlaceSkillsPage(const SkillsLayout& at);
  void RaiseSkillOfRow(bool primary, int32_t row);

  // ---- Spells page and the effects and abilities sub-pages (h66)
 public:
  // Spells page: eight pages (six schools, wands, scrolls), the list and the description.
  static constexpr int32_t kCommandSpellList = 215;
  static constexpr int32_t kCommandSpellListUp = 216;
  static constexpr int32_t kCommandSpellListDown = 217;
  static constexpr int32_t kCommandSpellTextUp = 241;
  static constexpr int32_t kCommandSpellTextDown = 242;
  static constexpr int32_t kCommandScrollPage = 876;
  static constexpr int32_t kSpellPages = 8;
  void LayoutSpells();
  void RefreshSpellsPage();
  void RebuildSpellList();
  void ShowSpellDescription();
  void UpdateSpellListArrows();
  void UpdateSpellDescriptionArrows();
  void SpellListPageUp();
  void SpellListPageDown();
  void SpellDescriptionPreviousPage();
  void SpellDescriptionNextPage();
  void UpdateSpellPageTabs();
  void SelectSpellPage(int32_t command);
  int32_t OnSpellsCommand(int32_t command);
  // Keys 3/5 and 4/6 turn the book's pages, wrapping at both ends.
  void TurnSpellPage(int32_t gameKey);
  SImageCtrl spellBackground;
  SButtonCtrl spellPageButtons[kSpellPages];
  SLabelCtrl spellPageTitle;
  SFrameCtrl spellListFrame;
  SListBoxCtrl spellList;
  SButtonCtrl spellListUpButton, spellListDownButton;
  SLabelCtrl spellDescriptionLabel;
  SFrameCtrl spellDescriptionFrame;
  STextPanelCtrl spellDescription;
  SButtonCtrl spellDescriptionUpButton, spellDescriptionDownButton;

  // Active effects (sub-page 4): the categories holding effects of the filter, then the diseases.
  static constexpr int32_t kCommandEffectList = 501;
  static constexpr int32_t kCommandEffectListUp = 503;
  static constexpr int32_t kCommandEffectListDown = 504;
  static constexpr int32_t kCommandEffectTextUp = 505;
  static constexpr int32_t kCommandEffectTextDown = 506;
  static constexpr int32_t kCommandEffectPermanent = 507;
  static constexpr int32_t kCommandEffectTemporary = 508;
  static constexpr int32_t kCommandEffectAll = 509;
  void LayoutActiveEffects();
  void LayoutActiveEffects19();
  void LayoutActiveEffects25();
  void LayoutActiveEffects21();
  void LayoutActiveEffects27();
  void LayoutActiveEffects28();
  void LayoutActiveEffects29();
  void SetEffectFilter(int32_t filter);
  void FillEffectList();
  void ShowEffectDescription();
  void UpdateEffectListArrows();
  void UpdateEffectTextArrows();
  // Whether the command is one of the sub-page's; then carries it out.
  bool OnEffectsCommand(int32_t command);
  // Percent strengths past +-100 stand for (strength -+ 100) per cent.
  static int32_t FoldPercent(int32_t value);
  SLabelCtrl effectTitle;
  SFrameCtrl effectListFrame;
  SListBoxCtrl effectList;
  SButtonCtrl effectListDown, effectListUp;
  SFrameCtrl effectTextFrame;
  STextPanelCtrl effectText;
  SButtonCtrl effectTextDown, effectTextUp;
  SLabelCtrl effectFilterTitle;
  SChoiceCtrl effectFilterChoices[3];  // temporary, permanent, all

  // Abilities (sub-page 2): the gained abilities in order and the selected one's effects.
  static constexpr int32_t kCommandAbilityList = 522;
  static constexpr int32_t kCommandAbilityListUp = 524;
  static constexpr int32_t kCommandAbilityListDown = 525;
  static constexpr int32_t kCommandAbilityTextUp = 526;
  static constexpr int32_t kCommandAbilityTextDown = 527;
  void LayoutAbilitiesPage();
  void FillAbilityList();
  void ShowAbilityDescription();
  void UpdateAbilityListArrows();
  void UpdateAbilityDescriptionArrows();
  bool OnAbilitiesCommand(int32_t command);
  SLabelCtrl abilityTitle;
  SFrameCtrl abilityListFrame;
  SListBoxCtrl abilityList;
  SButtonCtrl abilityListDown, abilityListUp;
  SFrameCtrl abilityTextFrame;
  STextPanelCtrl abilityText;
  SButtonCtrl abilityTextDown, abilityTextUp;

 private:
  // The effects and abilities sub-pages share one shape: title, list and description with arrows.
  struct SheetListLayout {
    int32_t titleX, titleY, titleGap;
    int32_t listW, rows;
    int32_t arrow, arrowStep, arrowGap;
    int32_t textGap, textW, textH;
  };
  struct SheetListControls {
    SLabelCtrl* title;
    const char* titleText;
    SFrameCtrl* listFrame;
    SListBoxCtrl* list;
    int32_t listId;
    SButtonCtrl *listDown, *listUp;
    int32_t listDownId, listUpId;
    SFrameCtrl* textFrame;
    STextPanelCtrl* text;
    SButtonCtrl *textDown, *textUp;
    int32_t textDownId, textUpId;
  };
  void PlaceSheetList(const SheetListLayout& at, const SheetListControls& controls);
  // The effects sub-page's list and description, then its filter title beside the list frame at the
  // frame's height or the title's.
  void PlaceEffectsPage(const SheetListLayout& at, int32_t filterGap, bool filterAtTitle);
  // ---- Tools of the pack (h67): the potion maker opened on a mortar and the repair with tools.
 public:
  void OpenAlchemy(SItemEntry* mortar);
  SDialogAlchemy alchemyDialog;
  SDialogRepair repairDialog;
  // ---- End of the tools of the pack.
};
