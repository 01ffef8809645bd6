#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Controls/SCtrl.h"
#include "Game/SMapNote.h"

class SMapWindowLookup;
namespace Daxo {
class Image;
}

// The automap: the exploration state's map window as small icons with the player's arrow, nearby
// hostile monsters and the player's notes. Not draggable it is the exploration screen's small map
// following the player; draggable it is the map dialog's large map with notes and a hover box.
class SGameMapCtrl : public SCtrl {
 public:
  static constexpr int32_t kCellSize = 28;
  static constexpr int32_t kMonsterRange = 6;
  static constexpr uint16_t kFloorIcon = 54;
  static constexpr uint16_t kPlayerIcon = 55;
  static constexpr const char* kNoAutomapText = "There is no map of this place.";

  // Loads the note and background pictures (fatal when missing).
  SGameMapCtrl();

  // The cell size and steps, and the player's cell in the middle of the control.
  void ResetView();
  // The map window the control reads (the exploration state's); nothing is drawn without one.
  void SetMapWindow(const SMapWindowLookup* window) { mapWindow = window; }

  int32_t OnPointerDown(int32_t px, int32_t py) override;
  int32_t OnPointerUp(int32_t px, int32_t py) override;
  int32_t OnDoubleClick(int32_t px, int32_t py) override { return OnPointerDown(px, py); }
  int32_t OnPointerMove(int32_t px, int32_t py, bool held) override;
  void Draw() override;

  // The note drawn under the point and its map's name, or null.
  SMapNote* FindNoteAt(int32_t px, int32_t py, const char*& mapName);
  // A new empty note on the cell under the point, or null (no cell there, or an unloaded section).
  SMapNote* CreateNoteAt(int32_t px, int32_t py, const char*& mapName);

  // A rectangle on screen; empty when w or h is not above 0.
  struct Box {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool Contains(int32_t px, int32_t py) const {
      return w > 0 && h > 0 && px >= x && py >= y && px < x + w && py < y + h;
    }
  };
  // The screen position of a window cell's top-left corner.
  void CellPosition(int32_t col, int32_t row, int32_t& cx, int32_t& cy) const;
  // The part of a cell at (cx, cy) inside the map area.
  Box VisiblePart(int32_t cx, int32_t cy) const;

  int32_t cellSize = 0;
  int32_t centreCol = 0;
  int32_t centreRow = 0;
  int32_t viewX = 0;
  int32_t viewY = 0;
  uint8_t draggable = 0;
  int32_t stepX[4] = {};
  int32_t stepY[4] = {};
  struct Deferred {
    int32_t x;
    int32_t y;
    uint16_t picture;
  };
  std::vector<Deferred> deferred;
  const Daxo::Image* notePicture = nullptr;
  const Daxo::Image* backgroundPicture = nullptr;
  uint8_t boxShown = 0;
  int32_t boxMaxWidth = 600;
  int32_t boxBorder = 8;
  int32_t boxPadX = 42;
  int32_t boxPadY = 35;
  int32_t boxGap = 20;
  int32_t boxX = 0, boxY = 0, boxW = 0, boxH = 0;
  std::string boxText;
  uint8_t dragging = 0;
  int32_t lastX = 0;
  int32_t lastY = 0;

 private:
  static bool IsHidden(uint16_t code);
  bool HasAutomap() const;
  // Whether the window cell lies in the window.
  bool InWindow(int32_t col, int32_t row) const;
  // Whether the cell holds an aggressive monster near enough to the player to show.
  bool ShowsMonster(int32_t col, int32_t row, uint8_t ids[2]) const;
  void DrawIcon(uint16_t code, int32_t cx, int32_t cy, bool opaque) const;
  void DrawImageClipped(const Daxo::Image* image, int32_t cx, int32_t cy, bool fullSize) const;
  // The note table of a map name, looked up once per frame for the few maps a window spans.
  MapNoteTable& NotesOf(const char* mapName);
  // Visits window cells whose visible part contains the point, rows outer; stops when `visit` says so.
  template <typename Visit>
  void ForCellsAt(int32_t px, int32_t py, Visit visit) const;
  void PlaceBox(const Box& cell, int32_t textWidth);

  const SMapWindowLookup* mapWindow = nullptr;
  std::vector<std::pair<std::string, MapNoteTable*>> noteTables;
};
