// The map screen on the sample game with the exploration state as its owner: day and time, the first
// hint, world tiles, notes by right-click, closing, keys, the creatures switch and relayouts.
#include "Dialogs/SDialogGameMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Controls/SGameMapCtrl.h"
#include "Core/Preferences.h"
#include "Dialogs/SDialogMarkRecall.h"
#include "Dialogs/SDialogShipTravel.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapWindowLookup.h"
#include "States/SStateGame.h"
#include "support/FatalHook.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

// Stands in the owner's place to see the close command.
class CloseRecorder : public SWindow {
 public:
  // Records the command and returns 5, so tests can see that the dialog passes its owner's return
  // value back to the caller.
  int32_t OnCommand(int32_t command) override {
    received.push_back(command);
    return 5;
  }
  std::vector<int32_t> received;
};

// Opens the map through the exploration state and then swaps the dialog's parent for closer.
// Closing is thus recorded instead of carried out, and one test can close the same dialog several
// times.
class SDialogGameMapTest : public SampleGameTest {
 protected:
  // Exploring base_d1 with the map open over the state, the hint already seen.
  SDialogGameMap& OpenMap(bool hintSeen = true, int32_t width = 1920) {
    SStateGame& s = StartExploring(width, 1080);
    GoTo("base_d1", 2, 3, 1);
    Frame(10);
    // Both preferences are set before OpenGameMap, because the hint is decided while the map
    // opens. Tests that need touch switch it on afterwards.
    game().preferences.mapNotificationWasShown = hintSeen;
    game().preferences.touchActionIsEnabled = false;
    s.OpenGameMap();
    SDialogGameMap& dialog = s.gameMapDialog;
    EXPECT_EQ(s.activeDialog, &dialog);
    closer.Attach(&game());
    dialog.parent = &closer;
    return dialog;
  }

  SStateGame& State() { return *game().stateGame; }
  // Follows the dialog's automap pointer, so it is meant for use after OpenMap.
  SGameMapCtrl& Automap() { return *State().gameMapDialog.automap; }

  // The screen middle of a window cell on the large map, and the map cell it shows.
  void CellPoint(int32_t colOffset, int32_t rowOffset, int32_t& px, int32_t& py, int32_t& mapX,
                 int32_t& mapY) {
    // Offsets count from the player's cell in the window, so (0, 0) is where the player stands and
    // the tests need no fixed screen coordinates.
    const SMapWindowLookup& window = State().automapWindow;
    const int32_t col = window.PlayerCol() + colOffset;
    const int32_t row = window.PlayerRow() + rowOffset;
    Automap().CellPosition(col, row, px, py);
    // CellPosition gives the cell's corner; half a cell more puts the point in the middle, away
    // from the borders to the neighbours.
    px += SGameMapCtrl::kCellSize / 2;
    py += SGameMapCtrl::kCellSize / 2;
    // The same window cell is turned into a map position, from which the tests build the key of
    // the note they expect.
    window.GetMapPosition(col, row, mapX, mapY);
  }

  MapNoteTable& Notes() { return game().GetMapNotes("base_d1"); }

  CloseRecorder closer;
};

TEST_F(SDialogGameMapTest, DayAndTimeFollowTheClockAtOpening) {
  SDialogGameMap& dialog = OpenMap();
  const struct {
    uint32_t minutes;
    const char* day;
    const char* time;
  } cases[] = {{0, "Jour 1", "12:00 am"}, {1439, "Jour 1", "11:59 pm"}, {1440, "Jour 2", "12:00 am"}};
  // 1439 minutes are 23 hours and 59 minutes, the last of day 1, and 1440 starts day 2 at
  // midnight. The dialog is opened again for each case because the labels are set at opening.
  for (const auto& c : cases) {
    State().gameMinutes = c.minutes;
    dialog.Open();
    EXPECT_EQ(dialog.dayLabel.text, c.day) << c.minutes;
    EXPECT_EQ(dialog.timeLabel.text, c.time) << c.minutes;
  }
  EXPECT_EQ(dialog.titleLabel.text, "Under the Village");
  EXPECT_TRUE(SDialogGameMap::IsShown(*dialog.automap));
  EXPECT_FALSE(SDialogGameMap::IsShown(dialog.worldPicture));
}

TEST_F(SDialogGameMapTest, TheFirstHintIsSavedBeforeItsOkAndShownOnce) {
  SDialogGameMap& dialog = OpenMap(false);
  ASSERT_EQ(dialog.modalChild, &dialog.hintBox);
  EXPECT_TRUE(game().preferences.mapNotificationWasShown) << "written while the box is still up";
  // A second object loads the preferences from the file, which shows that the flag was saved and
  // not just set in memory.
  Preferences reread;
  reread.Load();
  EXPECT_TRUE(reread.mapNotificationWasShown) << "and saved to the file";
  // While the box shows, the map's own keys go to it: the use key is its OK.
  State().OnKeyDown(kKeyUse);
  // The use key closes the map when no box is up, so the empty record below shows that the hint
  // box took the key.
  EXPECT_EQ(dialog.modalChild, nullptr);
  EXPECT_TRUE(closer.received.empty());
  dialog.Open();
  EXPECT_EQ(dialog.modalChild, nullptr) << "shown once";
}

TEST_F(SDialogGameMapTest, WorldTilesArePickedByTheHalvedDistance) {
  SDialogGameMap& dialog = OpenMap();
  dialog.OnCommand(SDialogGameMap::kCommandWorld);
  ASSERT_TRUE(SDialogGameMap::IsShown(dialog.worldPicture));
  EXPECT_EQ(dialog.areaLabel.text, SDialogGameMap::kAreaPrompt);
  EXPECT_EQ(dialog.titleLabel.text, game().currentWorld->title);
  const SMapPictureCtrl& picture = dialog.worldPicture;
  // The picture is drawn at its own size, so it must span the tiles as the markers and picking do.
  EXPECT_EQ(picture.mapWidth, SMapPictureCtrl::kPixelsPerTile * game().currentWorld->surfaceWidth);
  EXPECT_EQ(picture.mapHeight, SMapPictureCtrl::kPixelsPerTile * game().currentWorld->surfaceHeight);
  // The offsets are added because the picture need not start at its control's corner; left and top
  // are the first pixel of tile (0, 0).
  const int32_t left = picture.x + picture.offsetX;
  const int32_t top = picture.y + picture.offsetY;
  // Tile (c, r) is the map of tile name (c + 1, r + 1): the village square is base_s0804.
  const struct {
    int32_t dx, dy;
    int32_t column, row;
    const char* title;
  } cases[] = {
      {2 * 21 * 7, 2 * 21 * 3, 7, 3, "The Village Square"},
      {2 * 21 * 7 + 41, 2 * 21 * 3 + 41, 7, 3, "The Village Square"},
      {2 * 21 * 8 + 1, 2 * 21 * 4, 8, 4, "Southeast Woods"},
      {2 * 21 * 6, 2 * 21 * 2, 6, 2, "Northwest Woods"},
      {2 * 21 * 6 - 1, 2 * 21 * 2, 5, 2, ""},  // a tile without a map
      {0, 0, -1, -1, ""},                      // the same
      {2 * 21 * 9, 2 * 21 * 3, -1, -1, ""},    // right of the world's tiles
  };
  // A tile spans 2 * 21 = 42 pixels. A press 294 + 41 = 335 pixels in is halved to 167, and 167 /
  // 21 gives column 7, so the last pixel of a tile still belongs to it. At 251 the half is 125 and
  // the column 5.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    dialog.OnPointerDown(left + c.dx, top + c.dy);
    dialog.OnPointerUp(left + c.dx, top + c.dy);
    const bool found = c.title[0] != '\0';
    EXPECT_EQ(dialog.areaLabel.text, c.title);
    // A tile without a map leaves no target, so column and row are both expected to be -1 whatever
    // the table gives for them.
    EXPECT_EQ(picture.targetColumn, found ? c.column : -1);
    EXPECT_EQ(picture.targetRow, found ? c.row : -1);
  }
  // One pixel left of or above the picture still halves to column or row 0; two pixels give none.
  SDungeonWorld& world = *game().currentWorld;
  const std::string prefix = world.surfacePrefix;
  // Sets the pointer fields and sends the map command directly, because these points lie outside
  // the picture and a real click there would not count as a press on it.
  auto press = [&](int32_t px, int32_t py) {
    dialog.worldPicture.pointerX = px;
    dialog.worldPicture.pointerY = py;
    dialog.OnCommand(SDialogGameMap::kCommandMap);
  };
  ASSERT_EQ(world.FindMapAt(1, 1), nullptr);
  // Integer division rounds towards zero, so -1 / 2 is 0 and -2 / 2 is -1. This press hits tile
  // (0, 0) but finds no map there, which looks the same as a miss until the rename below.
  press(left - 1, top - 1);
  EXPECT_EQ(picture.targetColumn, -1) << "tile (0, 0) has no map in the sample";
  SDungeonMap* woods = world.FindMap((prefix + "0703").c_str());
  ASSERT_NE(woods, nullptr);
  // Names are how the world finds the map of a tile, so the new name moves the woods to tile (0,
  // 0). The old name is put back after the presses.
  woods->name = prefix + "0101";
  press(left - 1, top - 1);
  EXPECT_EQ(picture.targetColumn, 0);
  EXPECT_EQ(picture.targetRow, 0);
  EXPECT_EQ(dialog.areaLabel.text, "Northwest Woods");
  // Two pixels outside halve to -1, which is no column; the next press shows the same for the row.
  press(left - 2, top);
  EXPECT_EQ(picture.targetColumn, -1);
  press(left, top - 2);
  EXPECT_EQ(picture.targetColumn, -1);
  woods->name = prefix + "0703";

  // Back to the region: the title of the map, no area, the hint.
  dialog.OnCommand(SDialogGameMap::kCommandRegion);
  EXPECT_EQ(dialog.titleLabel.text, "Under the Village");
  EXPECT_EQ(dialog.areaLabel.text, "");
  EXPECT_TRUE(SDialogGameMap::IsShown(dialog.hintLabel));
  EXPECT_TRUE(closer.received.empty()) << "presses on the picture never close";
}

TEST_F(SDialogGameMapTest, NotesLiveByTheEditorsAnswers) {
  SDialogGameMap& dialog = OpenMap();
  int32_t px = 0, py = 0, mx = 0, my = 0;
  CellPoint(1, 0, px, py, mx, my);
  // Notes are keyed by x + 10000 * y. Cell (12, 34), for example, has the key 340012.
  const int32_t key = mx + my * 10000;
  // An empty text confirmed with OK removes a new note but keeps an existing one as an empty note.
  // Cancel drops a new note and restores the old text of an existing one.
  const struct {
    bool existing;
    const char* typed;
    int32_t answer;
    bool remains;
    const char* text;
  } cases[] = {
      {false, "", MapNoteEdit::kCommandOk, false, ""},
      {false, "Rat hole", MapNoteEdit::kCommandCancel, false, ""},
      {false, "Rat hole", MapNoteEdit::kCommandOk, true, "Rat hole"},
      {true, "", MapNoteEdit::kCommandOk, true, ""},
      {true, "Gone", MapNoteEdit::kCommandCancel, true, "old"},
      {true, "old", MapNoteEdit::kCommandDelete, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.existing ? "existing " : "new ") + c.typed + " " + std::to_string(c.answer));
    Notes().clear();
    if (c.existing) Notes()[key] = SMapNote{mx, my, "old"};
    // With touch off the press opens nothing; the release below does.
    dialog.OnRightDown(px, py);
    EXPECT_EQ(dialog.mode, SDialogGameMap::kBrowsing) << "the press only clears the hover";
    dialog.OnRightUp(px, py);
    ASSERT_EQ(dialog.modalChild, &dialog.noteEditor);
    EXPECT_EQ(dialog.mode, SDialogGameMap::kEditing);
    EXPECT_EQ(dialog.noteEditor.newNote, !c.existing);
    EXPECT_EQ(dialog.noteEditor.textField.text, c.existing ? "old" : "");
    // A new note is put into the table before the editor opens, so Cancel has to take it out
    // again.
    EXPECT_EQ(Notes().count(key), 1u) << "the note exists while it is edited";
    dialog.noteEditor.textField.text.clear();
    // Characters go to the map dialog, which passes them to its open editor.
    for (const char* ch = c.typed; *ch != '\0'; ++ch) dialog.OnChar(uint32_t(*ch));
    // Cancel is sent as a key through the state, to show that it reaches the editor and not the
    // map; the other answers go to the editor directly.
    if (c.answer == MapNoteEdit::kCommandCancel)
      State().OnKeyDown(kKeyCancel);
    else
      dialog.noteEditor.OnCommand(c.answer);
    EXPECT_EQ(dialog.mode, SDialogGameMap::kBrowsing);
    EXPECT_EQ(dialog.modalChild, nullptr);
    // The pointer has to be cleared with each answer, since the note it refers to may have just
    // been removed.
    EXPECT_EQ(dialog.editedNote, nullptr);
    ASSERT_EQ(Notes().count(key), c.remains ? 1u : 0u);
    // The text is read only for a note that remains, because operator[] would add a missing key to
    // the table.
    if (c.remains) {
      EXPECT_EQ(Notes()[key].text, c.text);
    }
    EXPECT_TRUE(closer.received.empty()) << "Esc in the editor cancels the note, not the map";
  }
}

TEST_F(SDialogGameMapTest, RightClicksWorkOnThePressOrTheReleaseByTheTouchPreference) {
  SDialogGameMap& dialog = OpenMap();
  int32_t px = 0, py = 0, mx = 0, my = 0;
  CellPoint(0, 1, px, py, mx, my);
  // The preference picks the half of the click that opens the editor: the release without touch,
  // the press with it. The unused half must do nothing, or one click would act twice.
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch);
    game().preferences.touchActionIsEnabled = touch;
    Notes().clear();
    if (touch)
      dialog.OnRightDown(px, py);
    else
      dialog.OnRightUp(px, py);
    EXPECT_EQ(dialog.modalChild, &dialog.noteEditor);
    dialog.noteEditor.OnCommand(MapNoteEdit::kCommandCancel);
    // The other half of the click does nothing.
    if (touch)
      dialog.OnRightUp(px, py);
    else
      dialog.OnRightDown(px, py);
    EXPECT_EQ(dialog.modalChild, nullptr);
    EXPECT_TRUE(Notes().empty());
  }
  game().preferences.touchActionIsEnabled = false;
  // Outside any cell, in the world view, or on a map without an automap: nothing.
  dialog.OnRightUp(dialog.closeButton.x + 1, dialog.closeButton.y + 1);
  EXPECT_EQ(dialog.modalChild, nullptr);
  dialog.OnCommand(SDialogGameMap::kCommandWorld);
  dialog.OnRightUp(px, py);
  EXPECT_EQ(dialog.modalChild, nullptr);
  dialog.OnCommand(SDialogGameMap::kCommandRegion);
  // This bit marks a map without an automap. It is set and later cleared on its own, so the other
  // flags keep their values.
  State().map->flags = static_cast<uint16_t>(State().map->flags | 1);
  dialog.OnRightUp(px, py);
  EXPECT_EQ(dialog.modalChild, nullptr);
  State().map->flags = static_cast<uint16_t>(State().map->flags & ~1);
  EXPECT_TRUE(Notes().empty());
}

TEST_F(SDialogGameMapTest, AClickOutsideTheMapClosesOnThePressOrTheRelease) {
  SDialogGameMap& dialog = OpenMap();
  const int32_t outX = dialog.dayLabel.x + 2;  // labels do not count as the map
  const int32_t outY = dialog.dayLabel.y + 2;
  const int32_t inX = dialog.automap->x + 40;
  const int32_t inY = dialog.automap->y + 40;
  // Without touch: the release closes, the press does not.
  EXPECT_EQ(dialog.OnPointerDown(outX, outY), 0);
  EXPECT_TRUE(closer.received.empty());
  // The release returns 5, the closer's return value, while the press returned 0.
  EXPECT_EQ(dialog.OnPointerUp(outX, outY), 5);
  EXPECT_EQ(closer.received, std::vector<int32_t>{48});
  // A drag of the map that ends outside closes as well.
  closer.received.clear();
  dialog.OnPointerDown(inX, inY);
  // The move has the button held, so it drags the map by 30 pixels. The release outside must both
  // end the drag and close the map.
  dialog.OnPointerMove(inX - 30, inY, true);
  EXPECT_TRUE(closer.received.empty());
  dialog.OnPointerUp(outX, outY);
  EXPECT_EQ(closer.received, std::vector<int32_t>{48});
  EXPECT_EQ(dialog.automap->dragging, 0);
  // With touch: the press closes, the release does not.
  closer.received.clear();
  game().preferences.touchActionIsEnabled = true;
  dialog.OnPointerUp(outX, outY);
  EXPECT_TRUE(closer.received.empty());
  dialog.OnPointerDown(outX, outY);
  EXPECT_EQ(closer.received, std::vector<int32_t>{48});
  // Never while the editor is open: the click is the editor's.
  closer.received.clear();
  int32_t px = 0, py = 0, mx = 0, my = 0;
  CellPoint(1, 1, px, py, mx, my);
  // Touch is still on from the step before, so here the press opens the editor.
  dialog.OnRightDown(px, py);
  ASSERT_EQ(dialog.modalChild, &dialog.noteEditor);
  dialog.OnPointerDown(outX, outY);
  dialog.OnPointerUp(outX, outY);
  // Without the editor the same press would close the map, as it did a few lines above.
  EXPECT_TRUE(closer.received.empty());
}

TEST_F(SDialogGameMapTest, KeysCloseTheMapOnlyWithoutAModalChild) {
  SDialogGameMap& dialog = OpenMap();
  // The map stays open after each key because closer just records the command, so one opening
  // serves all three.
  for (int32_t key : {kKeyMap, kKeyCancel, kKeyUse}) {
    closer.received.clear();
    EXPECT_EQ(dialog.OnKeyDown(key), 5) << key;
    EXPECT_EQ(closer.received, std::vector<int32_t>{48}) << key;
  }
  closer.received.clear();
  // A key the map does not use returns 0 and sends nothing to the owner.
  EXPECT_EQ(dialog.OnKeyDown(kKeyForward), 0);
  int32_t px = 0, py = 0, mx = 0, my = 0;
  CellPoint(-1, 0, px, py, mx, my);
  dialog.OnRightUp(px, py);
  ASSERT_EQ(dialog.modalChild, &dialog.noteEditor);
  dialog.OnKeyDown(kKeyMap);
  EXPECT_EQ(dialog.modalChild, &dialog.noteEditor) << "the map key does nothing in the editor";
  EXPECT_TRUE(closer.received.empty());
}

TEST_F(SDialogGameMapTest, TheCreaturesSwitchIsSavedAtOnce) {
  SDialogGameMap& dialog = OpenMap();
  game().preferences.showMonstersOnMap = true;
  // Opening again is what copies the preference into the box.
  dialog.Open();
  EXPECT_EQ(dialog.creaturesBox.checked, 1);
  const int32_t bx = dialog.creaturesBox.x + 2, by = dialog.creaturesBox.y + 2;
  dialog.OnPointerDown(bx, by);
  // The switch needs both halves of the click, press and release, within the box.
  dialog.OnPointerUp(bx, by);
  EXPECT_EQ(dialog.creaturesBox.checked, 0);
  EXPECT_FALSE(game().preferences.showMonstersOnMap);
  // Loaded while the map is still open, so saving cannot have waited for it to close.
  Preferences reread;
  reread.Load();
  EXPECT_FALSE(reread.showMonstersOnMap);
  dialog.Open();
  EXPECT_EQ(dialog.creaturesBox.checked, 0);
}

TEST_F(SDialogGameMapTest, ARelayoutKeepsTheWorldViewAndTheEditor) {
  SDialogGameMap& dialog = OpenMap();
  dialog.OnCommand(SDialogGameMap::kCommandWorld);
  const SMapPictureCtrl& picture = dialog.worldPicture;
  // Five pixels into tile (7, 3), the tile of the village square. The pointer fields are set by
  // hand and the map command stands for the press.
  dialog.worldPicture.pointerX = picture.x + picture.offsetX + 2 * 21 * 7 + 5;
  dialog.worldPicture.pointerY = picture.y + picture.offsetY + 2 * 21 * 3 + 5;
  dialog.OnCommand(SDialogGameMap::kCommandMap);
  ASSERT_EQ(dialog.areaLabel.text, "The Village Square");
  game().screenLayoutCode = 20;
  game().logicalWidth = 1728;
  // A relayout places the controls again, so the view, the titles and the picked tile have to be
  // carried over; without that the map would fall back to the region view.
  dialog.Relayout();
  EXPECT_EQ(dialog.x, 0);
  EXPECT_EQ(dialog.worldPicture.width, 1350);
  EXPECT_TRUE(SDialogGameMap::IsShown(dialog.worldPicture));
  EXPECT_TRUE(SDialogGameMap::IsShown(dialog.regionButton));
  EXPECT_FALSE(SDialogGameMap::IsShown(*dialog.automap));
  EXPECT_FALSE(SDialogGameMap::IsShown(dialog.worldButton));
  EXPECT_EQ(dialog.titleLabel.text, game().currentWorld->title);
  EXPECT_EQ(dialog.areaLabel.text, "The Village Square");
  EXPECT_EQ(dialog.worldPicture.targetColumn, 7);
  EXPECT_EQ(dialog.worldPicture.targetRow, 3);

  dialog.OnCommand(SDialogGameMap::kCommandRegion);
  int32_t px = 0, py = 0, mx = 0, my = 0;
  CellPoint(1, 0, px, py, mx, my);
  dialog.OnRightUp(px, py);
  for (char ch : std::string("Lever")) dialog.OnChar(uint32_t(ch));
  game().screenLayoutCode = 19;
  game().logicalWidth = 1920;
  dialog.Relayout();
  EXPECT_EQ(dialog.mode, SDialogGameMap::kEditing);
  ASSERT_EQ(dialog.modalChild, &dialog.noteEditor);
  // The text was typed but not confirmed, so it existed in the editor's field and not yet in the
  // note when the layout changed.
  EXPECT_EQ(dialog.noteEditor.textField.text, "Lever");
  EXPECT_EQ(dialog.noteEditor.width, 1650);
  // Character 13 confirms the editor. The note then receives the text, which shows that the editor
  // still knew its note after the relayout.
  dialog.OnChar(13);
  EXPECT_EQ(Notes()[mx + my * 10000].text, "Lever");
}

TEST_F(SDialogGameMapTest, LayoutsOfTheMapScreenTheNoteEditorMarkListAndVoyage) {
  SDialogGameMap& map = OpenMap();
  SStateGame& s = State();
  SGame& g = game();
  SDialogMarkRecall& marks = s.markRecallDialog;
  // The mark list and the voyage are laid out without being opened, so they are attached to the
  // game here first.
  marks.Attach(&g);
  SDialogShipTravel& voyage = s.shipTravelDialog;
  voyage.Attach(&g);
  MapNoteEdit& editor = map.noteEditor;
  // One row for each window: how to lay it out, and the source and line where an unknown layout
  // code must stop. The map and the editor are laid out through Open, the other two through
  // Layout.
  struct Layout {
    const char* name;
    SWindow* window;
    std::function<void()> lay;
    const char* source;
    int line;
  };
  const Layout layouts[] = {
      {"map", &map, [&] { map.Open(); }, "Dialogs/SDialogGameMap", 92},
      {"editor", &editor, [&] { editor.Open(false); }, "Dialogs/MapNoteEdit", 66},
      {"marks", &marks, [&] { marks.Layout(); }, "Dialogs/SDialogMarkRecall", 61},
      {"voyage", &voyage, [&] { voyage.Layout(); }, "Dialogs/SDialogShipTravel", 58},
  };
  // Codes 19 and 20 exactly.
  map.Open();
  EXPECT_EQ(map.x, 0);
  EXPECT_EQ(map.width, 1920);
  EXPECT_EQ(map.worldPicture.x, 110);
  // The view starts 24 steps of 28 pixels from the edge at 110, which is 782. With code 20 the map
  // is narrower and the distance is 23 steps, giving 754.
  EXPECT_EQ(map.automap->viewX, 110 + 24 * 28);
  EXPECT_EQ(map.automap->viewY, 110 + 14 * 28);
  EXPECT_EQ(map.closeButton.x, 1530);
  EXPECT_EQ(map.closeButton.y, 898);
  EXPECT_EQ(map.worldButton.y, 816);
  // The right edge is compared, not the left one, so the check does not depend on the width of the
  // box.
  EXPECT_EQ(map.creaturesBox.x + map.creaturesBox.width, 1478);
  EXPECT_EQ(map.dayLabel.y, 110);
  g.screenLayoutCode = 20;
  g.logicalWidth = 1728;
  map.Open();
  EXPECT_EQ(map.width, 1728);
  EXPECT_EQ(map.automap->width, 1350);
  EXPECT_EQ(map.automap->viewX, 110 + 23 * 28);
  EXPECT_EQ(map.closeButton.x, 1480);
  EXPECT_EQ(map.creaturesBox.x + map.creaturesBox.width, 1428);
  editor.Open(true);
  EXPECT_EQ(editor.width, 1650);
  // The editor is centred: (1728 - 1650) / 2 = 39.
  EXPECT_EQ(editor.x, (1728 - 1650) / 2);
  EXPECT_EQ(editor.textField.maxLength, 200);

  struct Screen {
    int32_t width, height;
  };
  const Screen landscape{1440, 1080}, portrait{1080, 1440}, narrow{810, 1440}, low{1440, 810};
  // Indexed by code - 21, so the entries must stay in the order of the layout codes.
  const Screen screens[] = {portrait, landscape, landscape, portrait, landscape,
                            portrait, narrow,    low,       narrow,   low};
  for (int32_t code = 21; code <= 30; ++code) {
    g.screenLayoutCode = code;
    g.logicalWidth = screens[code - 21].width;
    g.logicalHeight = screens[code - 21].height;
    s.Relayout();  // the view the mark list centres in follows the screen
    for (const Layout& l : layouts) {
      SCOPED_TRACE(std::string(l.name) + " " + std::to_string(code));
      l.lay();
      EXPECT_GE(l.window->x, 0);
      EXPECT_GE(l.window->y, 0);
      EXPECT_LE(l.window->x + l.window->width, g.logicalWidth);
      EXPECT_LE(l.window->y + l.window->height, g.logicalHeight);
      for (const SCtrl* child : l.window->children) {
        if (child == &map.backgroundPictureCtrl) continue;  // a backdrop at its own size may run off
        EXPECT_GE(child->x, 0);
        EXPECT_GE(child->y, 0);
        EXPECT_LE(child->x + child->width, g.logicalWidth) << child->x << " " << child->width;
        EXPECT_LE(child->y + child->height, g.logicalHeight) << child->y << " " << child->height;
      }
    }
  }
  // The codes next to the supported range of 19 to 30. Each window has a check of its own, so each
  // is tried with both codes.
  for (int32_t code : {18, 31}) {
    g.screenLayoutCode = code;
    for (const Layout& l : layouts) {
      SCOPED_TRACE(std::string(l.name) + " " + std::to_string(code));
      EXPECT_FATAL_AT(l.lay(), l.source, l.line);
    }
  }
  // Puts back the layout the test began with.
  g.screenLayoutCode = 19;
  g.logicalWidth = 1920;
  g.logicalHeight = 1080;
}

// The screens as the player sees them: the region map with a note and its text, the world map with a
// picked tile, the editor on a new and on an existing note, the mark list and the voyage.
TEST_F(SDialogGameMapTest, ScreensOfTheMapTheMarksAndTheVoyage) {
  // The screen width goes into the names of the golden frames, so each of the two layouts has its
  // own set.
  for (int32_t width : {1920, 1728}) {
    SCOPED_TRACE(width);
    SDialogGameMap& dialog = OpenMap(true, width);
    SStateGame& s = State();
    game().currentState = &s;
    const std::string size = std::to_string(width) + "x1080";
    int32_t px = 0, py = 0, mx = 0, my = 0;
    CellPoint(2, 0, px, py, mx, my);
    // Written straight into the table, so the region screen has a note before the editor is used.
    Notes()[mx + my * 10000] = SMapNote{mx, my, "The door to the cellars"};
    dialog.OnPointerMove(px, py, false);
    // A move without a button over the note's cell shows its text. Stopping here if it does not
    // keeps a missing box from turning up as a mere difference in pixels.
    ASSERT_EQ(dialog.automap->boxShown, 1);
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "gamemap_region_" + size));

    dialog.OnCommand(SDialogGameMap::kCommandWorld);
    dialog.worldPicture.pointerX = dialog.worldPicture.x + dialog.worldPicture.offsetX + 2 * 21 * 7 + 9;
    dialog.worldPicture.pointerY = dialog.worldPicture.y + dialog.worldPicture.offsetY + 2 * 21 * 3 + 9;
    dialog.OnCommand(SDialogGameMap::kCommandMap);
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "gamemap_world_" + size));
    dialog.OnCommand(SDialogGameMap::kCommandRegion);

    int32_t qx = 0, qy = 0, nx = 0, ny = 0;
    CellPoint(1, 0, qx, qy, nx, ny);
    // A cell next to the first note, which has none yet, so the editor opens on a new note.
    dialog.OnRightUp(qx, qy);
    for (char ch : std::string("Rats nest behind the planter")) dialog.OnChar(uint32_t(ch));
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "gamemap_note_new_" + size));
    // Confirms the new note. The editor must be closed before the next right click, which would
    // otherwise go to it and not to the map.
    dialog.OnChar(13);
    // The cell of the first note, so this time the editor opens on existing text.
    dialog.OnRightUp(px, py);
    ASSERT_EQ(dialog.modalChild, &dialog.noteEditor);
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "gamemap_note_edit_" + size));
    dialog.noteEditor.OnCommand(MapNoteEdit::kCommandCancel);

    SDialogMarkRecall& marks = s.markRecallDialog;
    marks.Attach(&game());
    marks.parent = &s;
    // The fields are set and the list is filled by hand here instead of through an opening call.
    marks.mode = 1;
    game().player.UpdateMarkSlots();
    // Marks the place where the player stands in slot 0, after the slots were updated, so the list
    // has a row to show.
    game().player.SetMark(0, *s.world, *s.map, s.GetMapX(), s.GetMapY(), 1);
    marks.Layout();
    marks.FillList(false);
    // Runs after the rows are filled, since the page buttons depend on how many there are.
    marks.UpdatePageButtons();
    // The state draws its active dialog, so replacing it puts the mark list on the screen in place
    // of the map; the voyage takes over in the same way below.
    s.activeDialog = &marks;
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "marks_" + size));

    SDialogShipTravel& voyage = s.shipTravelDialog;
    voyage.Attach(&game());
    voyage.parent = &s;
    voyage.Open("Three days at sea bring you to the harbour of the isle.", "base_d1_door");
    s.activeDialog = &voyage;
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "voyage_" + size));
  }
}

}  // namespace
}  // namespace OrvaneTest
