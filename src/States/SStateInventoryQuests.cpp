// The quests page: the player's quests by state, sorted or as received, and the selected one's text.
#include <algorithm>
#include <cstring>

#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Game/SPlayerJournalEntry.h"
#include "Objects/SQuests.h"
#include "States/SStateInventory.h"

namespace {

constexpr int32_t kQuestList = 335;
// The ids 339 to 342 must stay consecutive: OnQuestsCommand accepts them as one range from kListUp
// to kDescriptionDown.
constexpr int32_t kListUp = 339;
constexpr int32_t kListDown = 340;
constexpr int32_t kDescriptionUp = 341;
constexpr int32_t kDescriptionDown = 342;
// The first of four ids, 344 to 347. Subtracting it from a command gives the filter number, so the
// captions below must keep the order 0 to 3.
constexpr int32_t kFilterAll = 344;
constexpr int32_t kSortBox = 870;
constexpr uint32_t kQuestsLabelTop = 0xff151c34u;
constexpr uint32_t kQuestsLabelBottom = 0xff5a8a87u;
constexpr uint32_t kQuestsFrameFill = 0xbe140a00u;
constexpr const char* kQuestsFilterCaptions[4] = {"Toutes", "En cours", "R$ussies", "$chou$es"};
// The bar heights and the left bar's width of the inventory's tab bar.
constexpr int32_t kQuestsBottomBar = 100;
// These sizes repeat the bars PlaceTabBar draws: 100 high for codes 21, 24 and 26, 92 high for 27
// and 29, 114 wide for 28 and 30. A change there has to be made here as well, or the background no
// longer meets the bar.
constexpr int32_t kQuestsNarrowBottomBar = 92;
constexpr int32_t kQuestsLeftBar = 114;

// One layout's numbers; a side-by-side layout puts the description right of the list.
struct QuestsLayout {
  const char* background;
  int32_t bgX, bgY, bgW, bgH;  // bgW 0: the picture's own size
  bool sideBySide;
  // x0 and y0 are the left and top of the filter line. g1 is the space after its caption, g2 the
  // space down to the list title, and wq the width of the list frame, which the description shares
  // when stacked.
  int32_t x0, y0, g1, g2, wq;
  int32_t listFrameH;  // stacked only
  // xd and wd, the description's left and width, count only side by side; g3, the space between
  // list frame and description title, only when stacked. ax is the space between a frame and its
  // arrows.
  int32_t xd, wd, ax, g3;
  int32_t descriptionFrameH;  // stacked only
  // a is the side of a square arrow button and step the distance between the tops of a pair: 52
  // and 64 leave a gap of 12, 76 and 91 one of 15.
  int32_t a, step;
  bool keyedListArrows;
};

// The returned lists are positional and must follow the order of the struct's fields. W and H only
// size backgrounds; L, the line height, turns row counts into frame heights for the stacked
// layouts.
QuestsLayout QuestsLayoutOf(int32_t code, int32_t W, int32_t H, int32_t L) {
  const char* wide = "controls/inventory/background-quests16x9"_picture;
  switch (code) {
    case 19:
      // The one layout with bgW 0, which makes LayoutQuestsPage create the background at the
      // picture's own size.
      return {wide, 124, 0, 0, 0, true, 220, 60, 30, 20, 750, 0, 1060, 780, 10, 0, 0, 52, 64, true};
    case 20:
      return {wide, 124, 0, 1604, 1080, true, 170, 60, 30, 20, 740, 0, 975, 700, 0, 0, 0, 52, 64, true};
    case 22:
      return {"controls/inventory/background-quests4x3"_picture,
              110,
              0,
              1330,
              1080,
              true,
              153,
              60,
              30,
              20,
              610,
              0,
              825,
              565,
              0,
              0,
              0,
              52,
              64,
              false};
    case 23:
      return {wide, 124, 0, 1796, 1080, true, 170, 60, 30, 20, 650, 0, 900, 870, 0, 0, 0, 52, 64, false};
    case 25:
      return {wide, 124, 0, 1604, 1080, true, 170, 60, 30, 20, 650, 0, 900, 720, 0, 0, 0, 52, 64, false};
    case 21:
      // Both frames are nine lines high. The list is set 20 inside its frame at top and bottom, so
      // it gets 9 * L - 40 for its rows.
      return {"controls/inventory/background-quests3x4"_picture,
              0,
              0,
              W,
              H - kQuestsBottomBar,
              false,
              100,
              45,
              30,
              15,
              870,
              9 * L,
              0,
              0,
              0,
              20,
              9 * L,
              52,
              64,
              false};
    case 24:
    case 26: {
      // The two codes differ only in these counts: 14 list and 13 description lines for code 24,
      // 12 of each for 26.
      const int32_t rows = code == 24 ? 14 : 12;
      const int32_t descriptionRows = code == 24 ? 13 : 12;
      return {"controls/inventory/background-quests9x16"_picture,
              0,
              0,
              W,
              H - kQuestsBottomBar,
              false,
              100,
              45,
              30,
              15,
              870,
              rows * L,
              0,
              0,
              0,
              20,
              descriptionRows * L,
              52,
              64,
              false};
    }
    case 27:
      // The extra 40 pays for the list's inset of 20 above and below, so the list itself is
      // exactly eight lines high.
      return {"controls/inventory/background-questsI9x16"_picture,
              0,
              0,
              W,
              H - kQuestsNarrowBottomBar,
              false,
              30,
              45,
              10,
              15,
              640,
              8 * L + 40,
              0,
              0,
              0,
              20,
              8 * L + 40,
              76,
              91,
              false};
    case 29:
      return {"controls/inventory/background-questsI9x16"_picture,
              0,
              0,
              W,
              H - kQuestsNarrowBottomBar,
              false,
              30,
              45,
              10,
              10,
              640,
              6 * L + 40,
              0,
              0,
              0,
              0,
              7 * L + 40,
              76,
              91,
              false};
    default:
      // Reached by 28 and 30 only, since LayoutQuestsPage rejects codes outside 19 to 30.
      // Everything is shifted right by the left bar: x0 becomes 114 + 100 = 214. With L 40 the
      // frames are 200 high and the list inside keeps 160, four lines.
      return {"controls/inventory/background-questsI16x9"_picture,
              kQuestsLeftBar,
              0,
              W - kQuestsLeftBar,
              H,
              false,
              kQuestsLeftBar + 100,
              20,
              20,
              10,
              800,
              4 * L + 40,
              0,
              0,
              0,
              10,
              4 * L + 40,
              76,
              91,
              false};
  }
}

}  // namespace

std::vector<SStateInventory::QuestRow> SStateInventory::QuestRows(
    const std::vector<std::unique_ptr<SPlayerJournalEntry>>& journal, const SQuests& quests, int32_t filter,
    bool sorted) {
  // Turns the journal into rows without touching a control: null entries are skipped, each
  // remaining one gets an icon from its state, the filter is applied, and key and title are looked
  // up. FillQuestList copies the result into the list.
  std::vector<QuestRow> rows;
  for (const auto& entry : journal) {
    if (entry == nullptr) continue;
    // An entry with neither flag counts as active and keeps 2. Solved is tested first, so an entry
    // carrying both flags appears as solved.
    int8_t icon = 2;
    if ((entry->state & SPlayerJournalEntry::kSolved) != 0)
      icon = 0;
    else if ((entry->state & SPlayerJournalEntry::kFailed) != 0)
      icon = 1;
    // Filters 1, 2 and 3 show the active, solved and failed quests.
    static constexpr int32_t kFilterOfIcon[3] = {2, 3, 1};
    // Filter 0 lets everything through. With filter 3 an entry with icon 1 stays, since
    // kFilterOfIcon[1] is 3, while icons 0 and 2 give 2 and 1 and are skipped.
    if (filter != 0 && filter != kFilterOfIcon[icon]) continue;
    const char* key = entry->key.name != nullptr ? entry->key.name : "";
    const SQuest* quest = quests.Find(key);
    QuestRow& row = rows.emplace_back();
    // The quest's own name is preferred, because ShowQuestDescription later looks the quest up by
    // this key. An unknown quest, or one without a name, keeps the journal's key.
    row.key = quest != nullptr && quest->name.name != nullptr ? quest->name.name : key;
    // An unknown quest is still listed, with its key as the title. A known quest that has no title
    // gets an empty one.
    row.title = quest != nullptr ? (quest->title != nullptr ? quest->title : "") : key;
    row.icon = icon;
  }
  if (sorted) {
    // Stable, so quests with equal titles keep their journal order. Without sorting, the rows stay
    // as the journal has them.
    std::stable_sort(rows.begin(), rows.end(), [](const QuestRow& a, const QuestRow& b) {
      // std::string compares as unsigned bytes, a prefix first.
      return a.title.compare(b.title) < 0;
    });
  }
  return rows;
}

// Places the controls from top to bottom, many of them measured from one placed earlier, so the
// order of the steps matters. It leaves the list unfilled; FillQuestList does that.
void SStateInventory::LayoutQuestsPage() {
  SGameContext context = Context();
  const int32_t code = context.ScreenLayoutCode();
  if (code < 19 || code > 30) FATAL_ERROR("States/SStateInventoryQuests", 50);
  const int32_t W = context.LogicalWidth();
  const int32_t H = context.LogicalHeight();
  const int32_t T = font->GetTextHeight();
  const int32_t L = font->GetLineHeight();
  const QuestsLayout at = QuestsLayoutOf(code, W, H, L);
  SControlPictures& pictures = context.Pictures();

  if (at.bgW == 0)
    questBackground.CreateSized(this, at.background, at.bgX, at.bgY);
  else
    questBackground.CreateFromName(this, at.background, at.bgX, at.bgY, at.bgW, at.bgH);

  // The width is measured from the text, and the filter choices start where their caption ends, so
  // a longer caption pushes them right.
  auto label = [&](SLabelCtrl& control, int32_t px, int32_t py, const char* text) {
    control.AddToWindowAt(this, px, py, font->GetTextWidth(text), T, 0);
    control.align = SLabelCtrl::kAlignLeft;
    control.topColour = kQuestsLabelTop;
    control.bottomColour = kQuestsLabelBottom;
    control.SetText(text);
  };
  auto frame = [&](SFrameCtrl& control, int32_t px, int32_t py, int32_t w, int32_t h) {
    control.AddToWindowAt(this, px, py, w, h, 0);
    control.borderSet = &pictures.patternBorder;
    control.edgeMask = 15;
    control.fill = 1;
    control.fillWhole = 0;
    control.fillColour = kQuestsFrameFill;
  };
  // Reads the frame's position and size, so the frame must be placed first. The down button ends
  // level with the frame's bottom and the up button starts step higher. For code 19 the list frame
  // ends at 220 + 750 = 970, so the arrows stand at 980 to 1032, clear of the description at 1060.
  auto arrows = [&](SButtonCtrl& down, SButtonCtrl& up, const SFrameCtrl& against, int32_t downId,
                    int32_t upId, bool keyed) {
    const int32_t ax = against.x + against.width + at.ax;
    const int32_t downY = against.y + against.height - at.a;
    down.AddToWindowAt(this, ax, downY, at.a, at.a, downId);
    down.SetupIconSet(pictures.spellMoreDownButton, downId, 0);
    down.keyed = keyed ? 1 : 0;
    up.AddToWindowAt(this, ax, downY - at.step, at.a, at.a, upId);
    up.SetupIconSet(pictures.spellMoreUpButton, upId, 0);
    up.keyed = keyed ? 1 : 0;
  };

  label(questFilterCaption, at.x0, at.y0, "Montrer:");
  int32_t bx = questFilterCaption.x + questFilterCaption.width + at.g1;
  for (int i = 0; i < 4; ++i) {
    SChoiceCtrl& choice = questFilterChoices[i];
    // Room for the bullet and its blank as the choice measures them, then the caption.
    const int32_t w = font->GetAdvanceWidth(choice.bullet) + font->GetTextWidth(kQuestsFilterCaptions[i]);
    choice.AddToWindowAt(this, bx, at.y0, w, T, kFilterAll + i);
    choice.SetupBulleted(kQuestsFilterCaptions[i], kFilterAll + i, 0xffe6fafau, 0xff293052u, 0xff5a8a87u);
    // Width and height are set again so that the choice matches the measured caption whatever the
    // setup leaves; bx moves on by the same w.
    choice.width = w;
    choice.height = T;
    bx += w + 10;
  }
  const int32_t titleY = at.y0 + T + at.g2;
  label(questListTitle, at.x0, titleY, "Qu<tes:");
  const int32_t frameY = titleY + T + 10;
  // Chosen so the font height cancels out: frameY is titleY + T + 10, so the frame ends at H - 70
  // for any font. With H 1080, titleY 120 and T 40 it runs from 170 for 840 to 1010.
  const int32_t sideFrameH = H - titleY - T - 80;
  frame(questListFrame, at.x0, frameY, at.wq, at.sideBySide ? sideFrameH : at.listFrameH);

  const Daxo::Image* box = pictures.checkBoxPictures[0];
  // Without a check box picture the width counts as 0 and the caption alone decides the size.
  const int32_t boxW = box != nullptr ? box->width : 0;
  const char* sortCaption = "Trier";
  const int32_t captionW = font->GetTextWidth(sortCaption);
  // Aligned to the right on the title's line: left and width add up to x0 + wq - 4, so the box
  // ends 4 short of the list frame's right edge whatever the caption's length.
  questSortBox.AddToWindowAt(this, at.x0 + at.wq - 19 - boxW - captionW, titleY, captionW + boxW + 15, T,
                             kSortBox);
  questSortBox.secondStyle = 1;
  questSortBox.SetCaption(sortCaption, kSortBox, kQuestsLabelTop);
  // The preference is the source of truth; FillQuestList sorts by it and not by this box.
  questSortBox.checked = context.GetPreferences().questsAreSorted ? 1 : 0;

  questList.AddToWindowAt(this, questListFrame.x + 20, questListFrame.y + 20, questListFrame.width - 40,
                          questListFrame.height - 40, kQuestList);
  questList.Setup(0xff95c8e5u, kQuestsFrameFill, nullptr);
  questList.drawBackground = 0;
  questList.drawFrame = 0;
  questList.sideColumn = 1;
  questList.sideColumnWidth = 45;
  // The icon number of a row, 0 to 2 from QuestRows, is meant for these three pictures, so their
  // order must be solved, failed, active.
  questList.sidePictures = pictures.questStateIcons;
  questList.sidePictureCount = 3;
  arrows(questListDown, questListUp, questListFrame, kListDown, kListUp, at.keyedListArrows);

  const int32_t xd = at.sideBySide ? at.xd : at.x0;
  // Side by side, the description title shares the list title's line and both frames have equal
  // height. Stacked, it follows g3 below the list frame, which must therefore be placed already.
  const int32_t yd = at.sideBySide ? titleY : questListFrame.y + questListFrame.height + at.g3;
  label(questDescriptionTitle, xd, yd, "Description:");
  frame(questDescriptionFrame, xd, yd + T + 10, at.sideBySide ? at.wd : at.wq,
        at.sideBySide ? sideFrameH : at.descriptionFrameH);
  questDescription.AddToWindowAt(this, questDescriptionFrame.x + 16, questDescriptionFrame.y + 16,
                                 questDescriptionFrame.width - 32, questDescriptionFrame.height - 32, 0);
  questDescription.Setup(0xffe6f0ffu, 0xff95c8e5u, kQuestsFrameFill, false, 4, 4, 0xffffffffu, 0xffffffffu);
  // The description's arrows are never keyed, while the list's are for codes 19 and 20.
  arrows(questDescriptionDown, questDescriptionUp, questDescriptionFrame, kDescriptionDown, kDescriptionUp,
         false);

  HighlightQuestFilter();
}

void SStateInventory::HighlightQuestFilter() {
  for (int i = 0; i < 4; ++i) {
    // questFilter runs from 0 to 3 and is the index of the choice, so one choice gains the flag
    // and the others lose it.
    if (i == questFilter)
      questFilterChoices[i].state |= SCtrl::kHighlighted;
    else
      questFilterChoices[i].state &= uint16_t(~SCtrl::kHighlighted);
  }
}

// Rebuilds the list from the journal, then selects the first row and brings description and arrows
// into line. The former selection is lost, so a caller that wants it back must set it afterwards,
// as RefreshQuestsPage does.
void SStateInventory::FillQuestList() {
  SGameContext context = Context();
  questList.Clear();
  // Stays -1 if no row is added, which ShowQuestDescription takes as no quest and answers with an
  // empty text.
  questList.selection = -1;
  const SQuests* quests = context.Quests();
  if (quests != nullptr) {
    for (const QuestRow& row :
         QuestRows(context.Player().quests, *quests, questFilter, context.GetPreferences().questsAreSorted))
      questList.AddItem(row.key.c_str(), row.title.c_str(), row.icon);
  }
  // Counts whole rows only: a height of 300 with rows of 44 gives 6. A row height of 0 gives 0
  // instead of a division by zero. UpdateQuestListArrows depends on this number.
  questList.visibleRows = questList.rowHeight > 0 ? questList.height / questList.rowHeight : 0;
  questList.top = 0;
  if (!questList.rows.empty()) questList.selection = 0;
  ShowQuestDescription();
  UpdateQuestListArrows();
  UpdateQuestDescriptionArrows();
}

void SStateInventory::ShowQuestDescription() {
  UpdateQuestListArrows();
  const SQuests* quests = Context().Quests();
  const int32_t row = questList.selection;
  const SQuest* quest = nullptr;
  // The sign is tested before the cast, as -1 would otherwise become a huge index. The row holds
  // only the key, so the quest is looked up anew.
  if (quests != nullptr && row >= 0 && size_t(row) < questList.rows.size())
    quest = quests->Find(questList.rows[size_t(row)].key.c_str());
  if (quest != nullptr) {
    questDescription.SetText("", quest->description != nullptr ? quest->description : "", false, false);
    UpdateQuestDescriptionArrows();
  } else {
    questDescription.SetText("", "", false, false);
  }
}

void SStateInventory::SetQuestFilter(int32_t command) {
  if (command < kFilterAll || command > kFilterAll + 3) FATAL_ERROR("States/SStateInventoryQuests", 757);
  // Command 344 becomes filter 0 and 347 becomes 3. It must be stored before the calls below,
  // which read questFilter for the highlight and for the rows.
  questFilter = command - kFilterAll;
  HighlightQuestFilter();
  FillQuestList();
  ShowQuestDescription();
}

void SStateInventory::UpdateQuestListArrows() {
  auto show = [](SCtrl& control, bool visible) {
    if (visible)
      control.state |= SCtrl::kVisible;
    else
      control.state &= uint16_t(~SCtrl::kVisible);
  };
  show(questListUp, questList.top > 0);
  // With 10 rows and 6 visible, top 0 gives 6 < 10 and shows the arrow; at top 4 the sum is 10 and
  // it disappears.
  show(questListDown, questList.top + questList.visibleRows < int32_t(questList.rows.size()));
}

void SStateInventory::UpdateQuestDescriptionArrows() {
  auto show = [](SCtrl& control, bool visible) {
    if (visible)
      control.state |= SCtrl::kVisible;
    else
      control.state &= uint16_t(~SCtrl::kVisible);
  };
  show(questDescriptionUp, questDescription.page > 0);
  // Pages count from 0, so with three pages the arrow is shown on 0 and 1 and hidden on 2.
  show(questDescriptionDown, questDescription.page + 1 < questDescription.PageCount());
}

int32_t SStateInventory::OnQuestsCommand(int32_t command) {
  // Ids of other pages leave here before the click sound and before the remembered row is touched.
  // The return value is 0 in both cases.
  const bool known = command == kQuestList || (command >= kListUp && command <= kDescriptionDown) ||
                     (command >= kFilterAll && command <= kFilterAll + 3) || command == kSortBox;
  if (!known) return 0;
  PlayClick(false);
  // Cleared for the description arrows, which do not move the list's selection, and for the sort
  // box, which leaves the remembered row as it was.
  bool remember = true;
  switch (command) {
    case kQuestList:
      ShowQuestDescription();
      break;
    case kListUp:
    case kListDown:
      if (command == kListUp)
        questList.PageUp();
      else
        questList.PageDown();
      UpdateQuestListArrows();
      ShowQuestDescription();
      break;
    case kDescriptionUp:
      // The bound is tested here too, so a command arriving on the first page changes nothing; the
      // down case guards the last page likewise.
      if (questDescription.page > 0) --questDescription.page;
      UpdateQuestDescriptionArrows();
      remember = false;
      break;
    case kDescriptionDown:
      if (questDescription.page + 1 < questDescription.PageCount()) ++questDescription.page;
      UpdateQuestDescriptionArrows();
      remember = false;
      break;
    case kSortBox:
      ToggleQuestSort();
      remember = false;
      break;
    default:
      // After the check at the top only the four filter ids can get here.
      SetQuestFilter(command);
      break;
  }
  // RefreshQuestsPage selects this row again. After a filter change it is 0, or -1 if the filtered
  // list is empty.
  if (remember) questListRow = questList.selection;
  return 0;
}

// The preference has to be changed before the list is filled, because FillQuestList takes the
// order from there.
void SStateInventory::ToggleQuestSort() {
  questSortBox.checked = questSortBox.checked != 0 ? 0 : 1;
  Context().EditPreferences().questsAreSorted = questSortBox.checked != 0;
  // Written at once, so the choice outlives a crash.
  Context().SavePreferences();
  FillQuestList();
}

void SStateInventory::RefreshQuestsPage() {
  FillQuestList();
  // FillQuestList has just selected the first row and shown its text, so the remembered row is set
  // after it and the description is then shown once more.
  questList.SetSelection(questListRow);
  ShowQuestDescription();
}
