/*
 * Lets the player mend damaged weapons and armour with repair tools from the inventory. Open reads
 * the skill, places the controls and sorts the inventory into tools and items; FillItemList and
 * ShowSelectedTool then put them on screen, as Relayout shows. The selected tool and the selected
 * row are plain indices into those two vectors, so vectors and rows have to change together.
 * Repair wears the tool, raises the item's condition and drops entries that are worn out or fully
 * restored. The entries are owned here, but the items they point to stay in the player's
 * inventory.
 */
#include "Dialogs/SDialogRepair.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/Random.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SMediaStore.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SSounds.h"
#include "Steam/StatsAndAchievements.h"

namespace {

// Tested before the item class, so a type with this bit is left out whether it is a weapon, armour
// or a tool.
constexpr uint8_t kRepairNotRepairable = 0x10;
// Sets the height of the list frame; longer lists are reached with the page buttons.
constexpr int32_t kRepairListRows = 8;
constexpr int32_t kNarrowestToolText = 300;  // below it the tool column moves under the title
constexpr int32_t kDetailWidth = 180;
constexpr int32_t kRepairNamedSoundLevel = 10;
constexpr uint16_t kRepairPracticeCap = 255;

// Throwing weapons and quivers count pieces in their number, not condition.
bool IsCountedWeapon(const SItemType& type) {
  return type.subclass == 8 || type.subclass == 11 || type.subclass == 13;
}

}  // namespace

SDialogRepair::~SDialogRepair() {
  FreeLists();
}

// Frees the entry objects only, not the inventory items behind them. Clearing the vectors leaves
// no dangling pointers and makes a repeated call harmless, which matters because both BuildLists
// and the destructor call it.
void SDialogRepair::FreeLists() {
  SDialogLockpick::DeleteToolEntries(tools);
  tools.clear();
  SDialogLockpick::DeleteToolEntries(items);
  items.clear();
}

int32_t SDialogRepair::Update() {
  // The children's commands reach OnCommand; what it answers goes no further.
  SWindow::Update();
  return 0;
}

// The layout has to come before the lists, because AddEntry wraps tool names to the width that
// LayoutAt gives toolText. No row or tool text is written here; ShowSelectedTool and FillItemList
// have to follow.
void SDialogRepair::Open() {
  repairSkill = Context().Player().GetSkillValue(kRepairSkill);
  ClearChildren();
  const int32_t code = ScreenLayoutCode({"Dialogs/SDialogRepair", 86});
  // Codes 27 and 29 take the whole logical width, so LayoutAt works out x as 0 for them.
  if (code == 27 || code == 29)
    LayoutAt(Context().LogicalWidth(), 1000);
  else if (code == 28 || code == 30)
    LayoutAt(1050, 750);
  else
    LayoutAt(1050, 880);
  BuildLists();
}

// Rebuilds both vectors in inventory order. Repaired items and worn-out tools fail the same tests
// that made Repair drop them, so a rebuild during a relayout keeps the remaining entries in their
// old order and the kept indices still fit.
void SDialogRepair::BuildLists() {
  FreeLists();
  const SItemList& inventory = Context().Player().inventory;
  for (int i = 0; i < inventory.Count(); ++i) {
    SItemEntry* item = inventory.GetEntry(i);
    const SItemType* type = item->type;
    if (type == nullptr || (type->flags & kRepairNotRepairable) != 0) continue;
    switch (type->itemClass) {
      case SItemType::kClassWeapon:
        if (!IsCountedWeapon(*type) && item->value < type->maxCondition) AddEntry(item);
        break;
      case SItemType::kClassHeavyArmour:
      case SItemType::kClassLightArmour:
        if (item->value < type->maxCondition) AddEntry(item);
        break;
      case SItemType::kClassRepairTool:
        // The same limit at which Repair drops a tool: at 10 percent it is still listed, below
        // that it is not.
        if (SDialogLockpick::PercentOf(*item) >= kUsablePercent) AddEntry(item);
        break;
      default:
        break;
    }
  }
}

// Expects an item with a type, which BuildLists has checked. Repairable items need only the type
// and item pointers; the picture, variant and wrapped name are for the tool panel and are filled
// in for tools alone.
void SDialogRepair::AddEntry(SItemEntry* item) {
  auto* entry = new ToolEntry;
  entry->type = item->type;
  entry->item = item;
  if (item->type->itemClass != SItemType::kClassRepairTool) {
    items.push_back(entry);
    return;
  }
  entry->picture = Context().FindItemPicture(item->type->className);
  if (item->type->iconVariantName != nullptr)
    entry->variant = Context().Media().FindVariant(item->type->iconVariantName);
  // The name is wrapped once here rather than at every display. Trailing line breaks are then cut,
  // so they take no room above the condition line.
  font->WrapText(item->type->ShownName(), toolText.width, entry->name);
  while (!entry->name.empty() && entry->name.back() == '\r') entry->name.pop_back();
  tools.push_back(entry);
}

// The result is an index into one of two vectors, so the caller has to know from the item's class
// which one is meant. Entries are compared by item pointer, so two items of the same type are told
// apart.
int32_t SDialogRepair::IndexOfItem(const SItemEntry* item) const {
  if (item == nullptr || item->type == nullptr) return -1;
  const std::vector<ToolEntry*>& list = item->type->itemClass == SItemType::kClassRepairTool ? tools : items;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->item == item) return int32_t(i);
  return -1;
}

// Any index outside the vector, such as -1 with no tools left, empties the panel instead of
// failing.
void SDialogRepair::ShowSelectedTool() {
  if (selectedTool < 0 || size_t(selectedTool) >= tools.size()) {
    toolIcon.SetItem(nullptr, nullptr, 0, 1, 0);
    toolText.SetText("", "", false, false);
  } else {
    const ToolEntry& tool = *tools[size_t(selectedTool)];
    toolIcon.SetItem(tool.picture, tool.variant, 0, 1, 0);
    const std::string body =
        std::string("Durabilit$: ") + SDialogLockpick::ConditionWord(SDialogLockpick::PercentOf(*tool.item));
    toolText.SetText(tool.name.c_str(), body.c_str(), false, false);
  }
  // These two conditions keep PreviousTool and NextTool in range, as neither checks the index
  // itself. With three tools, index 0 offers only the next button and index 2 only the previous
  // one.
  Show(previousToolButton, selectedTool > 0);
  // The size is cast before 1 is subtracted, so an empty vector gives -1 and not a huge unsigned
  // number.
  Show(nextToolButton, selectedTool < int32_t(tools.size()) - 1);
}

// Row i always stands for items[i]; Repair and RemoveSelectedItem use the row number as the vector
// index.
int32_t SDialogRepair::FillItemList() {
  itemList.Clear();
  char key[16];
  for (size_t i = 0; i < items.size(); ++i) {
    const ToolEntry& entry = *items[i];
    std::snprintf(key, sizeof key, "%u", unsigned(i));
    itemList.AddDetailItem(key, entry.type->ShownName(),
                           SDialogLockpick::ConditionWord(SDialogLockpick::PercentOf(*entry.item)));
  }
  itemList.Refresh(false);
  // Has to come after the rows are rebuilt, since it compares the top row with their count.
  UpdatePageButtons();
  return int32_t(itemList.rows.size());
}

void SDialogRepair::PreviousTool() {
  --selectedTool;
  ShowSelectedTool();
}

void SDialogRepair::NextTool() {
  ++selectedTool;
  ShowSelectedTool();
}

// The index stays where it is, so the following tool moves into its place; only removing the last
// one steps back. With three tools, removing index 2 selects 1, and removing the only tool gives
// -1, which Repair takes as no tool chosen.
void SDialogRepair::RemoveSelectedTool() {
  if (selectedTool < 0 || size_t(selectedTool) >= tools.size()) return;
  delete tools[size_t(selectedTool)];
  tools.erase(tools.begin() + selectedTool);
  if (selectedTool >= int32_t(tools.size())) selectedTool = int32_t(tools.size()) - 1;
  ShowSelectedTool();
}

// Refills the whole list after erasing, so that row numbers and vector indices match again. The
// old row is not selected again.
void SDialogRepair::RemoveSelectedItem() {
  const int32_t row = itemList.selection;
  if (row < 0 || size_t(row) >= items.size()) return;
  delete items[size_t(row)];
  items.erase(items.begin() + row);
  FillItemList();
}

// With 10 rows and 8 visible, top 0 gives 0 + 8 < 10 and shows only page down; top 8 shows only
// page up.
void SDialogRepair::UpdatePageButtons() {
  Show(pageUpButton, itemList.top > 0);
  Show(pageDownButton, itemList.top + itemList.visibleRows < int32_t(itemList.rows.size()));
}

// One try with the selected tool on the selected item. Below skill 120 the tool wears and practice
// grows before the roll, so a failed try costs the same as a successful one. From 120 on there is
// no wear, no practice and no roll, and the item is fully restored at once.
void SDialogRepair::Repair() {
  // -1 is the normal case of nothing chosen and is ignored. Any other index outside its vector
  // means rows and entries have drifted apart, which is fatal.
  if (selectedTool == -1 || itemList.selection == -1) return;
  if (selectedTool < 0 || size_t(selectedTool) >= tools.size())
    Daxo::FatalError("Dialogs/SDialogRepair", 363);
  if (itemList.selection < 0 || size_t(itemList.selection) >= items.size())
    Daxo::FatalError("Dialogs/SDialogRepair", 365);
  SItemEntry& item = *items[size_t(itemList.selection)]->item;
  const uint16_t maximum = item.type->maxCondition;
  const int32_t s = repairSkill;
  SSounds& sounds = Context().Sounds();

  if (s < kMasterSkill) {
    // Wear shrinks as the skill rises: skill 40 gives w = 40 and a loss of 40 plus a random part,
    // skill 100 gives w = 10.
    const int32_t w = (kMasterSkill - s) / 2;
    Random& random = *Context().GetRandom();
    SItemEntry& tool = *tools[size_t(selectedTool)]->item;
    tool.ReduceCondition(w + random.Next(w));
    // Dropping the tool does not end the try: the roll below still decides about the item, which
    // sits in the other vector and is unaffected.
    if (SDialogLockpick::PercentOf(tool) < kUsablePercent) RemoveSelectedTool();
    // Shows the new condition word of a tool that stays in the list.
    ShowSelectedTool();

    SPlayer& player = Context().Player();
    if (player.practice[kRepairSkill] < kRepairPracticeCap) ++player.practice[kRepairSkill];

    // The roll fails above twice the skill: at skill 30 a roll of 61 fails and 60 succeeds.
    if (random.Next(100) > 2 * s) {
      sounds.Play("bsnd_repairfail", kRepairNamedSoundLevel, false);
      return;
    }
    sounds.Play("bsnd_repairok", kRepairNamedSoundLevel, false);
    // At skill 30 this is 360 plus a random part from Next(180). The sum is kept in 64 bits and
    // limited to the maximum before it is narrowed, so the 16-bit value cannot wrap.
    const int64_t gain = 2 * int64_t(s + 150) + random.Next(s + 150);
    item.value = uint16_t(std::min<int64_t>(int64_t(item.value) + gain, maximum));
    // A partly repaired item keeps its row and selection, with only the condition word rewritten,
    // so the player can try again directly.
    if (item.value < maximum) {
      itemList.SetItemText(itemList.selection, item.type->ShownName(),
                           SDialogLockpick::ConditionWord(SDialogLockpick::PercentOf(item)));
      return;
    }
  } else {
    sounds.Play("bsnd_repairok", kRepairNamedSoundLevel, false);
    item.value = maximum;
  }
  // Both branches get here only with the item at its maximum, so it no longer belongs in the list.
  RemoveSelectedItem();
  // Only an item brought back to its full condition counts.
  StatsAndAchievements::OnItemRepaired();
}

// Open clears the child controls, so the row is saved first and the tool panel and rows are filled
// again afterwards. selectedTool is a member that Open leaves alone.
void SDialogRepair::Relayout() {
  const int32_t kept = itemList.selection;
  Open();
  ShowSelectedTool();
  FillItemList();
  if (kept >= 0 && !itemList.rows.empty()) {
    itemList.SetSelection(kept);
    // Scrolls to the page holding the selection when it lies outside the visible rows: with 8 rows
    // to a page, row 10 gives 10 / 8 * 8 = 8 as the top. The lower bound of 1 prevents a division
    // by zero.
    const int32_t page = std::max(itemList.visibleRows, 1);
    if (itemList.selection < itemList.top || itemList.selection >= itemList.top + page)
      itemList.top = itemList.selection / page * page;
  }
  UpdatePageButtons();
}

int32_t SDialogRepair::OnCommand(int32_t command) {
  switch (command) {
    case kCommandSelect:
      UpdatePageButtons();
      return 0;
    case kCommandRepair:
      Repair();
      return 0;
    case kCommandClose:
      return DialogParts::Close(*this, kCommandClose);
    case kCommandPreviousTool:
      PreviousTool();
      return 0;
    case kCommandNextTool:
      NextTool();
      return 0;
    case kCommandPageUp:
    case kCommandPageDown:
      if (command == kCommandPageUp)
        itemList.PageUp();
      else
        itemList.PageDown();
      UpdatePageButtons();
      return 0;
    default:
      return 0;
  }
}

// ---- Layout: one builder; the three screen groups differ in the dialog's size.

void SDialogRepair::LayoutAt(int32_t dialogWidth, int32_t dialogHeight) {
  const SControlPictures& pictures = Context().Pictures();
  width = dialogWidth;
  height = dialogHeight;
  centreOnScreen = 1;
  x = (Context().LogicalWidth() - width) / 2;
  y = (Context().LogicalHeight() - height) / 2;
  backgroundImage = Picture("controls/general/background"_picture);
  backgroundPicture = nullptr;
  drawBackground = 1;
  const int32_t T = font->GetTextHeight();
  const int32_t L = font->GetLineHeight();
  // The corner piece of the border gives the inset of the contents; without the picture the inset
  // is 0.
  const Daxo::Image* corner = pictures.stoneBorder.pieces[0];
  const int32_t C = corner != nullptr ? corner->width : 0;
  const int32_t D = corner != nullptr ? corner->height : 0;

  auto darkFrame = [&](SFrameCtrl& frame, int32_t fx, int32_t fy, int32_t fw, int32_t fh) {
    frame.AddToWindowAt(this, fx, fy, fw, fh, 0);
    frame.borderSet = &pictures.stone2Border;
    frame.edgeMask = SPanels::kAllEdges;
    frame.fill = 1;
    frame.fillColour = DialogParts::kListFill;
  };
  auto label = [&](SLabelCtrl& l, int32_t lx, int32_t ly, uint32_t bottom, const char* text) {
    l.AddToWindowAt(this, lx, ly, font->GetTextWidth(text), T, 0);
    l.align = SLabelCtrl::kAlignLeft;
    l.topColour = 0xFFFFFFFFu;
    l.bottomColour = bottom;
    l.SetText(text);
  };

  dialogFrame.AddToWindowAt(this, x, y, width, height, 0);
  dialogFrame.borderSet = &pictures.stoneBorder;
  dialogFrame.edgeMask = SPanels::kAllEdges;
  dialogFrame.fill = 0;

  label(titleLabel, x + C + 20, y + D + 15, 0xFF000000u, kTitle);
  // The same distance is kept free on the right side below.
  const int32_t margin = titleLabel.x - x;
  // The tool column stands beside the title, its text narrowed to the border when the title is wide;
  // on a narrow screen it moves under the title.
  int32_t promptX = titleLabel.x + titleLabel.width + 80;
  int32_t promptY = titleLabel.y;
  // 194 pixels hold the tool frame, the arrow buttons and the gaps, and the text needs 300 more.
  // With a width of 1050 and a margin of 50, the column may start at most 506 pixels from the
  // dialog's left edge.
  if (promptX + 194 + kNarrowestToolText > x + width - margin) {
    promptX = titleLabel.x;
    promptY = titleLabel.y + T + 10;
  }
  label(toolPromptLabel, promptX, promptY, DialogParts::kShade, kToolPrompt);
  // The 100-pixel icon plus 12 pixels on either side makes 124.
  darkFrame(toolFrame, toolPromptLabel.x, toolPromptLabel.y + T + 12, 124, 124);
  toolIcon.AddToWindowAt(this, toolFrame.x + 12, toolFrame.y + 12, 100, 100, 0);
  previousToolButton.AddToWindowAt(this, toolFrame.x + 134, toolFrame.y, 44, 44, 0);
  previousToolButton.SetupIconPair(Picture("controls/inventory/itemdescup"_picture),
                                   Picture("controls/inventory/itemdescupp"_picture), kCommandPreviousTool,
                                   0);
  nextToolButton.AddToWindowAt(this, toolFrame.x + 134, toolFrame.y + 54, 44, 44, 0);
  nextToolButton.SetupIconPair(Picture("controls/inventory/itemdescdown"_picture),
                               Picture("controls/inventory/itemdescdownp"_picture), kCommandNextTool, 0);
  // Whatever is left up to the right margin, but at most 600.
  const int32_t toolTextWidth = std::min(600, x + width - margin - (toolFrame.x + 194));
  darkFrame(toolTextFrame, toolFrame.x + 194, toolFrame.y, toolTextWidth, 2 * L + 16);
  toolText.AddToWindowAt(this, toolTextFrame.x + 8, toolTextFrame.y + 8, toolTextWidth - 16, 2 * L, 0);
  toolText.Setup(0xFFFFFFFFu, 0xFFC8C8C8u, 0xFF000000u, false, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu);

  // Under the tool column when it moved under the title.
  label(itemPromptLabel, titleLabel.x, std::max(titleLabel.y + 210, toolFrame.y + toolFrame.height + 10),
        DialogParts::kShade, kItemPrompt);
  // The 62 pixels are a gap of 10 and the 52-pixel page buttons; the 16 added to the height are
  // the list's 8-pixel inset above and below.
  darkFrame(listFrame, titleLabel.x, itemPromptLabel.y + T + 10, width - 2 * margin - 62,
            kRepairListRows * L + 16);
  itemList.AddToWindowAt(this, listFrame.x + 8, listFrame.y + 8, listFrame.width - 16, listFrame.height - 16,
                         kCommandSelect);
  itemList.Setup(0xFFC8C8C8u, 0xFF000000u, nullptr);
  itemList.drawBackground = 0;
  itemList.drawFrame = 0;
  itemList.sideColumn = 1;  // the condition word
  itemList.sideColumnWidth = kDetailWidth;

  pageUpButton.AddToWindowAt(this, listFrame.x + listFrame.width + 10, listFrame.y, 52, 52, 0);
  pageUpButton.SetupIconPair(Picture("controls/inventory/moreup"_picture),
                             Picture("controls/inventory/moreupp"_picture), kCommandPageUp, 0);
  pageDownButton.AddToWindowAt(this, pageUpButton.x, pageUpButton.y + 62, 52, 52, 0);
  pageDownButton.SetupIconPair(Picture("controls/inventory/moredown"_picture),
                               Picture("controls/inventory/moredownp"_picture), kCommandPageDown, 0);

  // 207 is the width of both buttons with their gap, 96 + 15 + 96, so the pair is centred as one.
  repairButton.AddToWindowAt(this, x + (width - 207) / 2, y + height - D - 96, 96, 76, 0);
  repairButton.SetupIconPair(Picture("controls/inventory/repair"_picture),
                             Picture("controls/inventory/repairp"_picture), kCommandRepair, 7);
  closeButton.AddToWindowAt(this, repairButton.x + 111, repairButton.y, 96, 76, 0);
  closeButton.SetupIconPair(Picture("controls/inventory/exit"_picture),
                            Picture("controls/inventory/exitp"_picture), kCommandClose, 10);
}
