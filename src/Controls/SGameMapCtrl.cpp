/*
 * Draws a map of cells around the player and shows a text box for the note or monsters under the
 * pointer. The draggable flag selects the form: a large map that can be moved, or a small one that
 * stays centred on the player and acts as a button. ResetView must run once the size is set, since
 * the cell layout comes from it. CellPosition and VisiblePart serve both drawing and pointer
 * lookup, so a hit matches what is on screen. Pointer events hide the box, OnPointerMove may place
 * it again, and Draw paints it last.
 */
#include "Controls/SGameMapCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/SControlPictures.h"
#include "Game/SDungeonMap.h"
#include "Game/SMapCell.h"
#include "Game/SMapWindowLookup.h"
#include "Game/SMediaStore.h"
#include "Game/SMonster.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SMonsterType.h"

namespace {

constexpr uint32_t kGameMapCtrlTextTop = 0xFF151C34;
constexpr uint32_t kNoMapBottom = 0xFF336FAB;
constexpr uint32_t kBoxBottom = 0xFF000000;
constexpr int kSideObjectKind = 18;

// Falls back from the display name to the type name and then to an empty string. The result is not
// null, so callers can append and measure it directly.
const char* MonsterName(const SMonster* monster) {
  if (monster == nullptr || monster->type == nullptr) return "";
  const SMonsterType& type = *monster->type;
  if (type.displayName != nullptr) return type.displayName;
  return type.name.name != nullptr ? type.name.name : "";
}

}  // namespace

SGameMapCtrl::SGameMapCtrl() {
  inputMask = kInputPointer;
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  notePicture = resources.GetOrFail<Daxo::Image>("controls/map/note"_picture);
  backgroundPicture = resources.GetOrFail<Daxo::Image>("controls/general/background"_picture);
}

void SGameMapCtrl::ResetView() {
  cellSize = kCellSize;
  // Indices 0 to 3 step up, right, down and left on the screen. Draw uses the same index for the
  // sides of a cell.
  const int32_t dx[4] = {0, 1, 0, -1};
  const int32_t dy[4] = {-1, 0, 1, 0};
  for (int i = 0; i < 4; ++i) {
    stepX[i] = dx[i] * kCellSize;
    stepY[i] = dy[i] * kCellSize;
  }
  // The map shows 2 * centreCol + 1 columns, an odd number, so that the player has a middle cell.
  // Room for 11 cells gives 5 and shows 11; room for 10 gives 4 and shows 9.
  centreCol = (width / kCellSize - 1) / 2;
  centreRow = (height / kCellSize - 1) / 2;
}

bool SGameMapCtrl::IsHidden(uint16_t code) {
  // Wall decorations and the unnamed picture never show on the map.
  return code == 38 || (code >= 42 && code <= 45);
}

bool SGameMapCtrl::HasAutomap() const {
  const SDungeonMap* map = mapWindow != nullptr ? mapWindow->CurrentMap() : nullptr;
  // A missing map counts as having an automap; only a set bit 0 turns it off.
  return map == nullptr || (map->flags & 1) == 0;
}

bool SGameMapCtrl::InWindow(int32_t col, int32_t row) const {
  const int32_t n = mapWindow->WindowSize();
  return col >= 0 && row >= 0 && col < n && row < n;
}

// Gives the top-left pixel of a cell, shifted by the player's position inside his own cell, so the
// map glides instead of jumping. With cells of 32, a sub-position of 0 shifts by 16, 32768 by 0
// and 65535 by -16. The 64-bit area keeps the product from overflowing with large cells.
void SGameMapCtrl::CellPosition(int32_t col, int32_t row, int32_t& cx, int32_t& cy) const {
  const int32_t c = cellSize;
  const int64_t area = int64_t{c} * c;
  const int32_t fx = static_cast<int32_t>((area - area * mapWindow->PlayerSubX() / 65536) / c) - c / 2;
  const int32_t fy = static_cast<int32_t>((area - area * mapWindow->PlayerSubY() / 65536) / c) - c / 2;
  cx = viewX - (mapWindow->PlayerCol() - col) * c + fx;
  cy = viewY - (mapWindow->PlayerRow() - row) * c + fy;
}

// Clips a cell to the map area of whole cells, which can be smaller than the control. With x 100
// and cells of 32, a cell at 90 gives x 100 and width 22. A width or height of 0 or less means the
// cell lies outside, which the drawing methods test for.
SGameMapCtrl::Box SGameMapCtrl::VisiblePart(int32_t cx, int32_t cy) const {
  const int32_t right = x + (2 * centreCol + 1) * cellSize;
  const int32_t bottom = y + (2 * centreRow + 1) * cellSize;
  Box box;
  box.x = std::max(cx, x);
  box.y = std::max(cy, y);
  box.w = std::min(cx + cellSize, right) - box.x;
  box.h = std::min(cy + cellSize, bottom) - box.y;
  return box;
}

void SGameMapCtrl::DrawIcon(uint16_t code, int32_t cx, int32_t cy, bool opaque) const {
  // The range test must come before the array access; an unknown code or an unloaded icon draws
  // nothing.
  const SMediaObject* picture =
      code < SControlPictures::kMapIconCount ? Context().Pictures().mapIcons[code] : nullptr;
  if (picture == nullptr) return;
  const Box part = VisiblePart(cx, cy);
  if (part.w <= 0 || part.h <= 0) return;
  if (part.w == cellSize && part.h == cellSize) {
    if (opaque)
      display->Draw(picture, cx, cy);
    else
      display->DrawKeyed(picture, cx, cy);
  } else if (opaque) {
    // The source offset is the part cut away: a cell at 90 clipped at 100 starts at column 10 of
    // the icon.
    display->DrawRegion(picture, part.x, part.y, part.x - cx, part.y - cy, part.w, part.h);
  } else {
    display->DrawRegionKeyed(picture, part.x, part.y, part.x - cx, part.y - cy, part.w, part.h);
  }
}

void SGameMapCtrl::DrawImageClipped(const Daxo::Image* image, int32_t cx, int32_t cy, bool fullSize) const {
  if (image == nullptr) return;
  const Box part = VisiblePart(cx, cy);
  if (part.w <= 0 || part.h <= 0) return;
  // With fullSize clear, even a wholly visible cell takes the region path, which limits the
  // drawing to the cell's size.
  if (part.w == cellSize && part.h == cellSize && fullSize)
    display->DrawImage(cx, cy, image, false);
  else
    display->DrawImageRegion(part.x, part.y, image, part.x - cx, part.y - cy, part.w, part.h, false);
}

bool SGameMapCtrl::ShowsMonster(int32_t col, int32_t row, uint8_t ids[2]) const {
  // The ids are filled before the range test, so the caller has them whatever the result. An id of
  // 0 is an empty place.
  mapWindow->GetMonsterIds(col, row, ids);
  // The range is a square, as columns and rows are tested separately. Inside it, one aggressive
  // monster is enough.
  if (std::abs(mapWindow->PlayerCol() - col) > kMonsterRange ||
      std::abs(mapWindow->PlayerRow() - row) > kMonsterRange)
    return false;
  for (int i = 0; i < 2; ++i) {
    if (ids[i] == 0) continue;
    const SMonster* monster = mapWindow->FindMonster(ids[i]);
    if (monster != nullptr && monster->IsAggressive()) return true;
  }
  return false;
}

// Remembers the note table of each map name met during a draw, so that cells of the same map don't
// ask the context again. Draw empties the list before its note pass, so these pointers are not
// carried over from an earlier draw.
MapNoteTable& SGameMapCtrl::NotesOf(const char* mapName) {
  for (auto& [name, table] : noteTables)
    if (name == mapName) return *table;
  noteTables.emplace_back(mapName, &Context().MapNotes(mapName));
  return *noteTables.back().second;
}

void SGameMapCtrl::Draw() {
  // Before ResetView the control has no cells to lay out.
  if (mapWindow == nullptr || display == nullptr || cellSize <= 0) return;
  SControlPictures& pictures = Context().Pictures();
  // This branch returns early, so neither cells nor the text box are drawn on such a map.
  if (!HasAutomap()) {
    if (pictures.mapIcons[0] != nullptr) display->DrawTiled(pictures.mapIcons[0], x, y, width, height);
    if (font != nullptr) {
      font->SetColors(kGameMapCtrlTextTop, kNoMapBottom);
      font->DrawTextInRect(x + 10, y + 10, x + width, y + height, kNoAutomapText, 0);
    }
    return;
  }
  const int32_t n = mapWindow->WindowSize();
  const int32_t border = mapWindow->BorderWidth();
  const int32_t px = mapWindow->PlayerCol();
  const int32_t py = mapWindow->PlayerRow();
  const bool surface = mapWindow->IsSurfaceWindow();
  const bool large = draggable != 0;
  const bool showMonsters = Context().GetPreferences().showMonstersOnMap;
  const int32_t c = cellSize;

  // The small form takes one cell more on each side than it shows, because the player's
  // sub-position shifts the grid by up to half a cell. With centreCol 5 and the player in column
  // 20, that is 14 to 26.
  int32_t firstCol = large ? 0 : px - centreCol - 1;
  int32_t lastCol = large ? n - 1 : px + centreCol + 1;
  int32_t firstRow = large ? 0 : py - centreRow - 1;
  int32_t lastRow = large ? n - 1 : py + centreRow + 1;
  // Only cells that reach into the map area are visited, and the cells just beyond it: a kind-18
  // side of one of those draws its picture on the edge cell beside it.
  if (c > 0) {
    int32_t ox = 0, oy = 0;
    CellPosition(0, 0, ox, oy);
    const int32_t right = x + (2 * centreCol + 1) * c;
    const int32_t bottom = y + (2 * centreRow + 1) * c;
    // Plain division rounds towards zero, which would put -1 / 32 in cell 0; this gives -1.
    const auto floorDiv = [](int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    firstCol = std::max(firstCol, floorDiv(x - ox - c + 1, c) - 1);
    // With x 100, 11 cells of 32 and cell 0 at 40, the last pixel is 451, so 411 / 32 gives column
    // 12, and one more makes 13.
    lastCol = std::min(lastCol, floorDiv(right - 1 - ox, c) + 1);
    firstRow = std::max(firstRow, floorDiv(y - oy - c + 1, c) - 1);
    lastRow = std::min(lastRow, floorDiv(bottom - 1 - oy, c) + 1);
  }
  // The heading picks one of four icons: 270 gives the fourth, and 360 wraps back to the first.
  const uint16_t playerIcon = static_cast<uint16_t>(kPlayerIcon + ((mapWindow->Facing() / 90) & 3));
  bool playerVisited = false;

  for (int32_t row = firstRow; row <= lastRow; ++row) {
    for (int32_t col = firstCol; col <= lastCol; ++col) {
      int32_t cx = 0, cy = 0;
      CellPosition(col, row, cx, cy);
      // The bounds test must come first, since the range can reach outside the window in the small
      // form. Cells outside and unexplored cells look the same.
      if (!InWindow(col, row) || !mapWindow->IsExplored(col, row)) {
        DrawIcon(0, cx, cy, true);
        continue;
      }
      if (col == px && row == py) playerVisited = true;
      const SMapWindowIcons icons = mapWindow->GetIcons(col, row);
      // The ground is drawn opaque as the base for the keyed icons that follow. A hidden ground
      // code becomes the floor icon, or the cell would have no base.
      DrawIcon(IsHidden(icons.ground) ? kFloorIcon : icons.ground, cx, cy, true);
      if (icons.centre != 0 && !IsHidden(icons.centre)) DrawIcon(icons.centre, cx, cy, false);
      const SMapCell* cell = mapWindow->GetMapCell(col, row);
      // An explored cell inside the window must have its cell data, as its sides are read next.
      if (cell == nullptr) FATAL_ERROR("Controls/SGameMapCtrl", 193);
      for (int side = 0; side < 4; ++side) {
        for (const SMapObject* object : {cell->GetSideOverlayObject(side), cell->GetSideObject(side)}) {
          // The picture belongs on the neighbouring cell, which may be painted later: side 1 lies
          // on the cell this loop visits next. It therefore waits until the whole grid is drawn.
          if (object != nullptr && object->kind == kSideObjectKind)
            deferred.push_back(Deferred{cx + stepX[side], cy + stepY[side], object->ImageAt(1)});
        }
        const uint16_t code = icons.side[side];
        if (code != 0 && !IsHidden(code)) DrawIcon(code, cx, cy, false);
      }
      // A window of 96 with a border of 32 has its centre section from 32 to 63; rows use the same
      // limits.
      const int32_t west = border, east = n - border - 1;
      // Only the edge cells of the centre section carry a border.
      if (surface && col >= west && col <= east && row >= west && row <= east) {
        // Corners are decided within the west and east branches, since a corner cell lies on two
        // edges: the top west cell gets 68, not 67 or 61.
        uint16_t edge = 0;
        if (col == west)
          edge = row == border ? 68 : row == east ? 66 : 67;
        else if (col == east)
          edge = row == border ? 62 : row == east ? 64 : 63;
        else if (row == border)
          edge = 61;
        else if (row == east)
          edge = 65;
        if (edge != 0) DrawIcon(edge, cx, cy, false);
      }
      if (large && col == px && row == py) DrawIcon(playerIcon, cx, cy, false);
      uint8_t ids[2] = {0, 0};
      if (showMonsters && ShowsMonster(col, row, ids))
        DrawImageClipped(pictures.monsterMapIcon, cx, cy, true);
    }
  }

  const SMediaStore& media = Context().Media();
  for (const Deferred& entry : deferred) {
    const SMediaObject* picture = media.GetImage(entry.picture);
    if (picture == nullptr) continue;
    const Box part = VisiblePart(entry.x, entry.y);
    if (part.w <= 0 || part.h <= 0) continue;
    if (part.w == c && part.h == c)
      display->DrawKeyed(picture, entry.x, entry.y);
    else
      display->DrawRegionKeyed(picture, part.x, part.y, part.x - entry.x, part.y - entry.y, part.w, part.h);
  }
  // Without this the pictures would be drawn again in the next frame at old positions.
  deferred.clear();

  if (large) {
    noteTables.clear();
    // In the large form the ranges were cut to 0 and n - 1 above, so no bounds test is needed
    // here.
    for (int32_t row = firstRow; row <= lastRow; ++row) {
      for (int32_t col = firstCol; col <= lastCol; ++col) {
        const char* name = mapWindow->GetMapNameAt(col, row);
        if (name == nullptr) continue;
        MapNoteTable& notes = NotesOf(name);
        if (notes.empty()) continue;
        int32_t mx = 0, my = 0;
        mapWindow->GetMapPosition(col, row, mx, my);
        // Notes are keyed by position within their own map: (12, 34) gives 340012. The pointer
        // methods build the same key, so a change must be made in all of them.
        if (notes.find(mx + my * 10000) == notes.end()) continue;
        int32_t cx = 0, cy = 0;
        CellPosition(col, row, cx, cy);
        DrawImageClipped(notePicture, cx, cy, true);
      }
    }
    // Deferred pictures, a monster icon or a note may have covered the player's icon, so it is
    // drawn again on top. This happens only if his cell was explored and in range.
    if (playerVisited) {
      int32_t cx = 0, cy = 0;
      CellPosition(px, py, cx, cy);
      DrawIcon(playerIcon, cx, cy, false);
    }
  } else {
    // The small map moves under the player, so the arrow stays at the middle of the view and only
    // turns. The angle is in degrees times 65536.
    const SMediaObject* arrow = pictures.mapIcons[kPlayerIcon];
    display->DrawRotated(arrow, viewX + c / 2, viewY + c / 2, mapWindow->Facing() * 65536);
  }

  if (boxShown != 0) {
    SPanels::DrawNinePatch(display, &pictures.scrollFrame, true, boxX, boxY, boxW, boxH);
    if (font != nullptr) {
      font->SetColors(kGameMapCtrlTextTop, kBoxBottom);
      const int32_t inX = boxBorder + boxPadX;
      const int32_t inY = boxBorder + boxPadY;
      font->DrawTextInRect(boxX + inX, boxY + inY, boxX + boxW - inX, boxY + boxH - inY, boxText.c_str(), 0);
    }
  }
}

int32_t SGameMapCtrl::OnPointerDown(int32_t px, int32_t py) {
  boxShown = 0;
  if (draggable != 0 && HitTest(px, py)) {
    // The press only starts a drag and remembers where; OnPointerMove works from that point.
    dragging = 1;
    lastX = px;
    lastY = py;
  }
  return 0;
}

int32_t SGameMapCtrl::OnPointerUp(int32_t px, int32_t py) {
  boxShown = 0;
  if (draggable != 0) {
    dragging = 0;
    return 0;
  }
  // The small map answers a release like a button, while the large one has only ended its drag.
  return HitTest(px, py) ? id : 0;
}

// Calls visit for cells whose visible part contains the point, row by row, until visit returns
// true. It searches the whole window at the current view position. Callers must first make sure
// that mapWindow is set and cellSize is not 0.
template <typename Visit>
void SGameMapCtrl::ForCellsAt(int32_t px, int32_t py, Visit visit) const {
  const int32_t n = mapWindow->WindowSize();
  for (int32_t row = 0; row < n; ++row) {
    for (int32_t col = 0; col < n; ++col) {
      int32_t cx = 0, cy = 0;
      CellPosition(col, row, cx, cy);
      const Box part = VisiblePart(cx, cy);
      if (part.Contains(px, py) && visit(col, row, part)) return;
    }
  }
}

// Sizes the box for boxText, which must be set before the call, and places it beside the cell. The
// width is capped at boxMaxWidth, so a longer text wraps and the height follows from the measured
// lines.
void SGameMapCtrl::PlaceBox(const Box& cell, int32_t textWidth) {
  const int32_t frame = boxBorder + boxPadX;
  boxW = std::min(boxMaxWidth, textWidth + 2 * frame);
  const SGameContext context = Context();
  const int32_t screenW = context.LogicalWidth();
  const int32_t screenH = context.LogicalHeight();
  const int32_t right = cell.x + cell.w;
  // The box goes to the right if it fits, else to the left. On a screen 640 wide with gap 8 and
  // box width 100 the limit is 532: a cell ending at 500 puts the box at 508, while one from 498
  // to 530 puts it at 390.
  boxX = right + boxGap < screenW - boxGap - boxW ? right + boxGap : cell.x - boxGap - boxW;
  int32_t lines = 1;
  int32_t widest = 0;
  if (font != nullptr) font->MeasureTextBlock(boxText.c_str(), boxW - 2 * frame, widest, lines);
  const int32_t lineHeight = font != nullptr ? font->GetLineHeight() : 0;
  boxH = lineHeight * lines + 2 * (boxPadY + boxBorder);
  // A box that would pass the bottom ends at the cell's top instead: height 60 on a screen of 480
  // moves it from 430 to 370.
  boxY = cell.y < screenH - boxH ? cell.y : cell.y - boxH;
  boxShown = 1;
}

int32_t SGameMapCtrl::OnPointerMove(int32_t px, int32_t py, bool held) {
  boxShown = 0;
  if (dragging != 0 && held) {
    // The view moves by the distance since the last event, so the last position must be updated
    // each time or the distance would count twice.
    viewX += px - lastX;
    viewY += py - lastY;
    lastX = px;
    lastY = py;
  }
  if (draggable == 0 || dragging != 0 || held || mapWindow == nullptr || !HasAutomap() || cellSize == 0)
    return 0;

  bool found = false;
  ForCellsAt(px, py, [&](int32_t col, int32_t row, const Box& part) {
    const char* name = mapWindow->GetMapNameAt(col, row);
    if (name == nullptr) return false;
    MapNoteTable& notes = Context().MapNotes(name);
    int32_t mx = 0, my = 0;
    mapWindow->GetMapPosition(col, row, mx, my);
    const auto note = notes.find(mx + my * 10000);
    if (note == notes.end()) return false;
    boxText = note->second.text;
    PlaceBox(part, font != nullptr ? font->GetTextWidth(boxText.c_str()) : 0);
    found = true;
    return true;
  });
  // A note wins over monsters on the same cell, and monsters are named only when the map shows
  // them.
  if (found || !Context().GetPreferences().showMonstersOnMap) return 0;

  ForCellsAt(px, py, [&](int32_t col, int32_t row, const Box& part) {
    uint8_t ids[2] = {0, 0};
    // These are the conditions under which Draw shows a monster icon, so the box does not reveal
    // others.
    if (!mapWindow->IsExplored(col, row) || !ShowsMonster(col, row, ids)) return false;
    // One aggressive monster brings up the box, but both occupants are then named, aggressive or
    // not.
    const SMonster* first = ids[0] != 0 ? mapWindow->FindMonster(ids[0]) : nullptr;
    const SMonster* second = ids[1] != 0 ? mapWindow->FindMonster(ids[1]) : nullptr;
    boxText.clear();
    int32_t widest = 0;
    if (first != nullptr) {
      boxText = MonsterName(first);
      if (font != nullptr) widest = font->GetTextWidth(MonsterName(first));
    }
    if (second != nullptr) {
      // The second name starts a new line, so the box needs the wider of the two names and not
      // their sum.
      boxText += "\r";
      boxText += MonsterName(second);
      if (font != nullptr) widest = std::max(widest, font->GetTextWidth(MonsterName(second)));
    }
    PlaceBox(part, widest);
    return true;
  });
  return 0;
}

// Returns the stored note itself, not a copy, so edits through the pointer change the table.
// Without a note both the result and mapName are null.
SMapNote* SGameMapCtrl::FindNoteAt(int32_t px, int32_t py, const char*& mapName) {
  mapName = nullptr;
  SMapNote* found = nullptr;
  if (mapWindow == nullptr || cellSize == 0) return nullptr;
  ForCellsAt(px, py, [&](int32_t col, int32_t row, const Box&) {
    const char* name = mapWindow->GetMapNameAt(col, row);
    mapName = name;
    if (name == nullptr) return false;
    MapNoteTable& notes = Context().MapNotes(name);
    int32_t mx = 0, my = 0;
    mapWindow->GetMapPosition(col, row, mx, my);
    const auto note = notes.find(mx + my * 10000);
    if (note == notes.end()) return false;
    found = &note->second;
    return true;
  });
  // The search sets mapName before it knows whether the cell has a note, so a failed search must
  // clear it.
  if (found == nullptr) mapName = nullptr;
  return found;
}

SMapNote* SGameMapCtrl::CreateNoteAt(int32_t px, int32_t py, const char*& mapName) {
  mapName = nullptr;
  SMapNote* created = nullptr;
  if (mapWindow == nullptr || cellSize == 0) return nullptr;
  ForCellsAt(px, py, [&](int32_t col, int32_t row, const Box&) {
    const char* name = mapWindow->GetMapNameAt(col, row);
    // Returning true ends the search with nothing created: a cell without a map cannot hold a
    // note.
    if (name == nullptr) return true;
    int32_t mx = 0, my = 0;
    mapWindow->GetMapPosition(col, row, mx, my);
    MapNoteTable& notes = Context().MapNotes(name);
    // This finds or adds the entry. An existing note on the cell is reused and loses its text
    // below, so a caller that wants to keep it must try FindNoteAt first.
    SMapNote& note = notes[mx + my * 10000];
    note.x = mx;
    note.y = my;
    note.text.clear();
    created = &note;
    mapName = name;
    return true;
  });
  return created;
}
