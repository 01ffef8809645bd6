// The automap: the map window as icons, monsters near the player, notes, the hover box and dragging,
// drawn through the recording driver from a hand-made map window.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlsFixture.h"
#include "Controls/FakeMapWindow.h"
#include "Controls/SGameMapCtrl.h"
#include "Game/SDungeonMap.h"
#include "Game/SMapCell.h"
#include "Game/SMapWindowLookup.h"
#include "Game/SMonster.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SMonsterType.h"
#include "support/FatalHook.h"

namespace OrvaneTest {

namespace {

// Each test describes the surroundings in a FakeMapWindow, hands it to a control, draws, and looks
// the recorded quads up by icon code and pixel position. Cells are 28 pixels square throughout, so
// a position is a cell number times 28 plus the offset of the map.
class Automap : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    AddImageResource("controls/map/note", 20, 20);
    AddImageResource("controls/general/background", 8, 8);
    // Every icon code gets a picture of its own, so the image of a recorded quad leads back to
    // exactly one code.
    for (int code = 0; code < SControlPictures::kMapIconCount; ++code) {
      game->mapIcons[code] = ControlPicture(28, 28);
      iconOf[game->mapIcons[code]->image] = code;
    }
    marker = MakeImage(28, 28);
    game->monsterMapIcon = marker;
    game->preferences.showMonstersOnMap = true;
    hostileType.category = 1;
    hostileType.displayName = "Rat";
  }

  // A control of 9 x 7 cells at (10, 20) with the player in its middle.
  std::unique_ptr<SGameMapCtrl> MakeMap(FakeMapWindow& window, bool large) {
    auto map = std::make_unique<SGameMapCtrl>();
    map->AddToWindowAt(&this->window, 10, 20, 9 * 28, 7 * 28, 77);
    // ResetView works out the centre cell from the control's size, so it has to run before the
    // view position is computed. Here the centre is column 4 and row 3, which puts the player's
    // cell at (10 + 112, 20 + 84) = (122, 104).
    map->ResetView();
    map->viewX = map->x + map->centreCol * 28;
    map->viewY = map->y + map->centreRow * 28;
    // This flag is what separates the large map, which can be dragged, from the small one, which
    // follows the player and fires its id.
    map->draggable = large ? 1 : 0;
    map->SetMapWindow(&window);
    return map;
  }

  // An aggressive or peaceful monster at a window cell.
  void PlaceMonster(FakeMapWindow& window, int32_t col, int32_t row, uint8_t id, bool aggressive,
                    int slot = 0) {
    auto monster = std::make_unique<SMonster>();
    monster->id = id;
    monster->type = &hostileType;
    monster->flags = aggressive ? SMonster::kFlagAggressive : 0;
    window.monsters.push_back(std::move(monster));
    // Each cell has two neighbouring entries for monster ids, and slot chooses between them. The
    // cell refers to the monster by id, while the window's list owns it.
    window.monsterIds[window.Index(col, row) * 2 + size_t(slot)] = id;
  }

  // What was drawn, as (icon code or -1 for the marker or -2 for the note, x, y, w, h, source x, y).
  struct Drawn {
    int code;
    double x, y, w, h, sx, sy;
    std::string call;
  };
  std::vector<Drawn> Drawing() const {
    std::vector<Drawn> drawn;
    const void* image = nullptr;
    for (const auto& call : driver->Calls()) {
      if (call.name == "GetImageTexture") image = call.pointers[0];
      // Matching the start of the name also takes in the rotated quads, such as the player's
      // arrow.
      if (call.name.rfind("DrawQuad", 0) != 0) continue;
      // -3 stands for an image that is neither an icon, the marker nor the note.
      int code = -3;
      const auto found = iconOf.find(static_cast<const Daxo::Image*>(image));
      if (found != iconOf.end()) code = found->second;
      if (image == marker) code = -1;
      // The note picture is null until a test copies it from the map, and quads are classified
      // when this method is called, not when they were drawn.
      if (image == notePicture) code = -2;
      const auto& n = call.numbers;
      drawn.push_back({code, n[0], n[1], n[2], n[3], n[4], n[5], call.name});
    }
    return drawn;
  }
  int Count(int code) const {
    int count = 0;
    for (const auto& d : Drawing()) count += d.code == code ? 1 : 0;
    return count;
  }
  const Drawn* Find(int code, double atX, double atY) const {
    // Being static keeps the returned pointer valid after the call, but only until the next Find
    // replaces the list.
    static std::vector<Drawn> kept;
    kept = Drawing();
    // Comparing the doubles exactly works because the positions looked for are whole pixels.
    for (const auto& d : kept)
      if (d.code == code && d.x == atX && d.y == atY) return &d;
    return nullptr;
  }

  std::map<const Daxo::Image*, int> iconOf;
  const Daxo::Image* marker = nullptr;
  const void* notePicture = nullptr;
  SMonsterType hostileType;
};

TEST_F(Automap, ResetViewCentresThePlayersCell) {
  FakeMapWindow window(21);
  auto map = MakeMap(window, false);
  EXPECT_EQ(map->cellSize, 28);
  EXPECT_EQ(map->centreCol, 4);
  EXPECT_EQ(map->centreRow, 3);
  // The step arrays run north, east, south, west. Each direction moves one cell along a single
  // axis, and the side lists of a cell use the same order.
  EXPECT_EQ(map->stepX[1], 28);
  EXPECT_EQ(map->stepY[0], -28);
  EXPECT_EQ(map->stepX[3], -28);
  EXPECT_EQ(map->stepY[2], 28);
}

TEST_F(Automap, MapWithoutAutomapShowsOnlyTheTiledIconAndTheMessage) {
  FakeMapWindow window(21);
  // This flag marks a map that has no automap.
  window.map.flags = 1;
  auto map = MakeMap(window, true);
  // A box left open from earlier must stay out of the drawing as well, since every quad below has
  // to be icon 0.
  map->boxShown = 1;
  driver->ClearCalls();
  map->Draw();
  for (const auto& d : Drawing()) EXPECT_EQ(d.code, 0);
  std::string text;
  // The message is drawn in wrapped lines, so they are joined with spaces before the comparison.
  for (const std::string& line : DrawnTexts()) text += (text.empty() ? "" : " ") + line;
  EXPECT_EQ(text, SGameMapCtrl::kNoAutomapText);
  map->OnPointerMove(100, 100, false);
  EXPECT_EQ(map->boxShown, 0) << "no hover without an automap";
}

TEST_F(Automap, HiddenCodesAndSidesAndTheCellWithoutAMapCell) {
  FakeMapWindow window(21);
  window.px = window.py = 10;
  // The ground code 42 is hidden and drawn as floor, 54. Of the others, 37 and 41 are shown while
  // 45 and 38 draw nothing.
  window.Icons(10, 10) = SMapWindowIcons{42, 37, {45, 41, 0, 38}};
  window.Icons(11, 10).ground = 59;
  // The cell west of the player is unexplored and gets icon 0 in place of its contents.
  window.explored[window.Index(9, 10)] = false;
  auto map = MakeMap(window, false);
  driver->ClearCalls();
  map->Draw();
  const double px = map->viewX, py = map->viewY;
  EXPECT_NE(Find(54, px, py), nullptr) << "a hidden ground shows as floor";
  EXPECT_NE(Find(37, px, py), nullptr);
  EXPECT_NE(Find(41, px, py), nullptr);
  EXPECT_EQ(Count(45), 0);
  EXPECT_EQ(Count(38), 0);
  EXPECT_EQ(Count(42), 0);
  EXPECT_NE(Find(59, px + 28, py), nullptr);
  EXPECT_NE(Find(0, px - 28, py), nullptr) << "an unexplored cell";
  EXPECT_EQ(driver->CountCalls("DrawQuadRotated"), 1) << "the small map's arrow";
  EXPECT_EQ(Count(55), 1);

  // A cell that the window cannot supply ends Draw in a fatal error; it is not skipped.
  window.missingCell = true;
  EXPECT_FATAL_AT(map->Draw(), "Controls/SGameMapCtrl", 193);
}

TEST_F(Automap, MonstersShowWithinSixCellsAndOnlyWhenAggressive) {
  FakeMapWindow window(21);
  window.px = window.py = 10;
  PlaceMonster(window, 16, 10, 1, true);   // 6 cells east
  PlaceMonster(window, 10, 3, 2, true);    // 7 cells north
  PlaceMonster(window, 4, 10, 3, false);   // peaceful, 6 cells west
  PlaceMonster(window, 10, 16, 4, false);  // a peaceful one with an aggressive one
  PlaceMonster(window, 10, 16, 5, true, 1);
  // The whole window on a large control so every cell is on screen.
  auto map = std::make_unique<SGameMapCtrl>();
  // With 21 x 21 cells at the origin and the player in cell (10, 10), the centre, window cell (c,
  // r) lies at pixel (28c, 28r). That makes the hover positions and the division by 28 below work.
  map->AddToWindowAt(&this->window, 0, 0, 21 * 28, 21 * 28, 5);
  map->ResetView();
  map->viewX = map->centreCol * 28;
  map->viewY = map->centreRow * 28;
  map->draggable = 1;
  map->SetMapWindow(&window);
  driver->ClearCalls();
  map->Draw();
  std::vector<std::pair<double, double>> marked;
  for (const auto& d : Drawing())
    if (d.code == -1) marked.push_back({d.x / 28, d.y / 28});
  // A distance of six cells still counts and seven does not. The cell with two monsters is marked
  // once, and the markers come in row order.
  const std::vector<std::pair<double, double>> expected = {{16, 10}, {10, 16}};
  EXPECT_EQ(marked, expected);

  const struct {
    int32_t col, row;
    bool box;
    // One aggressive monster is enough to open the box, which then names the peaceful one in the
    // same cell too, separated by a carriage return.
    const char* text;
  } hovers[] = {{16, 10, true, "Rat"}, {10, 3, false, ""}, {4, 10, false, ""}, {10, 16, true, "Rat\rRat"}};
  for (const auto& h : hovers) {
    // The 5 pixels move the pointer off the cell's corner to a point inside it.
    map->OnPointerMove(h.col * 28 + 5, h.row * 28 + 5, false);
    EXPECT_EQ(map->boxShown != 0, h.box) << h.col << "," << h.row;
    if (h.box) {
      EXPECT_EQ(map->boxText, h.text);
    }
  }
  // The last hover left the box open, so switching the preference off must also close it on the
  // next move.
  game->preferences.showMonstersOnMap = false;
  map->OnPointerMove(16 * 28 + 5, 10 * 28 + 5, false);
  EXPECT_EQ(map->boxShown, 0);
}

TEST_F(Automap, SubCellCorrectionShiftsTheSmallMapAndClipsTheEdges) {
  FakeMapWindow window(21);
  window.px = window.py = 10;
  auto map = MakeMap(window, false);
  int32_t cx = 0, cy = 0;
  map->CellPosition(10, 10, cx, cy);
  EXPECT_EQ(cx, map->viewX) << "no correction in the middle of a cell";
  EXPECT_EQ(cy, map->viewY);

  // A cell spans 65536 units and its middle needs no correction. Three quarters is a quarter past
  // the middle, so the map moves 28 / 4 = 7 pixels left; 0 is half a cell before it, so the map
  // moves 14 pixels down.
  window.sx = 65536 * 3 / 4;  // three quarters of the way east
  window.sy = 0;              // at the north edge
  map->CellPosition(10, 10, cx, cy);
  EXPECT_EQ(cx, map->viewX - 7);
  EXPECT_EQ(cy, map->viewY + 14);
  driver->ClearCalls();
  map->Draw();
  // The left column is cut 7 pixels from the left; nothing lies outside the map area.
  bool clipped = false;
  for (const auto& d : Drawing()) {
    // Only icons are held to the map area; the markers, notes, other pictures and the rotated
    // arrow are passed over.
    if (d.code < 0 || d.call == "DrawQuadRotated") continue;
    EXPECT_GE(d.x, map->x);
    EXPECT_GE(d.y, map->y);
    EXPECT_LE(d.x + d.w, map->x + 9 * 28);
    EXPECT_LE(d.y + d.h, map->y + 7 * 28);
    // The leftmost column would start 7 pixels outside the area, so its picture is drawn from
    // source x 7 with 28 - 7 = 21 pixels of width.
    if (d.x == map->x && d.w == 21 && d.sx == 7) clipped = true;
  }
  EXPECT_TRUE(clipped);
}

TEST_F(Automap, SurfaceBordersFrameTheCentreSection) {
  FakeMapWindow window(7);  // border 2: the centre section is cells 2 .. 4
  window.surface = true;
  window.border = 2;
  window.px = window.py = 3;
  auto map = std::make_unique<SGameMapCtrl>();
  map->AddToWindowAt(&this->window, 0, 0, 7 * 28, 7 * 28, 5);
  map->ResetView();
  map->viewX = map->centreCol * 28;
  map->viewY = map->centreRow * 28;
  map->draggable = 1;
  map->SetMapWindow(&window);
  driver->ClearCalls();
  map->Draw();
  // The codes run clockwise around the section, from 61 in the middle of the top through 62 at the
  // top right to 68 at the top left.
  const struct {
    int32_t col, row;
    int code;
  } borders[] = {{2, 2, 68}, {2, 4, 66}, {2, 3, 67}, {4, 2, 62},
                 {4, 4, 64}, {4, 3, 63}, {3, 2, 61}, {3, 4, 65}};
  for (const auto& b : borders) EXPECT_NE(Find(b.code, b.col * 28, b.row * 28), nullptr) << b.code;
  // Exactly eight border icons means that the middle cell and the cells outside the section get
  // none.
  EXPECT_EQ(Count(61) + Count(62) + Count(63) + Count(64) + Count(65) + Count(66) + Count(67) + Count(68), 8);
}

TEST_F(Automap, NotesAreCreatedFoundAndShownInAHoverBox) {
  FakeMapWindow window(21);
  window.px = window.py = 10;
  window.explored.assign(window.explored.size(), false);  // notes need no exploring
  window.names[window.Index(12, 10)] = nullptr;           // a section that is not loaded
  auto map = MakeMap(window, true);
  // One cell to the right of the player's, with 3 pixels added to land inside it.
  const int32_t atX = map->viewX + 28 + 3, atY = map->viewY + 3;  // cell (11, 10)
  const char* name = nullptr;
  EXPECT_EQ(map->FindNoteAt(atX, atY, name), nullptr);
  // CreateNoteAt also returns the name of the map section through its last argument, which is the
  // key under which the game stores the note.
  SMapNote* note = map->CreateNoteAt(atX, atY, name);
  ASSERT_NE(note, nullptr);
  EXPECT_STREQ(name, "cave");
  // Notes are kept in map coordinates, not window cells: window cell (11, 10) is (111, 210) on
  // this map.
  EXPECT_EQ(note->x, 111);
  EXPECT_EQ(note->y, 210);
  // The percent sign shows whether the text is used as a format; it has to come out unchanged.
  note->text = "Lever %s here";
  EXPECT_EQ(map->FindNoteAt(atX, atY, name), note);
  // The key is x + y * 10000, here 111 + 2100000 = 2100111.
  EXPECT_EQ(game->GetMapNotes("cave").count(111 + 210 * 10000), 1u);
  EXPECT_EQ(map->CreateNoteAt(atX + 28, atY, name), nullptr) << "an unloaded section";
  EXPECT_EQ(map->CreateNoteAt(2000, 2000, name), nullptr) << "outside the map";

  map->OnPointerMove(atX, atY, false);
  ASSERT_EQ(map->boxShown, 1);
  EXPECT_EQ(map->boxText, "Lever %s here");
  driver->ClearCalls();
  map->Draw();
  // Setting the picture after Draw is early enough, because Count classifies the recorded calls
  // only now.
  notePicture = map->notePicture;
  EXPECT_EQ(Count(-2), 1);
  const auto texts = DrawnTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Lever %s here") << "a note is drawn as it is written";
}

TEST_F(Automap, HoverBoxOpensAwayFromTheScreensRightAndBottomEdges) {
  FakeMapWindow window(21);
  window.px = window.py = 10;
  auto map = MakeMap(window, true);
  // The note is put straight under its key at the player's own cell, so the box belongs to the
  // cell at the view position.
  game->GetMapNotes("cave")[110 + 210 * 10000] = SMapNote{110, 210, "x"};
  const int32_t screenW = SGameContext(game.get()).LogicalWidth();
  const int32_t screenH = SGameContext(game.get()).LogicalHeight();
  const struct {
    int32_t viewX, viewY;
    bool left, above;
  } cases[] = {{100, 100, false, false}, {screenW - 150, 100, true, false}, {100, screenH - 40, false, true}};
  for (const auto& c : cases) {
    // The corner of the map moves along with the view, so the player's cell stays 4 columns and 3
    // rows in and the pointer stays over the map.
    map->x = c.viewX - 4 * 28;
    map->y = c.viewY - 3 * 28;
    map->viewX = c.viewX;
    map->viewY = c.viewY;
    map->OnPointerMove(c.viewX + 5, c.viewY + 5, false);
    ASSERT_EQ(map->boxShown, 1);
    // The box keeps 20 pixels of distance sideways, from the cell's right edge or from its left.
    // Vertically it has no gap: it starts at the cell's top or ends there.
    EXPECT_EQ(map->boxX, c.left ? c.viewX - 20 - map->boxW : c.viewX + 28 + 20) << c.viewX;
    EXPECT_EQ(map->boxY, c.above ? c.viewY - map->boxH : c.viewY) << c.viewY;
    // The width is the text plus 100 pixels, held to 600 at most.
    EXPECT_EQ(map->boxW, std::min(600, game->font->GetTextWidth("x") + 100));
  }
}

TEST_F(Automap, DraggingMovesTheLargeMapAndOnlyTheSmallMapFiresItsId) {
  FakeMapWindow window(21);
  auto large = MakeMap(window, true);
  const int32_t startX = large->viewX, startY = large->viewY;
  EXPECT_EQ(large->OnPointerDown(50, 50), 0);
  EXPECT_EQ(large->dragging, 1);
  // Each move counts from the previous pointer position: x goes 50, 60, 70 for 20 pixels in all,
  // and y goes 50, 45, 40 for -10.
  large->OnPointerMove(60, 45, true);
  large->OnPointerMove(70, 40, true);
  EXPECT_EQ(large->viewX, startX + 20);
  EXPECT_EQ(large->viewY, startY - 10);
  EXPECT_EQ(large->OnPointerUp(70, 40), 0) << "the large map never fires";
  EXPECT_EQ(large->dragging, 0);

  auto small = MakeMap(window, false);
  EXPECT_EQ(small->OnPointerDown(50, 50), 0);
  EXPECT_EQ(small->dragging, 0);
  // The small map answers on the release with its id, and only when the release is over it.
  EXPECT_EQ(small->OnPointerUp(50, 50), 77);
  EXPECT_EQ(small->OnPointerUp(5000, 50), 0);
}

TEST_F(Automap, SideObjectsOfKindEighteenDrawTheirSecondPictureBeside) {
  SMediaObject* beside = StorePicture("bres_signboard", 28, 28);
  game->mapObjects.Init(game.get());
  std::unique_ptr<SMapObject> object = game->mapObjects.CreateObject(18);
  object->kind = 18;
  // The second index is the picture expected beside the object's cell.
  object->imageIndexes = {0, beside->tableIndex};
  game->mapObjects.objects.Add(std::move(object));
  // The table is reached through a static pointer, so it is reset at the end; otherwise it would
  // still point into this test's game afterwards.
  SGame::mapObjectTable = &game->mapObjects;
  // The map area shows columns 6 .. 14 and rows 7 .. 13; the hidden cells just outside it still
  // put their side pictures on the edge cells beside them.
  struct Case {
    const char* what;
    int32_t col, row, side;
    int32_t dx, dy;  // cells from the player's where the picture lands
  };
  const Case cases[] = {
      {"east side of the player's cell", 10, 10, 1, 1, 0},
      {"west side of the cell right of the area", 15, 10, 3, 4, 0},
      {"north side of the cell below the area", 10, 14, 0, 0, 3},
      {"east side of the cell left of the area", 5, 10, 1, -4, 0},
      {"south side of the cell above the area", 10, 6, 2, 0, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMapWindow window(21);
    window.px = window.py = 10;
    // Object 0 is the one added above. The picture is expected one cell further on that side, so
    // the west side of column 15 lands in column 14, four cells east of the player.
    window.cells[window.Index(c.col, c.row)].sideObject[c.side] = 0;
    auto map = MakeMap(window, false);
    driver->ClearCalls();
    map->Draw();
    bool drawn = false;
    const void* image = nullptr;
    for (const auto& call : driver->Calls()) {
      if (call.name == "GetImageTexture") image = call.pointers[0];
      // Each quad of the picture overwrites the result, so the last one drawn decides.
      if (call.name == "DrawQuad" && image == beside->image)
        drawn = call.numbers[0] == map->viewX + 28 * c.dx && call.numbers[1] == map->viewY + 28 * c.dy;
    }
    EXPECT_TRUE(drawn);
    // Draw has to work off its list of postponed pictures and leave nothing for the next call.
    EXPECT_TRUE(map->deferred.empty());
  }
  SGame::mapObjectTable = nullptr;
}

}  // namespace
}  // namespace OrvaneTest
