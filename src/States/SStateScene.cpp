/*
 * Shows a scene page by page, each with an animation, a still picture or neither, above a text set
 * up to scroll. Enter lays out the controls, finds the scene from its second parameter and shows
 * page 0; keys and pointer events then call NextPage until Finish returns the next state code.
 * Layout sets sizes and positions that ShowPage relies on, so it must run first. A relayout
 * repeats both steps for the current page but does not run its script again.
 */
#include "States/SStateScene.h"

#include "Controls/CtrlStateBits.h"
#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SControlPictures.h"
#include "Game/SEngineManager.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SSoundManager.h"
#include "Objects/SScene.h"
#include "Objects/SScenePage.h"
#include "Objects/SScenePictures.h"
#include "Objects/SScenes.h"

namespace {

// width and height are read only for placement 3 and stay 0 in the other rows. margin is taken off
// both sides of the background to get the text width.
struct SceneLayout {
  const char* windowPicture;  // null: black
  const char* background;
  int32_t placement;  // 0 own size centred at the top, 1 own size at 0,0, 2 W x H, 3 the given size
  int32_t width;
  int32_t height;
  int32_t margin;
  int32_t pictureSize;
  int32_t pictureTop;
};

// Screen layout codes 19 to 30.
const SceneLayout kSceneLayouts[12] = {
    {"controls/inventory/background16x9"_picture, "controls/inventory/background-quests16x9"_picture, 0, 0, 0,
     110, 600, 40},
    {"controls/inventory/background16x10"_picture, "controls/inventory/background-quests16x9"_picture, 3,
     1728, 1080, 110, 600, 40},
    {nullptr, "controls/inventory/background-quests3x4"_picture, 1, 0, 0, 110, 600, 40},
    {nullptr, "controls/inventory/background-quests4x3"_picture, 1, 0, 0, 110, 600, 40},
    {nullptr, "controls/inventory/background-quests16x9"_picture, 3, 1920, 1080, 110, 600, 40},
    {nullptr, "controls/inventory/background-quests9x16"_picture, 3, 1080, 1920, 110, 600, 170},
    {nullptr, "controls/inventory/background-quests16x9"_picture, 3, 1728, 1080, 110, 600, 40},
    {nullptr, "controls/inventory/background-quests9x16"_picture, 3, 1080, 1728, 110, 600, 120},
    {nullptr, "controls/inventory/background-questsI9x16"_picture, 2, 0, 0, 20, 600, 40},
    {nullptr, "controls/inventory/background-questsI16x9"_picture, 2, 0, 0, 70, 315, 10},
    {nullptr, "controls/inventory/background-questsI9x16"_picture, 2, 0, 0, 20, 490, 40},
    {nullptr, "controls/inventory/background-questsI16x9"_picture, 2, 0, 0, 20, 280, 0},
};

}  // namespace

const std::vector<const SStateScene::ScenePictureList*>* SStateScene::FindScenePictures(
    const char* sceneName) {
  return SScenePictures::Find(sceneName);
}

int32_t SStateScene::SceneParam(const SScenes& scenes, const char* name) {
  return SceneParam(scenes, scenes.Find(name));
}

// Scenes travel between states as index plus one, so the first scene is 1 and 0 is free to mean no
// scene.
int32_t SStateScene::SceneParam(const SScenes& scenes, const SScene* found) {
  return found != nullptr ? scenes.scenes.IndexOf(found) + 1 : 0;
}

// Reverses SceneParam and checks the range: with 12 scenes, 1 to 12 are accepted and anything else
// gives null, which Enter treats as a scene with nothing to show.
SScene* SStateScene::SceneFromParam(const SScenes& scenes, int32_t param) {
  if (param <= 0 || param > scenes.scenes.Size()) return nullptr;
  return scenes.scenes.At(param - 1);
}

// The text's full height plus half the room left over. For a box of 900 and ten lines of 40 that
// is 250 + 400 = 650, so a text starting at the box's bottom edge ends with its top at 250,
// centred. A text taller than the box makes the first term negative and still ends centred.
int32_t SStateScene::ScrollDistance(int32_t boxHeight, int32_t lines, int32_t lineHeight) {
  return (boxHeight - lines * lineHeight) / 2 + lines * lineHeight;
}

SStateScene::SStateScene() = default;

SStateScene::~SStateScene() {
  suspended = 0;
  ClearChildren();
}

// The first page is shown, and its script run, before the scene's own music is started.
int32_t SStateScene::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  modalChild = nullptr;
  hoveredControl = nullptr;
  SExplorationHost* exploration = game->Exploration();
  // The area music goes on unless the scene brings its own; the rain loop and ambient voices stop.
  if (exploration != nullptr) exploration->PauseSounds(false, true);
  music.clear();
  Layout();
  scene = SceneFromParam(game->scenes, p2);
  pageIndex = 0;
  // A missing or empty scene has nothing to show: it ends at once.
  if (scene == nullptr || scene->pages.Empty()) return Finish();
  ShowPage(true);
  if (scene->musicKey != nullptr && scene->musicKey[0] != 0) {
    music = scene->musicKey;
    if (exploration != nullptr) {
      exploration->PauseSounds(true, false);
      exploration->UpdateMusic();
    }
  }
  return 0;
}

// Drops the pointers and child links. The scene and page index stay as they are until Enter sets
// them again.
void SStateScene::Leave() {
  pageImage = nullptr;
  page = nullptr;
  suspended = 0;
  ClearChildren();
}

void SStateScene::Relayout() {
  Layout();
  // After the last page pageIndex equals the page count, so it is checked before use. Passing
  // false keeps the page's script from running a second time.
  if (scene != nullptr && pageIndex < scene->pages.Size()) ShowPage(false);
}

void SStateScene::Layout() {
  ClearChildren();
  const int32_t code = ScreenLayoutCode({"States/SStateScene", 537});
  const SceneLayout& layout = kSceneLayouts[code - 19];
  const SGameContext context(game);
  const int32_t w = context.LogicalWidth();
  const int32_t h = context.LogicalHeight();
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  x = 0;
  y = 0;
  width = w;
  height = h;
  drawBackground = 1;
  // Reset on each layout, because a row without a window picture must show black and not the
  // picture of the layout before it.
  backgroundImage = nullptr;
  backgroundRed = backgroundGreen = backgroundBlue = 0;
  if (layout.windowPicture != nullptr)
    backgroundImage = resources.GetOrFail<Daxo::Image>(layout.windowPicture);
  const Daxo::Image* back = resources.GetOrFail<Daxo::Image>(layout.background);
  switch (layout.placement) {
    case 0:
      background.CreateFromPicture(this, back, (w - back->width) / 2, 0, back->width, back->height);
      break;
    case 1:
      background.CreateFromPicture(this, back, 0, 0, back->width, back->height);
      break;
    case 2:
      background.CreateFromPicture(this, back, 0, 0, w, h);
      break;
    default:
      background.CreateFromPicture(this, back, 0, 0, layout.width, layout.height);
      break;
  }
  margin = layout.margin;
  pictureSize = layout.pictureSize;
  pictureTop = layout.pictureTop;
  const int32_t s = pictureSize;

  // The frame is 32 larger than the picture, a border of 16 on each side. With a width of 1920 and
  // a size of 600 it starts at 644 and the picture at 660. The animation takes the same place as
  // the still picture, since ShowPage makes at most one of them visible.
  frame.AddToWindowAt(this, (w - s - 32) / 2, pictureTop, s + 32, s + 32, 0);
  frame.borderSet = &context.Pictures().patternBorder;
  frame.edgeMask = 15;
  frame.fillColour = 0xFF000000u;
  frame.fill = 0;
  picture.AddToWindowAt(this, (w - s) / 2, frame.y + 16, s, s, 0);
  picture.keepAspect = 1;
  picture.frameBorder = &context.Pictures().patternBorder;
  picture.frameInsetX = 16;
  picture.frameInsetY = 16;
  animation.AddToWindowAt(this, frame.x + 16, frame.y + 16, s, s, 0);
  animation.scaleToControl = 1;
  // The top and height given here are placeholders; ShowPage sets both for each page.
  text.AddToWindowAt(this, background.x + margin, 0, background.width - 2 * margin, h, 0);
}

void SStateScene::ShowPage(bool runScript) {
  page = scene->pages.At(pageIndex);
  const int32_t h = SGameContext(game).LogicalHeight();
  const auto* lists = FindScenePictures(scene->name.name);
  // A scene may have no lists, fewer lists than pages, or a null entry for a page. Each case gives
  // null, and the page falls back to its own picture.
  const ScenePictureList* list =
      lists != nullptr && size_t(pageIndex) < lists->size() ? (*lists)[size_t(pageIndex)] : nullptr;
  pageImage = nullptr;
  if (list == nullptr && page->picture != nullptr && page->picture[0] != 0) {
    pageImage = game->mediaStore.FindImage(page->picture);
    if (pageImage != nullptr) pageImage->Load();
  }
  // All three are hidden first because the page before may have used a different one.
  Show(frame, false);
  Show(animation, false);
  Show(picture, false);
  if (list != nullptr) {
    Show(frame, true);
    Show(animation, true);
    std::vector<const char*> names;
    names.reserve(list->pictures.size());
    for (const std::string& name : list->pictures) names.push_back(name.c_str());
    animation.LoadFrames(names.data(), int32_t(names.size()), list->interval, list->playOnce);
    // The text starts 30 below the frame and ends 100 above the bottom of the screen. With the
    // frame at 40, 632 high, on a screen of 1080, it starts at 702 and is 278 high, ending at 980.
    // The other two branches keep the same gaps.
    text.y = frame.y + frame.height + 30;
    text.height = h - frame.y - frame.height - 130;
  } else if (pageImage != nullptr) {
    Show(picture, true);
    picture.frame = 1;
    picture.SetPicture(pageImage);
    text.y = picture.y + picture.height + 30;
    text.height = h - picture.y - picture.height - 130;
  } else {
    // No picture, or one the media store lacks: the text alone.
    text.y = 30;
    text.height = h - 130;
  }
  text.SetText(page->text);
  // Line height and count are read after SetText so that they belong to the new text.
  const int32_t lh = text.lineHeight;
  const int32_t n = int32_t(text.lines.size());
  text.endPosition = ScrollDistance(text.height, n, lh);
  // A distance of 650 with a duration of 13000 gives 50: units per second if the duration is in
  // milliseconds.
  text.speed = float(text.endPosition) * 1000.0f / float(text.duration);

  if (runScript && page->thirdText != nullptr && page->thirdText[0] != 0) {
    // No entry, map or event of whatever ran last reaches a scene's script.
    if (SEngineManager* engine = SGameContext(game).EngineManager()) engine->SetSceneContext();
    game->scripts.Run(page->thirdText);
    ++scriptsRun;
  }
}

// Stepping past the last page, or having no scene, ends the state.
int32_t SStateScene::NextPage() {
  ++pageIndex;
  if (scene != nullptr && pageIndex < scene->pages.Size()) {
    ShowPage(true);
    return 0;
  }
  return Finish();
}

// A first parameter of 0, as the main menu passes for the intro, clears the parameters and goes on
// to kStateGenerate. Any other value, such as the 2 of the credits, plays the result click if
// enabled and goes back.
int32_t SStateScene::Finish() {
  if (entryParams[0] == 0) {
    entryParams[0] = entryParams[1] = entryParams[2] = entryParams[3] = 0;
    suspended = 0;
    return SGame::kStateGenerate;
  }
  SSoundManager* sound = SGameContext(game).Sound();
  if (game->preferences.clickSoundIsEnabled && sound != nullptr && game->resultClickSound != nullptr)
    sound->PlaySound(game->resultClickSound.get(), 8, false, false);
  return SGameContext::kStateBack;
}

int32_t SStateScene::OnCommand(int32_t) {
  return 0;
}

// Any game key turns the page; the key code is not looked at.
int32_t SStateScene::OnKeyDown(int32_t) {
  return NextPage();
}

int32_t SStateScene::OnRawKeyDown(int32_t) {
  return 0;
}

int32_t SStateScene::OnPointerDown(int32_t, int32_t) {
  // The preference decides whether the press or the release turns the page. OnPointerUp tests it
  // the other way round, so one tap does not skip two pages.
  return game->preferences.touchActionIsEnabled ? NextPage() : 0;
}

int32_t SStateScene::OnDoubleClick(int32_t px, int32_t py) {
  // With touch action on, the second press of a fast pair turns a page like any other press.
  return OnPointerDown(px, py);
}

int32_t SStateScene::OnPointerUp(int32_t, int32_t) {
  return game->preferences.touchActionIsEnabled ? 0 : NextPage();
}

// Returns 0 each time, so a page stays up, even after its text has scrolled, until a key or the
// pointer moves it on.
int32_t SStateScene::Update() {
  SWindow::Update();
  return 0;
}
