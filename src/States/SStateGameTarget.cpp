// The target panels: who or what the player faces, laid out for the screen and drawn over the view.
#include <algorithm>

#include "Core/SFont.h"
#include "Daxo/Memory/FatalError.h"
#include "Display/Display.h"
#include "Game/SControlPictures.h"
#include "Game/SDungeonMap.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaObject.h"
#include "Game/SMonster.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SMonsterType.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "States/SStateGame.h"

namespace {

// Kind of the centre object behind which UpdateTargetInfo sees nothing further; a person can still
// be named from the side of the cell that faces the player.
constexpr uint8_t kTargetKindWall = 5;
constexpr uint8_t kKindPersonOnWall = 12;
constexpr uint8_t kKindDoorA = 20;
constexpr uint8_t kKindDoorB = 22;
constexpr uint8_t kKindStairs = 33;
constexpr int32_t kBorder = 2;
constexpr int32_t kTargetInset = 3;
constexpr int32_t kMargin = 10;
// Opaque dark green and red, as the font takes colours (alpha, red, green, blue from the top byte).
constexpr uint32_t kFriendlyText = 0xFF006400;
constexpr uint32_t kHostileText = 0xFFFF0000;
// The bars use the text colours packed as 5-6-5 bits: green 100 becomes 25 << 5, or 0x0320, and
// red 255 becomes 31 << 11, or 0xF800. Change them together with the text colours.
constexpr uint16_t kFriendlyBar = (0 >> 3) << 11 | (100 >> 2) << 5 | (0 >> 3);
constexpr uint16_t kHostileBar = (255 >> 3) << 11;

// Id 0 stands for no entry, so it is never looked up; it gives null, as a missing map does.
SMapEntry* EntryIn(SDungeonMap* holder, uint8_t id) {
  return holder != nullptr && id != 0 ? holder->FindEntryById(id) : nullptr;
}

int32_t HealthPercent(const SMonster& monster) {
  const int32_t most = monster.type != nullptr ? monster.type->maxHitPoints : 0;
  // Without a type or a positive maximum the result is 0, which also keeps the division below from
  // dividing by zero.
  if (most <= 0) return 0;
  // Multiplying first keeps the fraction: 7 of 30 points gives 700 / 30 = 23. The clamp holds
  // points above the maximum at 100 and negative ones at 0.
  return std::clamp(int32_t(monster.hitPoints) * 100 / most, 0, 100);
}

// Falls back from the display name to the type's own name and then to an empty text. The result is
// never null, because the callers assign it to a string.
const char* TypeName(const SMonster& monster) {
  if (monster.type == nullptr) return "";
  if (monster.type->displayName != nullptr) return monster.type->displayName;
  return monster.type->name.name != nullptr ? monster.type->name.name : "";
}

}  // namespace

// Cuts the name in place to at most two lines and reports how many it takes, which later picks the
// short or the tall panel. The width comes from LayoutTargetPanels, so that has to run first;
// without a font or a positive width the name stays whole and counts as one line.
void SStateGame::FitTargetName(std::string& name, int32_t& lines) {
  lines = 1;
  SFont* font = game != nullptr ? SGameContext(game).GetFont() : nullptr;
  if (font == nullptr || targetLayout.textWidth <= 0) return;
  int32_t widest = 0, count = 0;
  font->MeasureTextBlock(name.c_str(), targetLayout.textWidth, widest, count);
  if (count <= 2) {
    // A name measured as zero lines still gets a panel one line high.
    lines = std::max(1, count);
    return;
  }
  // The wrapped text ends every line with the font's line break, '\r'.
  std::string wrapped;
  font->WrapText(name.c_str(), targetLayout.textWidth, wrapped);
  const size_t first = wrapped.find('\r');
  const size_t second = first == std::string::npos ? std::string::npos : wrapped.find('\r', first + 1);
  // Cuts before the second break: "a\rb\rc\r" has breaks at 1 and 3, so "a\rb" remains. With no
  // second break the position is npos and the whole text is kept.
  name = wrapped.substr(0, second);
  lines = 2;
}

// Finds the targets afresh. Everything is cleared first, so each early return below leaves the
// panels empty; names and percentages may stay behind from an earlier target, but DrawTargetPanels
// skips a panel whose pointer is null. A person in the front half wins over whatever stands
// further on.
void SStateGame::UpdateTargetInfo() {
  target1 = target2 = nullptr;
  npcTarget = nullptr;
  const int32_t d = int32_t(DirectionOfAngle(facing));
  // The facing's quarter (0 north, 1 west, ...) as a direction index (0 north, 1 east, ...).
  if (SMonster* person = PersonInFrontHalf((4 - facing / 90 % 4) % 4)) {
    // Facing 270 gave the index (4 - 3) % 4 = 1, east, in the lookup above. An angle outside 0 to
    // 359 ends in a fatal error before a field is filled from the person.
    if (facing < 0 || facing > 359) FATAL_ERROR("States/SStateGameTarget", 180);
    target1 = person;
    targetHostile[0] = person->IsAggressive() ? 1 : 0;
    targetName[0] = TypeName(*person);
    FitTargetName(targetName[0], targetLines[0]);
    targetPercent[0] = HealthPercent(*person);
    return;
  }
  int32_t x = cellX, y = cellY;
  // Each round steps before it looks, so the walk starts with the cell in front and not the
  // player's own, and it ends after fogEndCells cells.
  for (int32_t n = 0; n < fogEndCells; ++n) {
    x += kDirectionOffsets[d][0];
    y += kDirectionOffsets[d][1];
    SMapCell* cell = GetCell(x, y);
    SDungeonMap* holder = GetMapAt(x, y);
    if (cell == nullptr || holder == nullptr) return;
    SMapObject* centre = cell->GetSection3Object();
    SMapEntry* centreEntry = EntryIn(holder, cell->section3Entry);
    // An object whose entry is not present does not block the view; the walk goes on as if the
    // cell's centre were empty.
    if (centre != nullptr && !SMapEntry::IsPresent(centreEntry)) centre = nullptr;
    if (centre != nullptr && centre->kind == kTargetKindWall) {
      // The side turned towards the player is the one opposite the view: looking north (0) reads
      // side 2, looking east (1) reads side 3.
      const int32_t side = (d + 2) % 4;
      const SMapObject* sideObject = cell->GetSideObject(side);
      if (sideObject == nullptr || sideObject->kind != kKindPersonOnWall) return;
      const SMapEntry* sideEntry = EntryIn(holder, cell->sideEntry[side]);
      if (sideEntry == nullptr || !SMapEntry::IsPresent(sideEntry) || game == nullptr) return;
      const char* key = sideEntry->names != nullptr ? sideEntry->names->npcKey : nullptr;
      const SNpcType* npc = key != nullptr ? SGameContext(game).NpcTypes().Find(key) : nullptr;
      if (npc == nullptr) return;
      // A townsperson on a wall goes into npcTarget while target1 stays null. There are no hit
      // points to read, so the bar is set full and friendly.
      npcTarget = npc;
      targetName[0] = npc->displayName != nullptr ? npc->displayName : "";
      FitTargetName(targetName[0], targetLines[0]);
      targetPercent[0] = 100;
      targetHostile[0] = 0;
      return;
    }
    if (centre != nullptr && (centre->kind == kKindDoorA || centre->kind == kKindDoorB)) {
      // The door ends the look when it has no entry, or when bit 0x02 is set without 0x20. Flags
      // 0x02 stop here, while 0x22 and 0x00 let the walk go on through the door.
      if (centreEntry == nullptr || ((centreEntry->flags & 0x02) != 0 && (centreEntry->flags & 0x20) == 0))
        return;
    }
    // Stairs fill their cell across the passage, as a closed door does: nobody behind them is seen.
    if (centre != nullptr && centre->kind == kKindStairs) return;
    const uint16_t first = Occupant(*cell, 1);
    if (first == 0) continue;
    // The selection returns to the first panel when nobody stands in the second place, so it does
    // not stay on an empty panel.
    if (selectedTarget == 1 && Occupant(*cell, 2) == 0) selectedTarget = 0;
    // The range is tested before the cast, which would otherwise wrap: occupant 300 would turn
    // into monster 44.
    SMonster* monster = first < 256 ? holder->FindMonsterById(uint8_t(first)) : nullptr;
    if (monster == nullptr || !SMapEntry::IsPresent(EntryIn(holder, monster->entryId))) continue;
    target1 = monster;
    targetHostile[0] = monster->IsAggressive() ? 1 : 0;
    targetName[0] = TypeName(*monster);
    FitTargetName(targetName[0], targetLines[0]);
    targetPercent[0] = HealthPercent(*monster);
    const uint16_t second = Occupant(*cell, 2);
    SMonster* other = second != 0 && second < 256 ? holder->FindMonsterById(uint8_t(second)) : nullptr;
    if (other != nullptr && SMapEntry::IsPresent(EntryIn(holder, other->entryId))) {
      target2 = other;
      targetHostile[1] = other->IsAggressive() ? 1 : 0;
      targetName[1] = TypeName(*other);
      FitTargetName(targetName[1], targetLines[1]);
      targetPercent[1] = other->GetHealthPercent();
    }
    // The nearest cell with a present monster settles the result; cells behind it are not looked
    // at.
    return;
  }
}

// Works out the panels' geometry from the view, the font and the marker picture. The targets are
// dropped because their names were fitted to the old width, so the panels stay empty until
// UpdateTargetInfo runs again.
void SStateGame::LayoutTargetPanels() {
  target1 = target2 = nullptr;
  npcTarget = nullptr;
  if (game == nullptr) return;
  SGameContext context(game);
  const int32_t code = context.ScreenLayoutCode();
  if (code < 19 || code > 30) FATAL_ERROR("States/SStateGameTarget", 260);
  SFont* font = context.GetFont();
  const int32_t th105 = font != nullptr ? font->GetTextHeightPercent(105) : 1;
  const int32_t th13 = font != nullptr ? font->GetTextHeightPercent(13) : 1;
  const int32_t lh = font != nullptr ? font->GetLineHeight() : 1;
  int32_t mw = 0, mh = 0;
  if (const SMediaObject* marker = context.Pictures().targetPicture) marker->GetSize(mw, mh);
  TargetLayout& l = targetLayout;
  const int32_t vx = viewX, vy = viewY, vw = viewWidth, vh = viewHeight;
  // A share of half the view: with a view 640 wide, code 19 gives 224 and the other codes give
  // 256.
  l.panelWidth = vw * (code == 19 ? 70 : 80) / 200;
  l.lineHeight = th105;
  l.tallTextHeight = th105 + lh;
  l.shortHeight = kTargetInset + kMargin + 2 * kBorder + th105;
  l.tallHeight = l.shortHeight + lh;
  l.markerY = (th105 - mh) / 2 + kTargetInset + kMargin + kBorder - 2;
  // Leaves room for the marker whether or not it is drawn, so one fitted name suits both text
  // positions. After textXMarker the text ends 2 * kBorder inside the panel's right edge.
  l.textWidth = l.panelWidth - 9 - 2 * kBorder - th13 - mw;
  l.panelX[0] = vx + 25;
  l.panelX[1] = vx + vw - l.panelWidth - 25;
  l.shortY = vy + vh - 15 - l.shortHeight;
  // Both heights end 15 above the bottom of the view, so a tall panel grows upwards by one line.
  l.tallY = vy + vh - 15 - l.tallHeight;
  for (int i = 0; i < 2; ++i) {
    l.textXMarker[i] = l.panelX[i] + 9 + th13 + mw;
    l.textXPlain[i] = l.panelX[i] + kBorder + th13;
  }
  // The text starts below the border, the inset and the health bar, whose height is kMargin: 2 + 3
  // + 10 = 15 from the panel's top.
  l.textYShort = l.shortY + kMargin + kBorder + kTargetInset;
  l.textYTall = l.tallY + kMargin + kBorder + kTargetInset;
}

void SStateGame::DrawTargetPanels() {
  if (game == nullptr) return;
  SGameContext context(game);
  Display* display = context.GetDisplay();
  SFont* font = context.GetFont();
  if (display == nullptr || font == nullptr) return;
  const TargetLayout& l = targetLayout;
  const SControlPictures& pictures = context.Pictures();
  for (int i = 0; i < 2; ++i) {
    // The townsperson takes the first panel only and goes before a monster there.
    const bool npc = i == 0 && npcTarget != nullptr;
    const SMonster* target = i == 0 ? target1 : target2;
    if (!npc && target == nullptr) continue;
    const bool hostile = !npc && targetHostile[i] != 0;
    const uint32_t colour = hostile ? kHostileText : kFriendlyText;
    // The font rebuilds its gradient only when the colours differ from its own.
    font->SetColors(colour, SGameContext::kStandardTextColour);
    const bool tall = targetLines[i] >= 2;
    const int32_t x = l.panelX[i];
    const int32_t y = tall ? l.tallY : l.shortY;
    const int32_t h = tall ? l.tallHeight : l.shortHeight;
    // A light ground of the panels' own: the friendly dark green reads on no dark one.
    if (pictures.targetPanel != nullptr)
      display->DrawTiled(pictures.targetPanel, x, y, l.panelWidth, h);
    else
      display->FillRect565(0xFFFF, x, y, l.panelWidth, h);
    display->DrawRectOutline(x, y, l.panelWidth, h, kBorder, 0);
    // A hostile name leaves the marker's room even when it is not selected, so it does not jump
    // when the selection changes.
    const int32_t tx = hostile ? l.textXMarker[i] : l.textXPlain[i];
    const int32_t ty = tall ? l.textYTall : l.textYShort;
    font->DrawTextInRect(tx, ty, tx + l.textWidth, ty + (tall ? l.tallTextHeight : l.lineHeight),
                         targetName[i].c_str(), tall ? 0u : uint32_t(SFont::kSingleLine));
    // The bar fills the space inside the border and inset on both sides: a panel 256 wide leaves
    // 246, and 50 percent draws 123.
    const int32_t barWidth =
        (l.panelWidth - 2 * (kBorder + kTargetInset)) * std::clamp(targetPercent[i], 0, 100) / 100;
    if (barWidth > 0)
      display->FillRect565(hostile ? kHostileBar : kFriendlyBar, x + kBorder + kTargetInset,
                           y + kBorder + kTargetInset, barWidth, kMargin);
    if (i == selectedTarget && hostile && pictures.targetPicture != nullptr)
      display->Draw(pictures.targetPicture, x + 9, l.shortY + l.markerY);
  }
}
