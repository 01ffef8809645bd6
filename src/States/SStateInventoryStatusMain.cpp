// The character sheet's main page: the character's values, attribute points and their undo.
#include <cstdio>

#include "Core/NumberText.h"
#include "Core/SFont.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Objects/SAttributes.h"
#include "Objects/SRace.h"
#include "Objects/SRaces.h"
#include "States/SStateInventory.h"
#include "Steam/StatsAndAchievements.h"

namespace {

constexpr uint32_t kMainWhite = 0xffffffffu;
constexpr uint32_t kMainGrey = 0xffc8c8c8u;
constexpr uint32_t kMainShade = 0xff161616u;
constexpr uint32_t kPointsColour = 0xff50a0a0u;

// Indexed by the kRow constants, so the order here must follow theirs.
constexpr const char* kRowCaptionTexts[SStateInventory::kRowCount] = {
    "Race ", "Niveau", "Exp$rience", "Gloire", "Tenue", "Dommage", "Armure", "Sant$ ", "Mana", "Crime "};
// Entry i belongs to attribute i + 1, because the attributes are numbered from 1.
constexpr const char* kAttributeCaptionTexts[5] = {"Force ", "Dext$rit$ ", "Endurance ", "Intelligence ",
                                                   "Personalit$ "};
// The order matches the tooltips below and the getters listed in RefreshStatusMain, so all three
// have to change together.
constexpr const char* kResistanceCaptionTexts[4] = {"Magie ", "Poison ", "Paralysie ", "Maladie "};
constexpr const char* kResistanceTooltips[4] = {"Maximum 80%", "Maximum 95%", "Maximum 80%", "Maximum 95%"};
constexpr const char* kMainPointsCaption = "Points disponibles ";

// Where one layout puts the page; -1 (or false) where the layout lacks a control.
struct MainLayout {
  // One vertical step serves the character rows, the attributes and the resistances.
  int32_t rowStep;
  int32_t firstRowY;
  int32_t captionX, valueX, fameTitleX;
  int32_t combatCaptionX, combatValueX, combatCaptionW;
  bool combatInColumn;  // rows 5..9 under the character rows, else a second column at rows 0..4
  bool separator;
  int32_t separatorX, separatorY, separatorW;
  bool attributesHeader;
  int32_t attributesHeaderX, attributesHeaderY;
  int32_t firstAttributeY;
  int32_t attributeCaptionX, attributeValueX, plusX;
  int32_t pointsY, pointsCaptionX, pointsValueX;
  // When true, the points caption is as wide as its measured text and the value's position depends
  // on that width; otherwise it is 280 wide.
  bool pointsCaptionOwnWidth;
  bool resistancesHeader;
  int32_t resistancesHeaderX, resistancesHeaderY;
  int32_t firstResistanceY;
  int32_t resistanceCaptionX, resistanceValueX;
  bool tooltips;
};

// Computes positions only and touches no control. It expects a code from 19 to 30, which
// LayoutStatusMain has checked, so the default case stands for 30. The initialisers are
// positional, so a new field in MainLayout shifts every value after it.
MainLayout MainLayoutOf(int32_t code, int32_t W, int32_t TH, int32_t LH, int32_t pointsCaptionWidth) {
  MainLayout at{};
  switch (code) {
    case 19:
    case 20: {
      // The first attribute sits one and a half lines below the headers at 580. With LH 24 that is
      // 616, and the points line at a1 + 11 * LH / 2 = 748 leaves half a line free after the five
      // attributes.
      const int32_t a1 = 580 + 3 * LH / 2;
      at = {LH,   200,   220,   525,  840,  1150,    1375,
            200,  false, true,  148,  520,  W - 178, true,
            220,  580,   a1,    220,  525,  695,     a1 + 11 * LH / 2,
            220,  525,   false, true, 1050, 580,     a1,
            1050, 1375,  true};
      break;
    }
    case 21:
    case 24:
    case 26: {
      // All ten rows share one column here, so the separator depends on where the last one ends.
      // With LH 24 and TH 20, row 9 starts at 260 + 216 = 476 and ends at 496, and the separator
      // follows 20 lower at 516.
      const int32_t s = 280 + 9 * LH + TH;
      const int32_t a1 = s + 30 + 3 * LH / 2;
      at = {LH,  260,    150,   455,  770, 150,    455,
            280, true,   true,  30,   s,   W - 60, true,
            40,  s + 30, a1,    40,   345, 515,    a1 + 11 * LH / 2,
            40,  345,    false, true, 540, s + 30, a1,
            540, 865,    false};
      break;
    }
    case 22:
    case 23:
    case 25: {
      const int32_t a1 = 580 + 3 * LH / 2;
      at = {LH,  200,   140,   445,  760, 990,     1215,
            200, false, true,  148,  520, W - 178, true,
            140, 580,   a1,    140,  445, 615,     a1 + 11 * LH / 2,
            140, 445,   false, true, 890, 580,     a1,
            890, 1215,  false};
      break;
    }
    case 27: {
      // Same idea as for code 21, but the rows start at 240 and the separator follows 15 pixels
      // after the last one.
      const int32_t s = 255 + 9 * LH + TH;
      const int32_t a1 = s + 5 + 3 * LH / 2;
      at = {LH,  240,    -70,   225,  540, -70,    235,
            280, true,   true,  30,   s,   W - 60, true,
            -65, s + 20, a1,    -65,  230, 400,    a1 - 5 + 11 * LH / 2,
            5,   305,    false, true, 330, s + 20, a1,
            330, 645,    false};
      break;
    }
    case 28: {
      // The combat rows fill a second column, so the attributes can start right after five rows.
      // With LH 24 they start at 270 and the points line at 390 follows the fifth attribute. The
      // points value stands 20 pixels after the measured caption.
      const int32_t a1 = 150 + 5 * LH;
      at = {LH,
            150,
            60,
            365,
            680,
            850,
            1075,
            200,
            false,
            false,
            0,
            0,
            0,
            false,
            0,
            0,
            a1,
            60,
            365,
            535,
            150 + 10 * LH,
            130,
            130 + pointsCaptionWidth + 20,
            true,
            true,
            750,
            a1,
            a1 + LH,
            750,
            1075,
            false};
      break;
    }
    case 29: {
      // Steps by the text height instead of the line height. With TH 20 the ten rows run from 210,
      // the attributes start at 410 and the points line is at 510. This layout has neither headers
      // nor a separator.
      const int32_t a1 = 210 + 10 * TH;
      at = {TH, 210, -70, 225, 540,           -70, 235, 280,   true,  false, 0, 0,  0,   false, 0,    0,
            a1, -65, 230, 400, 210 + 15 * TH, 5,   305, false, false, 0,     0, a1, 330, 645,   false};
      break;
    }
    default: {
      // Uses the vertical arrangement of code 28 with its own columns.
      const int32_t a1 = 150 + 5 * LH;
      at = {LH,
            150,
            40,
            325,
            630,
            755,
            960,
            200,
            false,
            false,
            0,
            0,
            0,
            false,
            0,
            0,
            a1,
            40,
            325,
            495,
            150 + 10 * LH,
            110,
            110 + pointsCaptionWidth + 20,
            true,
            true,
            655,
            a1,
            a1 + LH,
            655,
            960,
            false};
      break;
    }
  }
  return at;
}

void SetupLabel(SLabelCtrl& label, int32_t align, uint32_t top) {
  label.align = align;
  label.topColour = top;
  label.bottomColour = kMainShade;
}

// The format must hold no more than two %u; with just one, the second argument is ignored. The
// longest text used here, the experience line, needs at most 38 characters and fits the buffer,
// and anything longer would be cut off.
std::string Formatted(const char* format, uint32_t a, uint32_t b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

// An unchanged 15 gives "15". A value of 18 changed from base 15 gives "18 (15)", with 18 in the
// alternative digits and the base in the normal ones. The two parts are converted separately
// before they are joined.
std::string SStateInventory::FormatAttributeText(int32_t value, int32_t base, bool changed) {
  std::string text = std::to_string(value);
  if (!changed) {
    NumberText::UseNumberGlyphs(text);
    return text;
  }
  NumberText::UseAltNumberGlyphs(text);
  std::string basePart = Formatted(" (%u)", uint32_t(base));
  NumberText::UseNumberGlyphs(basePart);
  return text + basePart;
}

// The two halves are marked independently. 55 of 50 gets alternative digits for the current value,
// and a changed maximum gets them for the second number.
std::string SStateInventory::FormatPoolText(uint32_t current, uint32_t maximum, bool maximumChanged) {
  std::string text = Formatted("%u/", current);
  if (current > maximum)
    NumberText::UseAltNumberGlyphs(text);
  else
    NumberText::UseNumberGlyphs(text);
  // Only digits still plain are converted, so each part keeps its own set.
  text += Formatted("%u", maximum);
  if (maximumChanged)
    NumberText::UseAltNumberGlyphs(text);
  else
    NumberText::UseNumberGlyphs(text);
  return text;
}

// Places every control of the page and writes the texts that only a new layout changes.
// RefreshStatusMain then fills in the remaining values, so it has to come last.
void SStateInventory::LayoutStatusMain() {
  SGameContext context = Context();
  const int32_t code = context.ScreenLayoutCode();
  // Outside this range MainLayoutOf would silently hand out the positions of code 30.
  if (code < 19 || code > 30) FATAL_ERROR("States/SStateInventoryStatusMain", 54);
  const int32_t W = context.LogicalWidth();
  const int32_t TH = font->GetTextHeight();
  const int32_t LH = font->GetLineHeight();
  const int32_t pointsCaptionWidth = font->GetTextWidth(kMainPointsCaption);
  const MainLayout at = MainLayoutOf(code, W, TH, LH, pointsCaptionWidth);
  SPlayer& player = context.Player();

  auto caption = [&](SLabelCtrl& label, int32_t px, int32_t py, int32_t w, uint32_t top, const char* text) {
    label.AddToWindowAt(this, px, py, w, TH, 0);
    SetupLabel(label, 0, top);
    label.SetText(text);
    // Drops a tooltip left from an earlier layout. The lines that set tooltips must therefore run
    // after this helper.
    label.tooltipText.clear();
  };
  // Leaves the text alone; it is written further down or by RefreshStatusMain.
  auto value = [&](SLabelCtrl& label, int32_t px, int32_t py, int32_t w) {
    label.AddToWindowAt(this, px, py, w, TH, 0);
    SetupLabel(label, SLabelCtrl::kAlignLeft, kMainGrey);
  };

  // Character rows, then the combat rows beside or below them.
  for (int row = 0; row < kRowCount; ++row) {
    const bool combat = row >= kRowDamage;
    // In a second column the combat rows start counting from 0 again. With firstRowY 200 and a
    // step of 24, row 7 becomes k 2 and lands at 248, level with row 2.
    const int32_t k = combat && !at.combatInColumn ? row - kRowDamage : row;
    const int32_t py = at.firstRowY + k * at.rowStep;
    if (combat) {
      caption(rowCaptions[row], at.combatCaptionX, py, at.combatCaptionW, kMainWhite, kRowCaptionTexts[row]);
      value(rowValues[row], at.combatValueX, py, 400);
      continue;
    }
    caption(rowCaptions[row], at.captionX, py, 280, kMainWhite, kRowCaptionTexts[row]);
    // The bar takes the place of the value, so the fame title moves to a column of its own on the
    // right.
    if (row == kRowFame) {
      fameBar.AddToWindowAt(this, at.valueX, py, 300, TH, 0);
      fameBar.shown = 1;
      fameBar.minimum = -100;
      fameBar.middle = 0;
      fameBar.maximum = 100;
      fameBar.startColour = 0xff5064fau;
      fameBar.middleColour = 0xffbedce6u;
      fameBar.endColour = 0xff64dc64u;
      fameBar.markerColour = 0xff0000a0u;
      fameBar.value = player.fame;
      value(rowValues[row], at.fameTitleX, py, 200);
    } else {
      value(rowValues[row], at.valueX, py, 600);
    }
  }

  if (at.separator) {
    mainSeparator.AddToWindowAt(this, at.separatorX, at.separatorY, at.separatorW, 8, 0);
    mainSeparator.borderSet = &context.Pictures().borderSet8;
    // The control outlives a layout, so old segments have to go or each new layout would add
    // another line.
    mainSeparator.segments.clear();
    // The line stops at W - 38, 8 pixels short of the control's right end, which is W - 30 in
    // every layout that has a separator.
    mainSeparator.AddSegment(at.separatorX, at.separatorY, W - 38, at.separatorY);
    mainSeparator.ComputeJoints();
  }
  if (at.attributesHeader)
    caption(attributesHeader, at.attributesHeaderX, at.attributesHeaderY, 280, kMainWhite, "Attributs");
  for (int i = 0; i < 5; ++i) {
    const int32_t py = at.firstAttributeY + i * at.rowStep;
    caption(attributeCaptions[i], at.attributeCaptionX, py, 280, kMainGrey, kAttributeCaptionTexts[i]);
    if (at.tooltips) attributeCaptions[i].tooltipText = SAttributes::attributeDescriptions[i + 1];
    value(attributeValues[i], at.attributeValueX, py, 160);
    SButtonCtrl& plus = attributePlusButtons[i];
    // Centres the 44 pixel button on its text line. With py 616 and TH 20 it runs from 604 to 648,
    // middle 626, the same as the text.
    plus.AddToWindowAt(this, at.plusX, py + TH / 2 - 22, 44, 44, kAttributeCommands[i]);
    plus.SetupIconSet(context.Pictures().plusButton, kAttributeCommands[i], 0);
  }
  caption(attributePointsCaption, at.pointsCaptionX, at.pointsY,
          at.pointsCaptionOwnWidth ? pointsCaptionWidth : 280, kPointsColour, kMainPointsCaption);
  value(attributePointsValue, at.pointsValueX, at.pointsY, 160);
  // Stands in the plus column on the points line.
  attributeUndoChoice.AddToWindowAt(this, at.plusX, at.pointsY, 120, TH, kCommandAttributeUndo);
  attributeUndoChoice.SetupBulleted("Annuler", kCommandAttributeUndo, kMainGrey, 0xff1affffu, kMainShade);
  attributeUndoChoice.width = 120;
  attributeUndoChoice.height = TH;
  // With nothing spent there is nothing to undo. OnAttributePlus shows the choice again after the
  // first point.
  if (attributePointsSpent <= 0) attributeUndoChoice.state &= uint16_t(~SCtrl::kVisible);

  if (at.resistancesHeader)
    caption(resistancesHeader, at.resistancesHeaderX, at.resistancesHeaderY, 300, kMainWhite, "R$sistances");
  for (int i = 0; i < 4; ++i) {
    const int32_t py = at.firstResistanceY + i * at.rowStep;
    caption(resistanceCaptions[i], at.resistanceCaptionX, py, 300, kMainGrey, kResistanceCaptionTexts[i]);
    if (at.tooltips) resistanceCaptions[i].tooltipText = kResistanceTooltips[i];
    value(resistanceValues[i], at.resistanceValueX, py, 400);
  }

  // The texts that change only here.
  const SRace* race = context.Races().GetRace(player.race);
  // An unknown race leaves the row empty.
  rowValues[kRowRace].SetText(race != nullptr ? race->name.c_str() : "");
  std::string text = Formatted("%u", player.level);
  NumberText::UseNumberGlyphs(text);
  rowValues[kRowLevel].SetTextString(text);
  text = Formatted("%u (Niveau suivant %u)", player.experience, player.nextLevelExperience);
  NumberText::UseNumberGlyphs(text);
  rowValues[kRowExperience].SetTextString(text);
  const char* fameTitle = player.GetFameTitle();
  rowValues[kRowFame].SetTextString("(" + std::string(fameTitle != nullptr ? fameTitle : "") + ")");
  bool outfitChanged = false;
  const int32_t rating = player.GetOutfitRating(outfitChanged);
  const char* outfitTitle = player.GetOutfitTitle();
  // Formatted takes numbers only, so the line with the title is built here, and a very long title
  // is cut to fit the buffer.
  char outfit[160];
  std::snprintf(outfit, sizeof outfit, "%s (%u)", outfitTitle != nullptr ? outfitTitle : "",
                uint32_t(rating));
  text = outfit;
  NumberText::UseNumberGlyphs(text);
  rowValues[kRowOutfit].SetTextString(text);
  text = Formatted("%u", player.crime);
  NumberText::UseNumberGlyphs(text);
  rowValues[kRowCrime].SetTextString(text);

  // The rating is reported on each layout of this page, but not on the refreshes after spending or
  // undoing a point.
  StatsAndAchievements::OnOutfitRated(rating);
  RefreshStatusMain();
}

// The attribute number counts from 1. The getter hands back the base value and the changed flag
// along with the current value, and those decide how the text is built.
void SStateInventory::SetAttributeValueText(int attribute, SLabelCtrl& label) {
  bool changed = false;
  int32_t base = 0;
  const int32_t current = Context().Player().GetAttributeValueEx(attribute, changed, base, true);
  SetupLabel(label, SLabelCtrl::kAlignLeft, kMainGrey);
  label.SetTextString(FormatAttributeText(current, base, changed));
}

// Rewrites only the values that attribute points can affect and creates no controls, so the page
// must have been laid out before. It runs after a layout, after each spent point and after an
// undo.
void SStateInventory::RefreshStatusMain() {
  SPlayer& player = Context().Player();
  for (int i = 0; i < 5; ++i) {
    SetAttributeValueText(i + 1, attributeValues[i]);
    SButtonCtrl& plus = attributePlusButtons[i];
    // A plus button needs both an unspent point and a raise left for its own attribute.
    if (player.attributePoints > 0 && player.attributeRaisesLeft[i + 1] > 0)
      plus.state |= SCtrl::kVisible;
    else
      plus.state &= uint16_t(~SCtrl::kVisible);
  }
  // The text comes in by value, so converting its digits changes only this copy.
  auto set = [](SLabelCtrl& label, std::string text, bool alt) {
    if (alt)
      NumberText::UseAltNumberGlyphs(text);
    else
      NumberText::UseNumberGlyphs(text);
    SetupLabel(label, SLabelCtrl::kAlignLeft, kMainGrey);
    label.SetTextString(text);
  };
  set(attributePointsValue, Formatted("%u", player.attributePoints), false);

  using Getter = int32_t (SPlayer::*)(int32_t&, bool&) const;
  // Entry i fills the value beside resistance caption i.
  static constexpr Getter kResistances[4] = {&SPlayer::GetMagicResistance, &SPlayer::GetPoisonResistance,
                                             &SPlayer::GetParalysisResistance,
                                             &SPlayer::GetDiseaseResistance};
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    int32_t attributePart = 0;
    // Cleared before each getter, so a change found for one value cannot colour the next.
    changed = false;
    const int32_t resistance = (player.*kResistances[i])(attributePart, changed);
    char text[32];
    // Resistances are formatted as signed numbers, which Formatted with its unsigned arguments
    // does not offer.
    std::snprintf(text, sizeof text, "%d%%", resistance);
    set(resistanceValues[i], text, changed);
  }

  int32_t minimum = 0;
  int32_t maximum = 0;
  player.GetWeaponDamageRange(minimum, maximum, false);
  set(rowValues[kRowDamage], Formatted("%u-%u", uint32_t(minimum), uint32_t(maximum)), false);
  changed = false;
  const int32_t armour = player.GetArmorClass(changed, 1);
  set(rowValues[kRowArmour], Formatted("%u", uint32_t(armour)), changed);
  changed = false;
  const int32_t maxHealth = player.GetMaxHealthShown(changed);
  SetupLabel(rowValues[kRowHealth], SLabelCtrl::kAlignLeft, kMainGrey);
  // The maximum's flag was set by the getter above, so it must be called before this line. Mana
  // below follows the same pattern.
  rowValues[kRowHealth].SetTextString(FormatPoolText(player.health, uint32_t(maxHealth), changed));
  changed = false;
  const int32_t maxMana = player.GetMaxManaShown(changed);
  SetupLabel(rowValues[kRowMana], SLabelCtrl::kAlignLeft, kMainGrey);
  rowValues[kRowMana].SetTextString(FormatPoolText(player.mana, uint32_t(maxMana), changed));
}

// Turns the button's command into an attribute number from 1 to 5, with 0 meaning no match, which
// is fatal.
void SStateInventory::OnAttributePlus(int32_t command) {
  int attribute = 0;
  for (int i = 0; i < 5; ++i)
    if (kAttributeCommands[i] == command) attribute = i + 1;
  if (attribute == 0) FATAL_ERROR("States/SStateInventoryStatusMain", 1212);
  Context().Player().RaiseAttribute(attribute);
  // Both counters exist for the undo: the total restores the unspent points and the count per
  // attribute restores the values.
  ++attributePointsSpent;
  ++attributePointsSpentBy[attribute - 1];
  RefreshStatusMain();
  // Makes the undo choice reachable, since the layout hides it while nothing is spent.
  if (attributePointsSpent > 0) attributeUndoChoice.state |= SCtrl::kVisible;
}

// Takes back the points counted since the counters were last cleared. After two points in the
// first attribute and one in the third, three points return to the pool, the first attribute drops
// by 2 and gets 2 raises back, and the third drops by 1 and gets 1 back.
void SStateInventory::UndoAttributePoints() {
  SPlayer& player = Context().Player();
  player.attributePoints = uint16_t(player.attributePoints + attributePointsSpent);
  for (int i = 0; i < 5; ++i) {
    const int32_t spent = attributePointsSpentBy[i];
    if (spent == 0) continue;
    player.attributeRaisesLeft[i + 1] = uint16_t(player.attributeRaisesLeft[i + 1] + spent);
    player.attributes[i + 1] = uint16_t(player.attributes[i + 1] - spent);
  }
  // The refresh reads the player only, so it can run before the counters are cleared.
  RefreshStatusMain();
  // Clearing the counters keeps a second undo from handing out the same points again.
  attributePointsSpent = 0;
  for (int32_t& spent : attributePointsSpentBy) spent = 0;
  attributeUndoChoice.state &= uint16_t(~SCtrl::kVisible);
}
