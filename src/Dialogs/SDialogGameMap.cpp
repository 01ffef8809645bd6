/*
 * Runs the full-screen map dialog, which swaps between the region's automap and the world picture
 * in one shared rectangle. Open resets the state, lets Layout place the controls for the current
 * screen code, then picks the view, so ShowRegionView and ShowTitle follow Layout. Commands arrive
 * in OnCommand, where mode decides whether they belong to the note editor or to the map. While
 * modalChild is set, keys and pointer events go to that child first. An edited note is held as a
 * pointer into the note table from EditNoteAt until the editor's answer.
 */
#include "Dialogs/SDialogGameMap.h"

#include <algorithm>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Controls/GameKey.h"
#include "Controls/SGameMapCtrl.h"
#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SSoundManager.h"

namespace {

constexpr uint32_t kGameMapTextTop = 0xFF151C34u;
constexpr uint32_t kGameMapTextBottom = 0xFF95C8E5u;
constexpr uint32_t kGameMapMinutesPerDay = 1440;

// The labels are members that outlive one opening, so the text is emptied here: without it a
// relaid label would keep its old words until new ones were set. Relayout therefore saves the area
// text before it calls Open.
void PlaceMapLabel(SLabelCtrl& label, SWindow& window, int32_t x, int32_t y, int32_t w, int32_t h,
                   int32_t align) {
  label.AddToWindowAt(&window, x, y, w, h, 0);
  label.align = align;
  label.topColour = kGameMapTextTop;
  label.bottomColour = kGameMapTextBottom;
  label.SetText("");
}

// Where one screen shape puts the dialog's parts. The map rectangle is the automap's and the world
// picture's; the rest is placed by the arrangement.
struct GameMapShape {
  const char* background;
  bool stretched;  // the background over the whole screen, else at its own size at (0, 0)
  int32_t mapX, mapY, mapW, mapH;
  int32_t button;  // the buttons' side
  bool column;     // day, time and buttons in a column right of the map, else under it
  int32_t columnX;
};

// Rectangles are relative to the window's corner, which Layout moves off (0, 0) for code 19 alone.
// A columnX of 0 is not a position: code 19 computes its column from the window's corner, and the
// shapes with a row under the map don't read it.
GameMapShape MapShapeOf(int32_t code) {
  switch (code) {
    case 19:
      return {"controls/inventory/background-quests16x9"_picture, false, 110, 110, 1400, 850, 52, true, 0};
    case 20:
      return {"controls/inventory/background-quests16x9"_picture, true, 110, 110, 1350, 850, 52, true, 1480};
    case 21:
    case 24:
    case 26:
      return {"controls/inventory/background-quests3x4"_picture, false, 110, 110, 900, 1000, 76, false, 0};
    case 22:
    case 23:
    case 25:
      return {"controls/inventory/background-quests4x3"_picture, false, 110, 110, 1050, 815, 76, true, 1180};
    case 27:
      return {"controls/inventory/background-questsI9x16"_picture, true, 50, 90, 650, 940, 76, false, 0};
    case 28:
      return {"controls/inventory/background-questsI16x9"_picture, true, 70, 70, 930, 595, 76, true, 1020};
    case 29:
      return {"controls/inventory/background-questsI9x16"_picture, true, 50, 90, 650, 730, 76, false, 0};
    default:  // 30; the code was checked before
      return {"controls/inventory/background-questsI16x9"_picture, true, 70, 70, 720, 595, 76, true, 810};
  }
}

}  // namespace

SDialogGameMap::SDialogGameMap() = default;

SDialogGameMap::~SDialogGameMap() = default;

SExplorationHost* SDialogGameMap::Host() const {
  return Context().Exploration();
}

// Serves both a first opening and Relayout, so it returns the dialog to a known state: browsing
// mode, no edited note, no modal child, no children. Layout has to run before ShowRegionView, as
// it creates the automap and adds the controls whose visibility is then set.
void SDialogGameMap::Open() {
  hintBox.Attach(game);
  noteEditor.Attach(game);
  mode = kBrowsing;
  editedNote = nullptr;
  editedNoteMap = nullptr;
  modalChild = nullptr;
  hoveredControl = nullptr;
  isOpen = 1;
  ClearChildren();
  drawBackground = 0;
  Layout(ScreenLayoutCode({"Dialogs/SDialogGameMap", 92}));
  ShowRegionView(true);
  ShowTitle(false);

  const SExplorationHost* host = Host();
  const uint32_t minutes = host != nullptr ? host->gameMinutes : 0;
  std::string text;
  // Days count from 1: minutes 0 to 1439 give day 1, and minute 1440 gives 1440 / 1440 + 1 = 2.
  String::Format(text, "Jour %u", minutes / kGameMapMinutesPerDay + 1);
  dayLabel.SetTextString(text);
  text.clear();
  if (host != nullptr) host->FormatTime(text);
  timeLabel.SetTextString(text);

  SGameContext context = Context();
  if (!context.GetPreferences().mapNotificationWasShown) {
    ShowFirstTimeHint();
    // Saved before the player reads the box: a crash or quit meanwhile must not show it again.
    context.EditPreferences().mapNotificationWasShown = true;
    SavePreferences();
  }
}

void SDialogGameMap::Layout(int32_t code) {
  const GameMapShape s = MapShapeOf(code);
  const SGameContext context = Context();
  const int32_t screenW = context.LogicalWidth();
  const int32_t screenH = context.LogicalHeight();
  // The dialog is laid out repeatedly, so the background of an earlier layout is dropped first.
  // Code 19 then draws its picture as the window's own background, centred; the other codes use
  // the picture control.
  backgroundImage = nullptr;
  backgroundPicture = nullptr;
  if (code == 19) {
    const Daxo::Image* back = Picture(s.background);
    width = back->width;
    height = back->height;
    x = (screenW - width) / 2;
    y = (screenH - height) / 2;
    centreOnScreen = 1;
    backgroundImage = back;
    drawBackground = 1;
  } else {
    x = 0;
    y = 0;
    width = screenW;
    height = screenH;
    centreOnScreen = 0;
    drawBackground = 0;
    if (s.stretched)
      backgroundPictureCtrl.CreateFromName(this, s.background, 0, 0, screenW, screenH);
    else
      backgroundPictureCtrl.CreateSized(this, s.background, 0, 0);
  }
  const int32_t a = x + s.mapX;
  const int32_t b = y + s.mapY;
  const int32_t mw = s.mapW;
  const int32_t mh = s.mapH;
  const int32_t t = font->GetTextHeight();
  const int32_t l = font->GetLineHeight();
  const int32_t button = s.button;
  const bool small = code == 19 || code == 20;

  worldPicture.AddToWindowAt(this, a, b, mw, mh, kCommandMap);
  worldPicture.LoadWorldMap();
  worldPicture.targetColumn = worldPicture.targetRow = -1;
  PlaceMapLabel(titleLabel, *this, a, b - l - 5, mw, t, SLabelCtrl::kAlignCentre);
  const int32_t belowMap = small ? y + 965 : b + mh + 5;
  PlaceMapLabel(areaLabel, *this, a, belowMap, mw, t, SLabelCtrl::kAlignCentre);

  // The day, the time and the two buttons: a column right of the map, or a row under it.
  int32_t dayX = 0, dayY = b, dayW = 300, closeX = 0, closeY = 0, worldX = 0, worldY = 0;
  // Worked for code 22: the column starts at 1180, Close is at 110 + 815 - 76 - 10 = 839 and the
  // view button at 839 - 76 - 6 = 757, just above it. For code 27 the row has Close at x 50, the
  // view button at 50 + 76 + 30 = 156 and the day at 50 + 650 - 300 = 400.
  if (s.column) {
    dayX = code == 19 ? x + 1530 : s.columnX;
    dayW = std::min(300, screenW - dayX);
    closeX = worldX = dayX;
    closeY = small ? y + 898 : b + mh - button - 10;
    worldY = small ? y + 816 : closeY - button - 6;
  } else {
    closeX = code == 21 || code == 24 || code == 26 ? 110 : a;
    closeY = code == 21 || code == 24 || code == 26 ? 1300 : belowMap + t + 30;
    worldX = closeX + button + 30;
    worldY = closeY;
    dayX = a + mw - 300;
    dayY = closeY;
  }
  PlaceMapLabel(dayLabel, *this, dayX, dayY, dayW, t, SLabelCtrl::kAlignLeft);
  PlaceMapLabel(timeLabel, *this, dayX, dayY + t + 10, dayW, t, SLabelCtrl::kAlignLeft);

  closeButton.AddToWindowAt(this, closeX, closeY, button, button, 0);
  closeButton.SetupIconPair(Picture("controls/map/cancel"_picture), Picture("controls/map/cancelp"_picture),
                            kCommandClose, 10);
  closeButton.hotkeys = {10, 7};
  closeButton.tooltipText = "Close the map";
  worldButton.AddToWindowAt(this, worldX, worldY, button, button, 0);
  worldButton.SetupIconPair(Picture("controls/map/world"_picture), Picture("controls/map/worldp"_picture),
                            kCommandWorld, 0);
  worldButton.tooltipText = "The world map";
  regionButton.AddToWindowAt(this, worldX, worldY, button, button, 0);
  regionButton.SetupIconPair(Picture("controls/map/local"_picture), Picture("controls/map/localp"_picture),
                             kCommandRegion, 0);
  regionButton.tooltipText = "The map of this region";

  // Lies in the same strip as the area label. Their texts don't collide because the hint is shown
  // in the region view, where the area text is empty, and hidden in the world view.
  PlaceMapLabel(hintLabel, *this, a, belowMap, mw, t, SLabelCtrl::kAlignLeft);
  hintLabel.SetText(kHintText);

  // The box's right edge meets the map's.
  const Daxo::Image* box = Context().Pictures().checkBoxPictures[0];
  // A missing box picture counts as width 0, leaving the gap and the caption. The width is
  // measured so that the box can be placed by its right edge; for code 20 that edge is 110 + 1350
  // - 32 = 1428.
  const int32_t boxWidth =
      (box != nullptr ? box->width : 0) + SCheckBoxCtrl::kCaptionGap + font->GetTextWidth(kCreaturesCaption);
  const int32_t boxRight = small ? a + mw - 32 : a + mw;
  creaturesBox.AddToWindowAt(this, boxRight - boxWidth, belowMap, boxWidth, t, 0);
  creaturesBox.secondStyle = 1;
  creaturesBox.SetCaption(kCreaturesCaption, kCommandCreatures, kGameMapTextTop);
  creaturesBox.checked = context.GetPreferences().showMonstersOnMap ? 1 : 0;

  // The automap survives between openings, but ClearChildren has emptied the window, so it is
  // added again each time and its view, drag and box state are reset.
  if (!automap) automap = std::make_unique<SGameMapCtrl>();
  SGameMapCtrl& map = *automap;
  map.AddToWindowAt(this, a, b, mw, mh, kCommandMap);
  map.ResetView();
  map.draggable = 1;
  map.dragging = 0;
  map.viewX = a + map.centreCol * SGameMapCtrl::kCellSize;
  map.viewY = b + map.centreRow * SGameMapCtrl::kCellSize;
  map.boxShown = 0;
  const SExplorationHost* host = Host();
  map.SetMapWindow(host != nullptr ? host->MapWindow() : nullptr);
}

void SDialogGameMap::ShowRegionView(bool region) {
  Show(worldPicture, !region);
  Show(regionButton, !region);
  if (automap) Show(*automap, region);
  Show(hintLabel, region);
  Show(creaturesBox, region);
  Show(worldButton, region);
}

void SDialogGameMap::ShowTitle(bool world) {
  const SExplorationHost* host = Host();
  if (world) {
    const SDungeonWorld* shown = Context().CurrentWorld();
    titleLabel.SetTextString(shown != nullptr ? shown->title : std::string());
  } else {
    titleLabel.SetTextString(host != nullptr && host->map != nullptr ? host->map->title : std::string());
  }
}

void SDialogGameMap::ShowFirstTimeHint() {
  Context().ShowMessageBox(kFirstTimeHint, SMessageBox::kOk, &hintText, &hintBox);
  hintBox.modalChild = nullptr;
  hintBox.hoveredControl = nullptr;
  hintBox.parent = this;
  modalChild = &hintBox;
  hoveredControl = nullptr;
}

// Open rebuilds the dialog as if new, so what the player would notice is saved first and put back
// after: the view, the picked tile, the area text, the note being edited and the modal child. The
// creatures tick needs no copy, as Layout reads it from the preferences, and the first-time hint
// stays away because its flag was set at the earlier opening.
void SDialogGameMap::Relayout() {
  const bool shown[6] = {IsShown(worldPicture), automap && IsShown(*automap), IsShown(worldButton),
                         IsShown(regionButton), IsShown(hintLabel),           IsShown(creaturesBox)};
  const int32_t column = worldPicture.targetColumn;
  const int32_t row = worldPicture.targetRow;
  const std::string area = areaLabel.text;
  const int32_t keptMode = mode;
  SMapNote* const keptNote = editedNote;
  const char* const keptMap = editedNoteMap;
  SWindow* const keptChild = modalChild;

  Open();

  mode = keptMode;
  editedNote = keptNote;
  editedNoteMap = keptMap;
  modalChild = keptChild;
  Show(worldPicture, shown[0]);
  Show(*automap, shown[1]);
  Show(worldButton, shown[2]);
  Show(regionButton, shown[3]);
  Show(hintLabel, shown[4]);
  Show(creaturesBox, shown[5]);
  worldPicture.LoadWorldMap();
  worldPicture.targetColumn = column;
  worldPicture.targetRow = row;
  areaLabel.SetTextString(area);
  ShowTitle(shown[0]);
  if (modalChild != nullptr) modalChild->Relayout();
}

void SDialogGameMap::PickWorldTile() {
  const SMapPictureCtrl& p = worldPicture;
  // The picture is drawn at double size; the halves truncate toward zero.
  const int32_t dx = (p.pointerX - p.offsetX - p.x) / 2;
  const int32_t dy = (p.pointerY - p.offsetY - p.y) / 2;
  const SDungeonWorld* world = Context().CurrentWorld();
  const SDungeonMap* tile = nullptr;
  int32_t column = -1, row = -1;
  // An offset of -1 halves to 0 and still counts as the first tile; from -2 on, the point is
  // outside. Outside, past the surface size or where no map is found, the pick is cleared.
  if (dx >= 0 && dy >= 0 && world != nullptr) {
    // Tiles are 21 picture pixels wide, 42 on screen. An offset of 100 halves to 50 and gives
    // column 50 / 21 = 2, which is looked up as 3, because FindMapAt is called with numbers from 1
    // while the target fields count from 0.
    column = dx / 21;
    row = dy / 21;
    if (column < world->surfaceWidth && row < world->surfaceHeight)
      tile = world->FindMapAt(column + 1, row + 1);
  }
  if (tile == nullptr) {
    areaLabel.SetText("");
    worldPicture.targetColumn = worldPicture.targetRow = -1;
    return;
  }
  worldPicture.targetColumn = column;
  worldPicture.targetRow = row;
  areaLabel.SetTextString(tile->title);
}

void SDialogGameMap::SavePreferences() {
  Context().SavePreferences();
}

// Finds the entry by the address of its value, since the dialog keeps no key. That works while the
// table leaves its notes where they are. The loop must stop after the erase, which invalidates the
// iterator.
void SDialogGameMap::RemoveEditedNote() {
  if (editedNote == nullptr || editedNoteMap == nullptr) return;
  MapNoteTable& notes = Context().MapNotes(editedNoteMap);
  for (auto it = notes.begin(); it != notes.end(); ++it) {
    if (&it->second == editedNote) {
      notes.erase(it);
      break;
    }
  }
  editedNote = nullptr;
}

int32_t SDialogGameMap::OnCommand(int32_t command) {
  if (mode == kEditing) {
    // Only the editor's three answers arrive while it is open.
    if (command != MapNoteEdit::kCommandOk && command != MapNoteEdit::kCommandCancel &&
        command != MapNoteEdit::kCommandDelete)
      return 0;
    modalChild = nullptr;
    hoveredControl = nullptr;
    mode = kBrowsing;
    const bool isNew = noteEditor.newNote;
    const std::string& typed = noteEditor.textField.text;
    if (command == MapNoteEdit::kCommandOk) {
      // A new note is already in the table while it is typed, so confirming it blank or cancelling
      // it has to remove it. An old note confirmed blank stays, with empty text; cancelling leaves
      // it as it was.
      if (isNew && typed.empty())
        RemoveEditedNote();
      else if (editedNote != nullptr)
        editedNote->text = typed;
    } else if (command == MapNoteEdit::kCommandCancel) {
      if (isNew) RemoveEditedNote();
    } else if (command == MapNoteEdit::kCommandDelete) {
      RemoveEditedNote();
    }
    editedNote = nullptr;
    editedNoteMap = nullptr;
    return 0;
  }
  switch (command) {
    case kCommandHintOk:
      modalChild = nullptr;
      hoveredControl = nullptr;
      return 0;
    case kCommandMap:
      if (IsShown(worldPicture)) PickWorldTile();
      return 0;
    case kCommandClose:
      DialogParts::PlayClick(*this, true);
      return parent != nullptr ? parent->OnCommand(kCommandClose) : 0;
    case kCommandWorld:
      DialogParts::PlayClick(*this, false);
      areaLabel.SetText(kAreaPrompt);
      worldPicture.targetColumn = worldPicture.targetRow = -1;
      ShowRegionView(false);
      ShowTitle(true);
      return 0;
    case kCommandRegion:
      DialogParts::PlayClick(*this, false);
      areaLabel.SetText("");
      ShowRegionView(true);
      ShowTitle(false);
      return 0;
    case kCommandCreatures: {
      DialogParts::PlayClick(*this, false);
      creaturesBox.checked = creaturesBox.checked != 0 ? 0 : 1;
      Context().EditPreferences().showMonstersOnMap = creaturesBox.checked != 0;
      SavePreferences();
      return 0;
    }
    default:
      return 0;
  }
}

int32_t SDialogGameMap::OnKeyDown(int32_t gameKey) {
  if (modalChild != nullptr) return modalChild->OnKeyDown(gameKey);
  if (gameKey == kKeyMap) return OnCommand(kCommandClose);
  return SWindow::OnKeyDown(gameKey);
}

// Edges are half open: x 110 with width 1400 covers 110 to 1509. Visibility is not tested, so the
// place of the hidden creatures box still counts as inside in the world view.
bool SDialogGameMap::IsInsideControls(int32_t px, int32_t py) const {
  auto inside = [&](const SCtrl& c) {
    return px >= c.x && py >= c.y && px < c.x + c.width && py < c.y + c.height;
  };
  return inside(worldPicture) || (automap && inside(*automap)) || inside(worldButton) ||
         inside(regionButton) || inside(closeButton) || inside(creaturesBox);
}

// Outside the controls, one of press and release closes: the press when touch is enabled, the
// release otherwise. Sending it from both would give the parent two close commands for one tap.
// The right button's pair splits its work the same way.
int32_t SDialogGameMap::OnPointerDown(int32_t px, int32_t py) {
  if (modalChild != nullptr) return modalChild->OnPointerDown(px, py);
  if (IsInsideControls(px, py)) return SWindow::OnPointerDown(px, py);
  const bool touch = Context().GetPreferences().touchActionIsEnabled;
  return touch ? OnCommand(kCommandClose) : 0;
}

int32_t SDialogGameMap::OnPointerUp(int32_t px, int32_t py) {
  if (modalChild != nullptr) return modalChild->OnPointerUp(px, py);
  if (IsInsideControls(px, py)) return SWindow::OnPointerUp(px, py);
  // A drag of the map that ends outside also lands here; the controls still hear the release.
  if (automap) automap->OnPointerUp(px, py);
  worldPicture.OnPointerUp(px, py);
  const bool touch = Context().GetPreferences().touchActionIsEnabled;
  return touch ? 0 : OnCommand(kCommandClose);
}

int32_t SDialogGameMap::OnRightDown(int32_t px, int32_t py) {
  if (modalChild != nullptr) return modalChild->OnRightDown(px, py);
  if (Context().GetPreferences().touchActionIsEnabled)
    EditNoteAt(px, py);
  else
    hoveredControl = nullptr;
  return 0;
}

int32_t SDialogGameMap::OnRightUp(int32_t px, int32_t py) {
  if (modalChild != nullptr) return modalChild->OnRightUp(px, py);
  if (!Context().GetPreferences().touchActionIsEnabled)
    EditNoteAt(px, py);
  else
    hoveredControl = nullptr;
  return 0;
}

// Works in the region view, and not on a map whose flags have bit 0 set. An existing note is
// looked for first, so a second click on it edits it instead of creating another. The name is kept
// as a bare pointer and must stay alive until the editor answers.
void SDialogGameMap::EditNoteAt(int32_t px, int32_t py) {
  const SExplorationHost* host = Host();
  const bool noAutomap = host != nullptr && host->map != nullptr && (host->map->flags & 1) != 0;
  if (!automap || !IsShown(*automap) || noAutomap) {
    hoveredControl = nullptr;
    return;
  }
  const char* mapName = nullptr;
  if (SMapNote* note = automap->FindNoteAt(px, py, mapName)) {
    editedNote = note;
    editedNoteMap = mapName;
    OpenNoteEditor(false);
    return;
  }
  if (SMapNote* note = automap->CreateNoteAt(px, py, mapName)) {
    editedNote = note;
    editedNoteMap = mapName;
    OpenNoteEditor(true);
  }
}

// Copies at most kBufferCharacters of the note into the editor, so confirming a longer note stores
// the shortened text. The note itself doesn't change until OnCommand handles the answer, which it
// routes to the editor's branch because mode is set to kEditing here.
void SDialogGameMap::OpenNoteEditor(bool newNote) {
  mode = kEditing;
  noteEditor.Open(newNote);
  if (editedNote != nullptr)
    noteEditor.textField.text = editedNote->text.substr(0, MapNoteEdit::kBufferCharacters);
  noteEditor.textField.lastBlink = 0;
  modalChild = &noteEditor;
  noteEditor.parent = this;
  hoveredControl = nullptr;
  if (automap) automap->boxShown = 0;
}
