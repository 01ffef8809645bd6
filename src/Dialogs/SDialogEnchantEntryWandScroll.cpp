/*
 * Runs the window that gives a wand or scroll one of the player's known spells and sets its
 * charges and casting level. Open builds the working copy, Layout places the controls and fills
 * the spell list, and Refresh writes the numbers. After that OnCommand takes each choice or step:
 * the working copy changes first, then the Show and Update methods redraw values, step buttons and
 * points from it. The working copy is the state they share, so it has to exist before they run.
 */
#include "Dialogs/SDialogEnchantEntryWandScroll.h"

#include <algorithm>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/NumberText.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"

namespace {

constexpr uint32_t kEnchantEntryWandScrollCaption = 0xFFC8C8C8u;
constexpr uint32_t kEnchantEntryWandScrollWhite = 0xFFFFFFFFu;
// Open writes this mode and the type below into the working copy whatever the incoming entry held.
constexpr uint8_t kCastMode = 2;
constexpr uint8_t kCastSpell = 31;
// Layout sizes both the list and its frame from this; the frame adds 16 for an inset of 8 at top
// and bottom.
constexpr int32_t kEnchantEntryWandScrollListRows = 8;

// A negative number is shown as 0, so a balance of -3 reads 0.
std::string NonNegativeGlyphNumber(int32_t n) {
  std::string text = std::to_string(std::max(n, 0));
  NumberText::UseNumberGlyphs(text);
  return text;
}

}  // namespace

// A null entry starts from a default SEnchantment. The points and the scroll flag are stored
// before Layout because Layout reads both.
void SDialogEnchantEntryWandScroll::Open(const SEnchantment* entry, int32_t available, SNpcType* newEnchanter,
                                         bool scroll) {
  working = std::make_unique<SEnchantment>();
  if (entry != nullptr) working->CopyFrom(*entry);
  availablePoints = available;
  enchanter = newEnchanter;
  isScroll = scroll;
  working->mode = kCastMode;
  working->type = kCastSpell;
  // For this entry strength is the number of charges and strengthPerLevel the casting level. An
  // entry holding 0 opens at 1, the lowest value the down buttons reach.
  if (working->strength < 1) working->strength = 1;
  if (working->strengthPerLevel < 1) working->strengthPerLevel = 1;
  // Forgets the row of an earlier opening; FillSpellList then finds the row by the entry's spell
  // name.
  spellList.selection = -1;
  Layout();
  Refresh();
}

void SDialogEnchantEntryWandScroll::Refresh() {
  if (!isScroll) ShowCharges();
  ShowLevel();
  ShowNeededPoints();
}

// Layout refills the list and sets levelShown anew, so the row and the flag are saved first and
// put back afterwards. The name is then read again from the restored row, which keeps the working
// copy and the highlight in step.
void SDialogEnchantEntryWandScroll::Relayout() {
  const int32_t kept = spellList.selection;
  const bool keptLevel = levelShown;
  Layout();
  levelShown = keptLevel;
  ShowRow(levelRow, levelShown);
  if (kept >= 0 && !spellList.rows.empty()) {
    spellList.SetSelection(kept);
    const std::string& key = spellList.GetSelectedKey();
    working->SetOwnedName(key.empty() ? nullptr : key.c_str());
  }
  Refresh();
}

// Each row carries the spell's name as its key and the display name as its text, school by school.
// Null spells are skipped and a missing name becomes an empty string.
void SDialogEnchantEntryWandScroll::FillSpellList() {
  spellList.Clear();
  const SPlayer& player = Context().Player();
  for (const std::vector<const SSpell*>& school : player.spellsBySchool)
    for (const SSpell* spell : school) {
      if (spell == nullptr) continue;
      spellList.AddItem(spell->name.name != nullptr ? spell->name.name : "",
                        spell->displayName != nullptr ? spell->displayName : "", 0);
    }
  spellList.Refresh(false);
  if (!spellList.rows.empty()) spellList.SelectByKey(working->name != nullptr ? working->name : "");
  const std::string& key = spellList.GetSelectedKey();
  // Storing the highlighted name before OnSpellChosen means that method finds no difference and
  // plays no click while the window is being built. An empty key is stored as null, which
  // OnCommand treats as no spell.
  working->SetOwnedName(key.empty() ? nullptr : key.c_str());
  OnSpellChosen();
  UpdateScrollButtons();
}

// The click and the new name depend on a real change of spell, but the level row and the points
// are redone either way, since FillSpellList calls this for a spell already stored.
void SDialogEnchantEntryWandScroll::OnSpellChosen() {
  UpdateScrollButtons();
  const std::string& key = spellList.GetSelectedKey();
  const std::string current = working->name != nullptr ? working->name : "";
  if (key != current) {
    DialogParts::PlaySelectionClick(*this);
    working->SetOwnedName(key.empty() ? nullptr : key.c_str());
  }
  // Without a game or a name no spell is looked up, and the level row is hidden.
  const SSpell* spell =
      game != nullptr && working->name != nullptr ? SGameContext::Spells(*game).Find(working->name) : nullptr;
  // A spell with an effect that grows with the casting level offers the level.
  levelShown = spell != nullptr && spell->ScalesWithLevel();
  // ShowRow turns on all four step buttons along with the row, so UpdateLevelButtons must follow
  // to hide those at a limit.
  ShowRow(levelRow, levelShown);
  UpdateLevelButtons();
  ShowNeededPoints();
}

// The down arrow shows while rows remain below the view. With 8 of 12 rows visible, top 0 gives 8
// < 12 and shows it; top 4 gives 12 < 12 and hides it.
void SDialogEnchantEntryWandScroll::UpdateScrollButtons() {
  Show(upButton, spellList.top > 0);
  Show(downButton, spellList.top + spellList.visibleRows < int32_t(spellList.rows.size()));
}

void SDialogEnchantEntryWandScroll::ShowRow(ValueRow& row, bool shown) {
  for (SCtrl* c : std::initializer_list<SCtrl*>{&row.caption, &row.frame, &row.value, &row.up, &row.down,
                                                &row.upTen, &row.downTen})
    Show(*c, shown);
}

void SDialogEnchantEntryWandScroll::ShowCharges() {
  if (isScroll) return;
  chargeRow.value.SetTextString(NonNegativeGlyphNumber(working->strength));
  UpdateChargeButtons();
}

// Both up buttons go at 100 and both down buttons at 1. At 95 the ten step is still offered, and
// AddTenCharges cuts it short.
void SDialogEnchantEntryWandScroll::UpdateChargeButtons() {
  if (isScroll) return;
  Show(chargeRow.up, working->strength < kMost);
  Show(chargeRow.upTen, working->strength < kMost);
  Show(chargeRow.down, working->strength >= 2);
  Show(chargeRow.downTen, working->strength >= 2);
}

// The sum is clamped as an int before it is narrowed to 16 bits: 95 gives 105 and is stored as
// 100.
void SDialogEnchantEntryWandScroll::AddTenCharges() {
  if (isScroll) return;
  working->strength = int16_t(std::min(working->strength + 10, kMost));
}

// Stops at one charge: 7 gives -3 and is stored as 1.
void SDialogEnchantEntryWandScroll::RemoveTenCharges() {
  if (isScroll) return;
  working->strength = int16_t(std::max(working->strength - 10, 1));
}

// The number is written even while the row is hidden. OnSpellChosen does not write it, so it must
// already be right when a spell that scales brings the row back.
void SDialogEnchantEntryWandScroll::ShowLevel() {
  levelRow.value.SetTextString(NonNegativeGlyphNumber(working->strengthPerLevel));
  UpdateLevelButtons();
}

// Testing levelShown as well keeps the step buttons from appearing next to a hidden row.
void SDialogEnchantEntryWandScroll::UpdateLevelButtons() {
  const int32_t level = working->strengthPerLevel;
  Show(levelRow.up, levelShown && level < kMost);
  Show(levelRow.upTen, levelShown && level < kMost);
  Show(levelRow.down, levelShown && level > 1);
  Show(levelRow.downTen, levelShown && level > 1);
}

// From 90 a full ten still fits and gives 100; from 91 up the level goes straight to 100.
void SDialogEnchantEntryWandScroll::AddTenLevels() {
  const int32_t level = working->strengthPerLevel;
  working->strengthPerLevel = int16_t(level <= 90 ? level + 10 : kMost);
}

// 11 gives 1, and a level of 10 or less is also set to 1, so the result does not fall to 0.
void SDialogEnchantEntryWandScroll::RemoveTenLevels() {
  const int32_t level = working->strengthPerLevel;
  working->strengthPerLevel = int16_t(level > 10 ? level - 10 : 1);
}

// The cost depends on the kind of item as well as the entry, so isScroll picks the kind passed on.
// It is worked out afresh on each call, which is why changes to the spell, charges or level end
// here. Without a game it shows 0.
void SDialogEnchantEntryWandScroll::ShowNeededPoints() {
  const int32_t points =
      game != nullptr ? working->GetCost(*game, isScroll ? SEnchantment::kScroll : SEnchantment::kWand).points
                      : 0;
  neededLabel.SetTextString(NonNegativeGlyphNumber(points));
}

int32_t SDialogEnchantEntryWandScroll::OnCommand(int32_t command) {
  switch (command) {
    case kCommandOk: {
      // A spell must be named before it can be kept.
      const bool named = working != nullptr && working->name != nullptr && working->name[0] != '\0';
      return DialogParts::Close(*this, named ? kCommandOk : kCommandCancel);
    }
    case kCommandCancel:
      return DialogParts::Close(*this, kCommandCancel);
    case kCommandSpell:
      OnSpellChosen();
      return 0;
    case kCommandPageUp:
    case kCommandPageDown:
      DialogParts::PlaySelectionClick(*this);
      if (command == kCommandPageUp)
        spellList.PageUp();
      else
        spellList.PageDown();
      UpdateScrollButtons();
      // Reads the spell from the list again, so the working copy follows the row highlighted after
      // paging.
      OnSpellChosen();
      return 0;
    case kCommandChargeUp:
    case kCommandChargeDown:
    case kCommandChargeUpTen:
    case kCommandChargeDownTen:
      DialogParts::PlaySelectionClick(*this);
      // A scroll's charges stay untouched, though the click has already been played.
      if (isScroll) return 0;
      // Single steps are clamped here and ten steps in their own methods: a step up ends at 100 at
      // most, a step down at 1 at least.
      if (command == kCommandChargeUp) working->strength = int16_t(std::min(working->strength + 1, kMost));
      if (command == kCommandChargeDown) working->strength = int16_t(std::max(working->strength - 1, 1));
      if (command == kCommandChargeUpTen) AddTenCharges();
      if (command == kCommandChargeDownTen) RemoveTenCharges();
      ShowCharges();
      ShowNeededPoints();
      return 0;
    case kCommandLevelUp:
    case kCommandLevelDown:
    case kCommandLevelUpTen:
    case kCommandLevelDownTen:
      DialogParts::PlaySelectionClick(*this);
      if (command == kCommandLevelUp)
        working->strengthPerLevel = int16_t(std::min(working->strengthPerLevel + 1, kMost));
      if (command == kCommandLevelDown)
        working->strengthPerLevel = int16_t(std::max(working->strengthPerLevel - 1, 1));
      if (command == kCommandLevelUpTen) AddTenLevels();
      if (command == kCommandLevelDownTen) RemoveTenLevels();
      ShowLevel();
      ShowNeededPoints();
      return 0;
    default:
      return 0;
  }
}

// ---- Layout

void SDialogEnchantEntryWandScroll::PlaceRow(ValueRow& row, int32_t rx, int32_t v, const char* caption,
                                             int32_t up, int32_t down, int32_t upTen, int32_t downTen) {
  const SControlPictures& pictures = Context().Pictures();
  const int32_t T = font->GetTextHeight();
  // Both rows measure this one word, so the frames and buttons of the level and charge rows line
  // up.
  const int32_t wn = font->GetTextWidth("Niveau");
  row.caption.AddToWindowAt(this, rx, v, wn, T, 0);
  row.caption.align = SLabelCtrl::kAlignLeft;
  row.caption.topColour = kEnchantEntryWandScrollCaption;
  row.caption.bottomColour = DialogParts::kShade;
  row.caption.SetText(caption);
  row.frame.AddToWindowAt(this, rx + wn + 10, v - 8, 100, T + 16, 0);
  row.frame.borderSet = &pictures.borderSet8;
  row.frame.edgeMask = SPanels::kAllEdges;
  row.frame.fill = 1;
  row.frame.fillColour = DialogParts::kListFill;
  row.value.AddToWindowAt(this, row.frame.x + 16, v + 3, 80, T, 0);
  row.value.align = SLabelCtrl::kAlignLeft;
  row.value.topColour = kEnchantEntryWandScrollCaption;
  row.value.bottomColour = 0xFF000000u;
  // Centres the two stacked buttons on the frame: they span 54 + 44 = 98, hence the 49. With T =
  // 20 the frame runs from v - 8 to v + 28, its middle is v + 10, and the buttons start at v - 39.
  const int32_t b = v - 8 + (T + 16) / 2 - 49;
  auto step = [&](SButtonCtrl& button, int32_t bx, int32_t by, const char* picture, const char* pressed,
                  int32_t command) {
    button.AddToWindowAt(this, bx, by, 44, 44, 0);
    button.SetupIconPair(Picture(picture), Picture(pressed), command, 0);
  };
  step(row.up, row.frame.x + 110, b, "controls/inventory/itemdescup"_picture,
       "controls/inventory/itemdescupp"_picture, up);
  step(row.down, row.frame.x + 110, b + 54, "controls/inventory/itemdescdown"_picture,
       "controls/inventory/itemdescdownp"_picture, down);
  step(row.upTen, row.frame.x + 164, b, "controls/inventory/arrowup10"_picture,
       "controls/inventory/arrowup10p"_picture, upTen);
  step(row.downTen, row.frame.x + 164, b + 54, "controls/inventory/arrowdown10"_picture,
       "controls/inventory/arrowdown10p"_picture, downTen);
}

// Clears the window's children first, so it can run again for a relayout. FillSpellList at the end
// writes into the working copy, so one is created if there is none.
void SDialogEnchantEntryWandScroll::Layout() {
  ClearChildren();
  if (working == nullptr) working = std::make_unique<SEnchantment>();
  backgroundImage = Picture("controls/general/background"_picture);
  backgroundPicture = nullptr;
  drawBackground = 1;
  const int32_t code = ScreenLayoutCode({"Dialogs/SDialogEnchantEntryWandScroll", 83});
  const SControlPictures& pictures = Context().Pictures();
  const int32_t screenW = Context().LogicalWidth();
  const int32_t screenH = Context().LogicalHeight();
  // The narrow screens put the rows under the list.
  const bool narrow = code == 27 || code == 29;
  width = narrow ? screenW : (code == 28 || code == 30 ? 1000 : 1010);
  height = narrow ? 1125 : (code == 28 || code == 30 ? screenH : 870);
  centreOnScreen = 1;
  x = (screenW - width) / 2;
  y = (screenH - height) / 2;
  const int32_t T = font->GetTextHeight();
  const int32_t L = font->GetLineHeight();
  // The width of one space, taken as a difference; it separates a caption from its number.
  const int32_t S = font->GetTextWidth("a a") - font->GetTextWidth("aa");
  const Daxo::Image* corner = pictures.stoneBorder.pieces[0];
  const int32_t cw = corner != nullptr ? corner->width : 0;
  const int32_t ch = corner != nullptr ? corner->height : 0;
  const int32_t l = x + 20 + cw;
  const int32_t t = y + 15 + ch;
  const int32_t ly = t + 2 * T + 40;
  const int32_t fh = kEnchantEntryWandScrollListRows * L + 16;
  // The 62 keeps room for the arrows: a gap of 5, a button of 52 and 5 to spare. A width of 600
  // with a corner of 10 gives 600 - 60 - 62 = 478.
  const int32_t listW = narrow ? std::min(500, width - 2 * (20 + cw) - 62) : 500;

  auto label = [&](SLabelCtrl& lab, int32_t lx, int32_t lyy, int32_t lw, uint32_t top, const char* text) {
    lab.AddToWindowAt(this, lx, lyy, lw, T, 0);
    lab.align = SLabelCtrl::kAlignLeft;
    lab.topColour = top;
    lab.bottomColour = DialogParts::kShade;
    lab.SetText(text);
  };
  dialogFrame.AddToWindowAt(this, x, y, width, height, 0);
  dialogFrame.borderSet = &pictures.stoneBorder;
  dialogFrame.edgeMask = SPanels::kAllEdges;
  dialogFrame.fill = 0;
  label(titleLabel, l, t, font->GetTextWidth("Enchantements"), kEnchantEntryWandScrollWhite, "Enchantements");
  label(spellCaption, l, t + T + 30, font->GetTextWidth("Sorts"), kEnchantEntryWandScrollCaption, "Sorts");
  spellFrame.AddToWindowAt(this, l, ly, listW, fh, 0);
  spellFrame.borderSet = &pictures.stone2Border;
  spellFrame.edgeMask = SPanels::kAllEdges;
  spellFrame.fill = 1;
  spellFrame.fillColour = DialogParts::kListFill;
  spellList.AddToWindowAt(this, l + 8, ly + 8, listW - 16, kEnchantEntryWandScrollListRows * L,
                          kCommandSpell);
  spellList.Setup(kEnchantEntryWandScrollCaption, 0xFF000000u, nullptr);
  spellList.drawBackground = 0;
  spellList.drawFrame = 0;
  upButton.AddToWindowAt(this, l + listW + 5, ly, 52, 52, 0);
  upButton.SetupIconPair(Picture("controls/inventory/moreup"_picture),
                         Picture("controls/inventory/moreupp"_picture), kCommandPageUp, 0);
  downButton.AddToWindowAt(this, l + listW + 5, ly + 62, 52, 52, 0);
  downButton.SetupIconPair(Picture("controls/inventory/moredown"_picture),
                           Picture("controls/inventory/moredownp"_picture), kCommandPageDown, 0);

  // Both branches come to 20 below the list frame. The wide one has the 8 rows written in, so a
  // new row count must be carried over to it.
  const int32_t ny = narrow ? ly + fh + 20 : ly + 8 * L + 36;
  // Beside the list, the arrows end at l + 557, so the rows start just clear of them.
  const int32_t rowX = narrow ? l : l + 560;
  const int32_t levelY = narrow ? ny + 2 * T + 80 : ly + 200;
  PlaceRow(levelRow, rowX, levelY, "Niveau", kCommandLevelUp, kCommandLevelDown, kCommandLevelUpTen,
           kCommandLevelDownTen);
  // A row's buttons are 98 high, so a distance of 140 leaves 42 between the two rows.
  PlaceRow(chargeRow, rowX, levelY + 140, "Charge", kCommandChargeUp, kCommandChargeDown, kCommandChargeUpTen,
           kCommandChargeDownTen);
  // For a wand this shows all four step buttons; the Refresh that follows Layout hides those at a
  // limit.
  ShowRow(chargeRow, !isScroll);

  const int32_t wd = font->GetTextWidth("Disponible");
  label(neededCaption, l, ny, wd, kEnchantEntryWandScrollCaption, "N$cessaire");
  label(neededLabel, l + wd + S, ny, 200, kEnchantEntryWandScrollWhite, nullptr);
  label(availableCaption, l, ny + T + 10, wd, kEnchantEntryWandScrollCaption, "Disponible");
  label(availableLabel, l + wd + S, ny + T + 10, 200, kEnchantEntryWandScrollWhite, nullptr);

  const int32_t buttonsY = y + height - ch - 96;
  // The two buttons take 96 + 15 + 96 = 207, so they are centred as a pair.
  okButton.AddToWindowAt(this, x + (width - 207) / 2, buttonsY, 96, 76, 0);
  okButton.SetupIconPair(Picture("controls/inventory/ok"_picture), Picture("controls/inventory/okp"_picture),
                         kCommandOk, 7);
  cancelButton.AddToWindowAt(this, okButton.x + 111, buttonsY, 96, 76, 0);
  cancelButton.SetupIconPair(Picture("controls/inventory/exit"_picture),
                             Picture("controls/inventory/exitp"_picture), kCommandCancel, 10);

  // Filling the list ends in OnSpellChosen, which shows or hides the level row and writes the
  // needed points, so it comes after those controls are set up.
  FillSpellList();
  UpdateScrollButtons();
  availableLabel.SetTextString(NonNegativeGlyphNumber(availablePoints));
}
