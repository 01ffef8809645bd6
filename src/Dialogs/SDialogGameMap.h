#pragma once

#include <cstdint>
#include <memory>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SCheckBoxCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SMapPictureCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SWindow.h"
#include "Dialogs/MapNoteEdit.h"

class SGameMapCtrl;
class SExplorationHost;
struct SMapNote;

// The full map screen over exploration: the region map (the automap, draggable, with the player's
// notes) or the world map with a picked tile, the day and time, the creatures switch and the note
// editor opened by a right-click. It closes by sending 48 to its owner.
class SDialogGameMap : public SWindow {
 public:
  static constexpr int32_t kCommandHintOk = 1;
  static constexpr int32_t kCommandMap = 46;
  static constexpr int32_t kCommandClose = 48;
  static constexpr int32_t kCommandWorld = 49;
  static constexpr int32_t kCommandRegion = 50;
  static constexpr int32_t kCommandCreatures = 887;
  static constexpr int32_t kBrowsing = 1;
  static constexpr int32_t kEditing = 2;
  static constexpr const char* kHintText = "Right-click the map to write a note.";
  static constexpr const char* kAreaPrompt = "Click the map to choose an area.";
  static constexpr const char* kCreaturesCaption = "Show creatures";
  static constexpr const char* kFirstTimeHint =
      "Besides the map of this region, the World button shows the map of the whole world.";

  SDialogGameMap();
  ~SDialogGameMap() override;

  // Builds the dialog in the region view and shows it; the first opening ever explains the World button.
  void Open();
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnPointerDown(int32_t px, int32_t py) override;
  int32_t OnPointerUp(int32_t px, int32_t py) override;
  int32_t OnRightDown(int32_t px, int32_t py) override;
  int32_t OnRightUp(int32_t px, int32_t py) override;
  // Mode 2 with the note editor as the modal child on the edited note.
  void OpenNoteEditor(bool newNote);
  void ShowFirstTimeHint();

  // Whether a control is shown: visible and in the window.
  static bool IsShown(const SCtrl& control) { return control.IsVisible(); }

  int32_t mode = kBrowsing;
  MapNoteEdit noteEditor;
  SMapNote* editedNote = nullptr;
  const char* editedNoteMap = nullptr;
  SLabelCtrl hintLabel;
  SCheckBoxCtrl creaturesBox;
  SImageCtrl backgroundPictureCtrl;
  SLabelCtrl titleLabel;
  // Made at the first opening: it loads its pictures when built.
  std::unique_ptr<SGameMapCtrl> automap;
  SMapPictureCtrl worldPicture;
  SLabelCtrl areaLabel;
  SLabelCtrl dayLabel;
  SLabelCtrl timeLabel;
  SButtonCtrl worldButton;
  SButtonCtrl regionButton;
  SButtonCtrl closeButton;
  DialogText hintText;
  SMessageBox hintBox;

 private:
  // The exploration state whose map, clock and window the dialog shows.
  SExplorationHost* Host() const;
  void Layout(int32_t code);
  void ShowRegionView(bool region);
  void PickWorldTile();
  // The title of the map being explored, or of the world.
  void ShowTitle(bool world);
  // A press or release outside the map and the buttons closes; inside it goes to the controls.
  bool IsInsideControls(int32_t px, int32_t py) const;
  // The work of a right-click: find or make the note under the point and edit it.
  void EditNoteAt(int32_t px, int32_t py);
  void RemoveEditedNote();
  void SavePreferences();
};
