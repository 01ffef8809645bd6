// The character sheet's skills page: the twenty skills with their plus buttons, and the raises
// pending until the inventory closes.
#include <cstdio>
#include <string>

#include "Controls/SPanels.h"
#include "Core/NumberText.h"
#include "Core/SFont.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Objects/SAttributes.h"
#include "Objects/SSkill.h"
#include "Objects/SSkills.h"
#include "Objects/SkillDescriptions.h"
#include "States/SStateInventory.h"

namespace {

// These tints and row counts are shared by placement, refresh and raising, so the page's 6 + 14
// rows always match the bounds checked on button commands.
constexpr uint32_t kSkillsGrey = 0xffc8c8c8u;
constexpr uint32_t kSkillsShade = 0xff161616u;
constexpr int32_t kPrimaryRows = 6;
constexpr int32_t kSecondaryRows = 14;
// Last base value that still offers a plus button: 499 shows it, 500 hides it.
constexpr int32_t kHighestRaisableBase = 499;
constexpr const char* kPrimaryCaption = "Principales";
constexpr const char* kSecondaryCaption = "Secondaires";
constexpr const char* kSkillsPointsCaption = "Points disponibles";
constexpr const char* kCancelCaption = "Annuler";

void SetupSkillLabel(SLabelCtrl& label, uint32_t top) {
  label.align = SLabelCtrl::kAlignLeft;
  label.topColour = top;
  label.bottomColour = kSkillsShade;
}

}  // namespace

// What differs between the seven builders.
struct SStateInventory::SkillsLayout {
  // Left edges of the two columns, top of the first primary row, then the widths of the name and
  // value labels. The plus button follows at x + wn + wv and is 44 wide, so x2 - x1 must be at
  // least wn + wv + 44 to keep the columns apart; layout 27 has 378 against 369.
  int32_t x1, x2, y0, wn, wv;
  bool headers;
  int32_t primaryHeaderY, secondaryHeaderY;
  // Read only when halfSteps is false; the half-step layouts merely repeat y0 here.
  int32_t secondaryFirstY;  // secondary row 0
  bool halfSteps;           // secondary rows at (k + 2m)H/2 rounded, else H apart
  int32_t secondaryHalfStart;
  int32_t pointsY;
  bool narrowPoints;   // the points caption as wide as its text at x 5, Cancel at x 390
  bool cancelCentred;  // Cancel centred on the points line like the plus buttons
  bool shortNames;
};

// The player's skillOrder holds the six primary skills first and the secondary ones after them, so
// secondary row 2 reads entry 8. The row itself is not range-checked here; callers pass 0 to 5 or
// 0 to 13. A skill number outside 1..kCount stops the program, because it indexes per-skill arrays
// afterwards.
int SStateInventory::SkillOfRow(bool primary, int32_t row) const {
  const SPlayer& player = Context().Player();
  const int skill = primary ? player.skillOrder[row] : player.skillOrder[kPrimaryRows + row];
  if (skill < 1 || skill > SSkills::kCount) FATAL_ERROR("Objects/SSkills", 151);
  return skill;
}

// A major skill needs one point and another skill two, so with a single point left only major
// skills keep their button. The test uses the base value, not the displayed one, and leaves the
// attribute limit to CanRaiseSkill, which picks the button's picture instead.
bool SStateInventory::SkillPlusShown(int32_t skillPoints, bool major, int32_t raisesLeft, int32_t base) {
  return skillPoints >= (major ? 1 : 2) && raisesLeft >= 1 && base <= kHighestRaisableBase;
}

// Picks the geometry for the screen layout code, and stops on a code outside 19..30. Placement
// must come before the refresh, which measures the name texts that placement sets.
void SStateInventory::LayoutSkillsPage() {
  switch (Context().ScreenLayoutCode()) {
    case 19:
    case 20:
      LayoutSkillsPage19();
      break;
    case 21:
    case 24:
    case 26:
      LayoutSkillsPage21();
      break;
    case 22:
    case 23:
    case 25:
      LayoutSkillsPage22();
      break;
    case 27:
      LayoutSkillsPage27();
      break;
    case 28:
      LayoutSkillsPage28();
      break;
    case 29:
      LayoutSkillsPage29();
      break;
    case 30:
      LayoutSkillsPage30();
      break;
    default:
      FATAL_ERROR("States/SStateInventoryStatusSkills", 49);
  }
  // Raises stay pending across a relayout, so Cancel has to be shown again whenever some remain.
  if (pendingSkillRaises.total > 0)
    skillUndoChoice.state |= SCtrl::kVisible;
  else
    skillUndoChoice.state &= uint16_t(~SCtrl::kVisible);
  RefreshSkillsPage();
}

// With H = 20 the primary rows lie at 290, 310 and 330, the secondary header at 370, the secondary
// rows from 290 + 11 * 20 / 2 = 400 to 520, and the points line at 550.
void SStateInventory::LayoutSkillsPage19() {
  const int32_t H = font->GetTextHeight();
  PlaceSkillsPage({300, 1050, 290, 450, 100, true, 290 - 3 * H / 2, 290 + 4 * H, 290, true, 11, 290 + 13 * H,
                   false, true, false});
}

// Starts the secondary rows at 13 half-lines instead of 11, one full line lower relative to y0,
// and moves their header and the points line down by the same amount.
void SStateInventory::LayoutSkillsPage21() {
  const int32_t H = font->GetTextHeight();
  PlaceSkillsPage({15, 560, 400, 360, 100, true, 400 - 3 * H / 2, 400 + 5 * H, 400, true, 13, 400 + 14 * H,
                   false, true, false});
}

void SStateInventory::LayoutSkillsPage22() {
  const int32_t H = font->GetTextHeight();
  PlaceSkillsPage({155, 815, 290, 450, 100, true, 290 - 3 * H / 2, 290 + 4 * H, 290, true, 11, 290 + 13 * H,
                   false, true, false});
}

void SStateInventory::LayoutSkillsPage27() {
  const int32_t H = font->GetTextHeight();
  PlaceSkillsPage({0, 378, 400, 230, 95, true, 400 - 3 * H / 2, 400 + 5 * (H - 2), 400, true, 13,
                   400 + 14 * H, true, false, true});
}

// Narrow columns: this layout takes the short skill names and the points line that starts at x 5.
void SStateInventory::LayoutSkillsPage28() {
  const int32_t H = font->GetTextHeight();
  PlaceSkillsPage({135, 760, 155, 410, 100, false, 0, 0, 155 + 3 * H + 20, false, 0, 155 + 10 * H + 25, false,
                   false, false});
}

// The secondary header sits 10 pixels higher than four full lines, which widens the gap to the
// first secondary row.
void SStateInventory::LayoutSkillsPage29() {
  const int32_t H = font->GetTextHeight();
  PlaceSkillsPage({0, 378, 300, 230, 95, true, 300 - 3 * H / 2, 300 + 4 * H - 10, 300, true, 11, 300 + 13 * H,
                   true, false, true});
}

void SStateInventory::LayoutSkillsPage30() {
  const int32_t H = font->GetTextHeight();
  PlaceSkillsPage({120, 625, 155, 355, 100, false, 0, 0, 155 + 3 * H + 20, false, 0, 155 + 10 * H + 25, false,
                   false, false});
}

// Adds the controls and sets the texts that depend only on the layout. Values, button visibility
// and the final name widths are left to RefreshSkillsPage, which must run afterwards.
void SStateInventory::PlaceSkillsPage(const SkillsLayout& at) {
  SGameContext context = Context();
  sheetMessageBox.Attach(game);
  const int32_t H = font->GetTextHeight();
  SSkills& skills = context.Skills();

  auto header = [&](SLabelCtrl& label, int32_t py, const char* text) {
    label.AddToWindowAt(this, at.x1, py, at.wn, H, 0);
    SetupSkillLabel(label, 0xffffffffu);
    label.SetText(text);
  };
  // index runs over all twenty rows and selects the controls, while rowInGroup restarts at 0 for
  // the secondary group and goes into the command. Index 8 is secondary row 2 and sends
  // kCommandSecondarySkill + 2, which RaiseSecondarySkill turns back into row 2.
  auto row = [&](int32_t index, bool primary, int32_t rowInGroup, int32_t px, int32_t py) {
    SLabelCtrl& name = skillNameLabels[index];
    name.AddToWindowAt(this, px, py, at.wn, H, 0);
    skillValueLabels[index].AddToWindowAt(this, px + at.wn, py, at.wv, H, 0);
    SButtonCtrl& plus = skillPlusButtons[index];
    const int32_t command = primary ? kCommandPrimarySkill + rowInGroup : kCommandSecondarySkill + rowInGroup;
    // The 44-pixel button is centred on the text line: with H = 20 it starts 12 pixels above the
    // row and ends 12 below.
    plus.AddToWindowAt(this, px + at.wn + at.wv, py + H / 2 - 22, 44, 44, command);
    const int skill = SkillOfRow(primary, rowInGroup);
    const SSkill* record = skills.GetSkill(skill);
    const char* skillName =
        at.shortNames && record->shortName != nullptr ? record->shortName : skills.GetName(skill);
    SetupSkillLabel(name, kSkillsGrey);
    name.SetTextString(std::string(skillName != nullptr ? skillName : "") + ":");
    plus.SetupIconSet(context.Pictures().plusButton, command, 0);
  };

  if (at.headers) header(primarySkillsHeader, at.primaryHeaderY, kPrimaryCaption);
  // Three rows per column: n = 4 lands in the second column, one line below y0.
  for (int32_t n = 0; n < kPrimaryRows; ++n) row(n, true, n, n < 3 ? at.x1 : at.x2, at.y0 + (n % 3) * H);
  if (at.headers) header(secondarySkillsHeader, at.secondaryHeaderY, kSecondaryCaption);
  for (int32_t m = 0; m < kSecondaryRows; ++m) {
    const int32_t k = m % 7;
    // Multiplying by H before halving rounds just once, so rows stay exactly H apart: with H = 21
    // and start 11 the offsets are 115, 136, 157.
    const int32_t py =
        at.halfSteps ? at.y0 + (at.secondaryHalfStart + 2 * k) * H / 2 : at.secondaryFirstY + k * H;
    row(kPrimaryRows + m, false, m, m < 7 ? at.x1 : at.x2, py);
  }

  int32_t cancelX = at.x1 + at.wn + at.wv;
  int32_t cancelY = at.pointsY;
  if (at.narrowPoints) {
    const int32_t captionWidth = font->GetTextWidth(kSkillsPointsCaption);
    skillPointsCaption.AddToWindowAt(this, 5, at.pointsY, captionWidth, H, 0);
    // Leaves 15 pixels after the caption, which starts at 5 and is captionWidth wide.
    skillPointsValue.AddToWindowAt(this, captionWidth + 20, at.pointsY, 95, H, 0);
    cancelX = 390;
  } else {
    skillPointsCaption.AddToWindowAt(this, at.x1, at.pointsY, at.wn, H, 0);
    skillPointsValue.AddToWindowAt(this, at.x1 + at.wn, at.pointsY, at.wv, H, 0);
    if (at.cancelCentred) cancelY = at.pointsY + H / 2 - 22;
  }
  SetupSkillLabel(skillPointsCaption, 0xff50a0a0u);
  skillPointsCaption.SetText(kSkillsPointsCaption);
  skillUndoChoice.AddToWindowAt(this, cancelX, cancelY, 120, H, kCommandSkillUndo);
  skillUndoChoice.SetupBulleted(kCancelCaption, kCommandSkillUndo, kSkillsGrey, 0xff1affffu, kSkillsShade);
  // Set again after SetupBulleted, so the box is 120 by H whatever size that call leaves.
  skillUndoChoice.width = 120;
  skillUndoChoice.height = H;
}

// Rebuilds everything that depends on the player's state, and therefore runs after each layout,
// raise attempt and undo. It does not touch the Cancel button; callers set that themselves.
void SStateInventory::RefreshSkillsPage() {
  SGameContext context = Context();
  const SPlayer& player = context.Player();
  SControlPictures& pictures = context.Pictures();
  for (int32_t index = 0; index < kPrimaryRows + kSecondaryRows; ++index) {
    const bool primary = index < kPrimaryRows;
    const int skill = SkillOfRow(primary, primary ? index : index - kPrimaryRows);
    SLabelCtrl& name = skillNameLabels[index];
    name.tooltipText = SkillDescriptions::Get(skill);
    // The hint shows over the text only.
    int32_t inkWidth = 0;
    bool newline = false;
    // The limit of 10000 is far wider than a name column, so the name is measured as one unwrapped
    // line.
    font->FindLineBreak(name.text.c_str(), name.text.size(), 0, 10000, inkWidth, true, newline);
    name.width = inkWidth;

    SLabelCtrl& value = skillValueLabels[index];
    SButtonCtrl& plus = skillPlusButtons[index];
    SetupSkillLabel(value, kSkillsGrey);
    // The excluded skill reads 0 in the alternate digits and never gets a plus, whatever points
    // are left.
    if (!primary && skill == player.ExcludedSkill()) {
      std::string zero = "0";
      NumberText::UseAltNumberGlyphs(zero);
      value.SetTextString(zero);
      plus.state &= uint16_t(~SCtrl::kVisible);
      continue;
    }
    bool changed = false;
    int32_t base = 0;
    // The label shows the returned value, while base decides below whether a plus is offered;
    // changed only selects the digit style.
    std::string text = std::to_string(player.GetSkillValueEx(skill, changed, base));
    if (changed)
      NumberText::UseAltNumberGlyphs(text);
    else
      NumberText::UseNumberGlyphs(text);
    value.SetTextString(text);
    if (SkillPlusShown(player.skillPoints, primary, player.skillRaisesLeft[skill], base)) {
      plus.state |= SCtrl::kVisible;
      // A blocked button remains clickable, and pressing it brings up the explanation in
      // RaiseSkillOfRow.
      plus.SetupIconSet(player.CanRaiseSkill(skill) ? pictures.plusButton : pictures.plusBlockedButton,
                        plus.id, 0);
    } else {
      plus.state &= uint16_t(~SCtrl::kVisible);
    }
  }
  std::string points = std::to_string(uint32_t(player.skillPoints));
  NumberText::UseNumberGlyphs(points);
  SetupSkillLabel(skillPointsValue, kSkillsGrey);
  skillPointsValue.SetTextString(points);
}

// Raises the skill at once and records it so UndoSkillRaises can reverse it; a refused raise
// changes nothing and explains the attribute limit.
void SStateInventory::RaiseSkillOfRow(bool primary, int32_t row) {
  SGameContext context = Context();
  SPlayer& player = context.Player();
  const int skill = SkillOfRow(primary, row);
  if (player.CanRaiseSkill(skill)) {
    const int32_t cost = player.RaiseSkill(skill);
    // Points and raise counts are kept apart because a raise may cost more than one point: undo
    // returns points from one and lowers the skill by the other.
    pendingSkillRaises.total += cost;
    pendingSkillRaises.pointsBySkill[skill] += cost;
    ++pendingSkillRaises.raisesBySkill[skill];
  } else {
    const char* skillName = context.Skills().GetName(skill);
    const int attribute = context.Skills().rows[skill].attribute;
    // An attribute outside 1..5 names none.
    const char* attributeName = attribute >= 1 && attribute <= SAttributes::kCount
                                    ? context.Attributes().GetName(attribute)
                                    : nullptr;
    std::string text = "Vous ne pouvez pas augmenter cette comp$tence.\rLa valeur de base de \"";
    text += skillName != nullptr ? skillName : "";
    text += "\" ne peut d$passer le double de son attribut\r(";
    text += attributeName != nullptr ? attributeName : "";
    text += ").";
    ShowSkillsMessage(text.c_str());
  }
  RefreshSkillsPage();
  if (pendingSkillRaises.total > 0)
    skillUndoChoice.state |= SCtrl::kVisible;
  else
    skillUndoChoice.state &= uint16_t(~SCtrl::kVisible);
}

// The command carries the row, so anything outside the six primary commands stops the program
// before it can index skillOrder.
void SStateInventory::RaisePrimarySkill(int16_t command) {
  if (command < kCommandPrimarySkill || command >= kCommandPrimarySkill + kPrimaryRows)
    FATAL_ERROR("States/SStateInventoryStatusSkills", 1461);
  RaiseSkillOfRow(true, command - kCommandPrimarySkill);
}

void SStateInventory::RaiseSecondarySkill(int16_t command) {
  if (command < kCommandSecondarySkill || command >= kCommandSecondarySkill + kSecondaryRows)
    FATAL_ERROR("States/SStateInventoryStatusSkills", 1529);
  RaiseSkillOfRow(false, command - kCommandSecondarySkill);
}

// Reverses the recorded raises. For a non-major skill with 6 points recorded over 3 raises, 6
// points return to the pool, 6 / 2 = 3 raises are given back and the skill drops by 3.
void SStateInventory::UndoSkillRaises() {
  SPlayer& player = Context().Player();
  player.skillPoints = uint16_t(player.skillPoints + pendingSkillRaises.total);
  for (int skill = 1; skill <= SSkills::kCount; ++skill) {
    const int32_t points = pendingSkillRaises.pointsBySkill[skill];
    if (points == 0) continue;
    const int32_t cost = player.IsMajorSkill(skill) ? 1 : 2;
    player.skillRaisesLeft[skill] = uint16_t(player.skillRaisesLeft[skill] + points / cost);
    player.skills[skill] = uint16_t(player.skills[skill] - pendingSkillRaises.raisesBySkill[skill]);
  }
  RefreshSkillsPage();
  // Emptying the record keeps a second undo from returning the same points again.
  pendingSkillRaises = PendingSkillRaises{};
  skillUndoChoice.state &= uint16_t(~SCtrl::kVisible);
}

// The box object is reused, so its old child and hover pointers are cleared before it becomes the
// modal child. The sheet's own hover is dropped too, since the box now takes the input.
void SStateInventory::ShowSkillsMessage(const char* text) {
  SPanels::ShowMessageBox(Context(), text, SMessageBox::kOk, &sheetMessageText, &sheetMessageBox);
  sheetMessageBox.modalChild = nullptr;
  sheetMessageBox.hoveredControl = nullptr;
  modalChild = &sheetMessageBox;
  sheetMessageBox.parent = this;
  hoveredControl = nullptr;
}
