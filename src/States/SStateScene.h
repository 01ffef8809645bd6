#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/SAnimCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SScrollTextCtrl.h"
#include "Controls/SState.h"
#include "Objects/SScenePictures.h"

class SMediaObject;
class SScene;
class SScenePage;
class SScenes;

// The cut-scene state (state code 11): the pages of a scene turned one by one, each with an
// animation, a still picture or nothing, and a slowly scrolling text.
class SStateScene : public SState {
 public:
  using ScenePictureList = SScenePictureList;
  // The animations of the scenes that have them, one list per page; null for other scenes.
  static const std::vector<const ScenePictureList*>* FindScenePictures(const char* sceneName);

  // A scene travels in the second entry parameter as its position in the scene table plus one, 0 for
  // none: entry parameters are 32-bit and a pointer is not.
  static int32_t SceneParam(const SScenes& scenes, const char* name);
  static int32_t SceneParam(const SScenes& scenes, const SScene* scene);
  static SScene* SceneFromParam(const SScenes& scenes, int32_t param);

  // How far a page's text of `lines` lines rises in its box, so that it comes to rest centred.
  static int32_t ScrollDistance(int32_t boxHeight, int32_t lines, int32_t lineHeight);

  SStateScene();
  ~SStateScene() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnRawKeyDown(int32_t virtualKey) override;
  int32_t OnPointerDown(int32_t x, int32_t y) override;
  int32_t OnPointerUp(int32_t x, int32_t y) override;
  int32_t OnDoubleClick(int32_t x, int32_t y) override;
  int32_t Update() override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
  void Leave() override;

  // Builds the screen for the game's screen layout code (outside 19..30 is fatal).
  void Layout();
  // Shows page pageIndex; `runScript` is false when a relayout shows the same page again.
  void ShowPage(bool runScript);
  int32_t NextPage();

  SImageCtrl background;
  SImageCtrl picture;
  SAnimCtrl animation;
  SFrameCtrl frame;
  SScrollTextCtrl text;
  int32_t margin = 0;
  int32_t pictureSize = 0;
  int32_t pictureTop = 0;
  SScene* scene = nullptr;
  int32_t pageIndex = 0;
  SScenePage* page = nullptr;
  SMediaObject* pageImage = nullptr;
  std::string music;
  // Page scripts run so far (each page's once per showing).
  int32_t scriptsRun = 0;

 private:
  // Ends the scene: character creation after the introduction, else back to the caller.
  int32_t Finish();
};
