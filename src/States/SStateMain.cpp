/*
 * Runs the title menu: it lays out the pictures, the entry list, the version line and the home
 * link, and turns a chosen row into the next state code. Enter, Resume and Relayout all go through
 * BuildMenu, which tears the controls down and decides afresh which rows the saves and the running
 * game allow. Commands arrive in OnCommand, where an open message box, marked by pendingPrompt,
 * takes the answer before the list is looked at. A handler that opens another state fills
 * entryParams and suspended first and then returns that state's code, while 0 keeps the menu up.
 */
#include "States/SStateMain.h"

#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/SFileStore.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/OS/Path.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/SDungeonWorld.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SSaveManager.h"
#include "Game/SSoundManager.h"
#include "Game/SWindowHost.h"
#include "Platform/Window/Window.h"
#include "States/SStateScene.h"

namespace {

// Centred keeps the picture's own size, Left750 scales it to 750 wide at the left edge, and
// Enlarged draws it at 1.3 times its size, centred.
enum class LogoPlace { Centred, Left750, Enlarged };

// menuTopOffset counts from the logo's top edge, not from its bottom, so a logo drawn at another
// size does not move the menu. The first row gives 40 + 320 = 360 for the top of the list.
struct MenuLayout {
  const char* background;
  LogoPlace place;
  int32_t logoY;
  int32_t menuTopOffset;
  int32_t bottomMargin;
};

// Screen layout codes 19 to 30.
const MenuLayout kMainLayouts[12] = {
    {"controls/main/background16x9"_picture, LogoPlace::Centred, 40, 320, 20},
    {"controls/main/background16x10"_picture, LogoPlace::Centred, 80, 320, 20},
    {"controls/main/background3x4"_picture, LogoPlace::Centred, 90, 320, 20},
    {"controls/main/background4x3"_picture, LogoPlace::Centred, 40, 320, 20},
    {"controls/main/background16x9"_picture, LogoPlace::Centred, 40, 320, 20},
    {"controls/main/background9x16"_picture, LogoPlace::Centred, 345, 340, 20},
    {"controls/main/background16x10"_picture, LogoPlace::Centred, 40, 320, 20},
    {"controls/main/background10x16"_picture, LogoPlace::Centred, 150, 340, 20},
    {"controls/main/backgroundI9x16"_picture, LogoPlace::Left750, 110, 320, 20},
    {"controls/main/backgroundI16x9"_picture, LogoPlace::Enlarged, 0, 170, 0},
    {"controls/main/background2x3"_picture, LogoPlace::Left750, 50, 280, 20},
    {"controls/main/background3x2"_picture, LogoPlace::Enlarged, 0, 170, 0},
};

struct MenuEntry {
  int32_t value;
  const char* caption;
};

// The order here is the order on screen. BuildMenu leaves out Continue, Save game and Load game
// when they do not apply; the other rows are listed each time.
constexpr MenuEntry kMainEntries[] = {
    {SStateMain::kContinue, "Continue"},
    {SStateMain::kSaveGame, "Save game"},
    {SStateMain::kLoadGame, "Load game"},
    {SStateMain::kNewGame, "New game"},
    {SStateMain::kOptions, "Options"},
    {SStateMain::kCredits, "Credits"},
    {SStateMain::kExtraWorlds, "Extra worlds"},
    {SStateMain::kManual, "Manual"},
    {SStateMain::kForums, "Forums"},
    {SStateMain::kQuit, "Quit"},
};

#ifndef ORVANE_VERSION_TEXT
#error \
    "ORVANE_VERSION_TEXT, ORVANE_FORUM_ADDRESS, ORVANE_HOME_ADDRESS and ORVANE_HOME_TEXT are build settings"
#endif
constexpr const char* kVersionText = ORVANE_VERSION_TEXT;
constexpr const char* kForumAddress = ORVANE_FORUM_ADDRESS;
constexpr const char* kHomeAddress = ORVANE_HOME_ADDRESS;
constexpr const char* kHomeText = ORVANE_HOME_TEXT;

constexpr const char* kNewGameQuestion = "Start a new game? The game in progress will be lost.";
constexpr const char* kQuitQuestion = "Quit the game?";
// AskQuit appends this straight to kQuitQuestion, so it carries its own separator in front.
constexpr const char* kQuitSavesLine = "\rThe game in progress will be saved.";
constexpr uint32_t kMenuText = 0xFF00FFFFu;
constexpr uint32_t kShadow = 0xFF000000u;

}  // namespace

SStateMain::SStateMain() {
  // Draw paints the title picture before the base class draws, so a window background filled in
  // there would cover it.
  drawBackground = 0;
}

// The list and labels are members and are destroyed before the base class part, so they are taken
// out of the child list while they still exist.
SStateMain::~SStateMain() {
  suspended = 0;
  ClearChildren();
}

bool SStateMain::IsGameRunning() const {
  const SExplorationHost* exploration = game->Exploration();
  return exploration != nullptr && exploration->gameRunning != 0;
}

// Stricter than IsGameRunning: with a dead player the game still counts as running, but saving and
// continuing are not offered and a new game starts without a question.
bool SStateMain::IsPlaying() const {
  return IsGameRunning() && game->player.health > 0;
}

void SStateMain::BuildMenu() {
  anySlotSaved = 0;
  // Stops at the first slot found. Slot 0 is left out on purpose: it can enable Continue below,
  // but it does not make the Load game row appear.
  for (uint32_t slot = 1; slot <= SSaveManager::kLastSlot && anySlotSaved == 0; ++slot)
    anySlotSaved = game->saveManager.SlotExists(slot) ? 1 : 0;
  ClearChildren();
  hoveredControl = nullptr;
  const int32_t code = ScreenLayoutCode({"States/SStateMain", 151});
  // Codes 19 to 30 map to indices 0 to 11, so code 27 takes index 8. The table must keep twelve
  // rows in code order.
  const MenuLayout& layout = kMainLayouts[code - 19];
  const int32_t w = SGameContext(game).LogicalWidth();
  const int32_t h = SGameContext(game).LogicalHeight();
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();

  background = {resources.GetOrFail<Daxo::Image>(layout.background), 0, 0, w, h};
  const Daxo::Image* picture = resources.GetOrFail<Daxo::Image>("controls/main/logo"_picture);
  logo.image = picture;
  switch (layout.place) {
    case LogoPlace::Centred:
      logo.width = picture->width;
      logo.height = picture->height;
      logo.x = (w - logo.width) / 2;
      break;
    case LogoPlace::Left750:
      logo.width = 750;
      // Multiplying before dividing matters in whole numbers: a 1000 by 400 picture gives 400 *
      // 750 / 1000 = 300, whereas 750 / 1000 worked out first would give 0.
      logo.height = picture->height * 750 / picture->width;
      logo.x = 0;
      break;
    case LogoPlace::Enlarged:
      logo.width = picture->width * 13 / 10;
      logo.height = picture->height * 13 / 10;
      logo.x = (w - logo.width) / 2;
      break;
  }
  logo.y = layout.logoY;
  menuWidth = 450;
  menuTop = logo.y + layout.menuTopOffset;
  menuBottomMargin = layout.bottomMargin;
  // PlaceMenu reads menuWidth, menuTop and menuBottomMargin, so they must be set before this call.
  PlaceMenu();

  const bool running = IsGameRunning();
  const bool playing = IsPlaying();
  // With a game running, Continue depends on the player being alive and saves are not consulted.
  // Without one, either slot 0 or the quick save file is enough.
  bool continues = playing;
  if (!running) {
    continues = game->saveManager.SlotExists(0) ||
                (game->fileStore != nullptr && game->fileStore->OpenFile(SSaveManager::kQuickSaveName, true));
  }
  menuList.Clear();
  for (const MenuEntry& entry : kMainEntries) {
    if (entry.value == kContinue && !continues) continue;
    if (entry.value == kSaveGame && !playing) continue;
    if (entry.value == kLoadGame && anySlotSaved == 0) continue;
    menuList.AddValueItem(entry.value, entry.caption);
  }
  menuList.Refresh(false);
  // Selects the first row that survived the filter. With no game and no saves at all, Continue,
  // Save game and Load game are skipped and this is New game.
  menuList.SetSelection(0);
}

void SStateMain::PlaceMenu() {
  const int32_t w = game->logicalWidth;
  const int32_t h = game->logicalHeight;
  // The list takes the height left between menuTop and the bottom margin. For a logical height of
  // 1080 and the first layout that is 1080 - 20 - 360 = 700.
  menuList.AddToWindowAt(this, (w - menuWidth) / 2, menuTop, menuWidth, h - menuBottomMargin - menuTop,
                         kMenuId);
  menuList.Setup(kMenuText, 0xFF000000u, nullptr);
  menuList.alternativeColours = 1;
  menuList.selectedTopColour = kMenuText;
  menuList.selectedBottomColour = 0xFF062A86u;
  menuList.shadow = 1;
  menuList.shadowColour = kShadow;
  menuList.drawBackground = 0;
  menuList.drawFrame = 0;
  menuList.centred = 1;
  // The last four layouts get looser rows: a line height of 40 gives 48 there and 46 elsewhere.
  const int32_t percent = game->screenLayoutCode >= 27 ? 120 : 115;
  menuList.rowHeight = font->GetLineHeight() * percent / 100;
  menuList.wrap = 1;
  menuList.mayActivate = 1;
  menuList.deselectOutside = 1;
  // The list's own click is off because OnCommand decides when PlayClick sounds; leaving it on
  // could double the sound.
  menuList.clickSound = 0;

  const int32_t th = font->GetTextHeight();
  std::string version;
  String::Format(version, "v%s", kVersionText);
  for (SLabelCtrl* label : {&versionLabel, &homeLink}) {
    label->align = SLabelCtrl::kAlignBottom;
    label->outline = 1;
    label->topColour = kMenuText;
    label->bottomColour = kShadow;
  }
  // Both lines end 25 units from the right edge, and the home link sits one text height below the
  // version. With a text height of 30 and a screen height of 1080 they start at 1005 and 1035,
  // leaving 15 units free at the bottom.
  versionLabel.AddToWindowAt(this, w - 425, h - 2 * th - 15, 400, th, 0);
  versionLabel.align = SLabelCtrl::kAlignBottom;  // right
  versionLabel.SetTextString(version);
  const int32_t tw = font->GetTextWidth(kHomeText);
  homeLink.AddToWindowAt(this, w - tw - 25, versionLabel.y + th, tw, th, kHomeLinkId);
  homeLink.align = SLabelCtrl::kAlignBottom;
  homeLink.clickable = 1;
  homeLink.SetText(kHomeText);
}

// Stays silent when click sounds are switched off, when there is no sound manager or when no click
// sound is loaded.
void SStateMain::PlayClick() {
  SSoundManager* sound = SGameContext(game).Sound();
  if (game->preferences.clickSoundIsEnabled && sound != nullptr && game->clickSound != nullptr)
    sound->PlaySound(game->clickSound.get(), 8, false, false);
}

// Makes the box the modal child of this screen but does not touch pendingPrompt. A caller that
// expects an answer must set it afterwards, or OnCommand will not know what the answer belongs to.
void SStateMain::ShowPrompt(const char* text, int32_t buttons) {
  game->ShowMessageBox(text, buttons, &messageText, &messageBox);
  messageBox.modalChild = nullptr;
  messageBox.hoveredControl = nullptr;
  messageBox.parent = this;
  modalChild = &messageBox;
  hoveredControl = nullptr;
}

// Clearing pendingPrompt matters as much as dropping the box: while it is set, OnCommand treats
// the next command as an answer.
void SStateMain::CloseBox() {
  pendingPrompt = kPromptNone;
  modalChild = nullptr;
  hoveredControl = nullptr;
}

// worldMissing is tested first, so a name passed along with false is ignored.
std::string SStateMain::LoadFailureText(const std::string& missingWorld, bool worldMissing) {
  if (!worldMissing) return kUnreadableSaveText;
  if (missingWorld.empty()) return kLoadFailedText;
  // The world's name is an argument, never a format.
  std::string text;
  String::Format(text, kMissingWorldFormat, missingWorld.c_str());
  return text;
}

// With a game running this just returns to it. Otherwise it loads the save chosen by the save
// manager, and a failed load leaves the menu up with an explanation.
int32_t SStateMain::ContinueGame() {
  if (IsGameRunning()) {
    game->LeaveSuspendedStatesAboveBottom();
    return SGameContext::kStateBack;
  }
  ShowPrompt(kLoadingText, 0);
  // Loading happens inside this call, so the box has to be drawn now; waiting for the next regular
  // frame would show it too late.
  game->Render();
  SExplorationHost* exploration = game->Exploration();
  if (exploration != nullptr) exploration->StopMusic();
  // Cleared first so that a world name left by an earlier failed load cannot turn up in this
  // attempt's message.
  game->missingWorldName.clear();
  if (game->saveManager.LoadSave(game->saveManager.ChooseContinueSave())) {
    modalChild = nullptr;
    hoveredControl = nullptr;
    entryParams[0] = 0;
    return SGame::kStateGame;
  }
  const bool worldMissing = game->saveManager.lastRefusal == SSaveManager::LoadRefusal::kMissingWorld;
  ShowPrompt(LoadFailureText(game->missingWorldName, worldMissing).c_str(), SMessageBox::kOk);
  pendingPrompt = kPromptLoadFailed;
  // The music was stopped before loading and the menu stays, so it has to be picked up again.
  if (exploration != nullptr) exploration->UpdateMusic();
  return 0;
}

// The data reset and the three packages are needed only when there is no current world or its
// four-character id is "bmus"; any other world is kept as it is. Both ways lead to the intro
// scene.
int32_t SStateMain::NewGame() {
  const SDungeonWorld* world = game->currentWorld;
  if (world == nullptr || std::string(world->id, 4) == "bmus") {
    if (SExplorationHost* exploration = game->Exploration()) exploration->StopMusic();
    game->ResetGameData();
    if (SSoundManager* sound = SGameContext(game).Sound()) {
      sound->StopMusic();
      sound->StopSoundEffects();
    }
    for (const char* package : {"OrvaneSound", "OrvaneRes", "OrvaneBase"}) game->worldList.OpenWorld(package);
  }
  // The leading 0 makes SStateScene::Finish go on to kStateGenerate instead of back. If the intro
  // scene is not found, the second parameter is 0 and the scene state ends at once with the same
  // result.
  entryParams[0] = 0;
  entryParams[1] = SStateScene::SceneParam(game->scenes, "bres_intro");
  entryParams[2] = 0;
  entryParams[3] = 0;
  suspended = 0;
  return SGame::kStateScene;
}

// The first parameter is 1 here and 0 for the Save game row, which opens the same state.
int32_t SStateMain::OpenLoadScreen() {
  entryParams[0] = 1;
  entryParams[1] = entryParams[2] = entryParams[3] = 0;
  suspended = 1;
  return SGame::kStateLoadSave;
}

void SStateMain::OpenWithShell(const std::string& pathOrAddress) const {
  if (SWindowHost* host = SGameContext(game).WindowHost()) host->ShellOpen(pathOrAddress);
}

void SStateMain::AskQuit() {
  std::string text = kQuitQuestion;
  if (IsPlaying()) text += kQuitSavesLine;
  ShowPrompt(text.c_str(), SMessageBox::kYes | SMessageBox::kNo);
  pendingPrompt = kPromptQuit;
}

// While a prompt is pending, whatever command arrives is consumed as its answer, and for the
// yes/no questions anything but kYes counts as no. After that the home link and the list are the
// only sources acted on.
int32_t SStateMain::OnCommand(int32_t command) {
  switch (pendingPrompt) {
    case kPromptNewGame:
      CloseBox();
      menuList.SetSelection(-1);
      return command == SMessageBox::kYes ? NewGame() : 0;
    case kPromptQuit:
      CloseBox();
      if (command == SMessageBox::kYes) {
        if (SSoundManager* sound = SGameContext(game).Sound()) {
          sound->StopMusic();
          sound->StopSoundEffects();
        }
        Platform::Window::PostQuit();
      }
      return 0;
    case kPromptLoadFailed:
      CloseBox();
      return 0;
    default:
      break;
  }
  if (command == kHomeLinkId) {
    OpenWithShell(kHomeAddress);
    return 0;
  }
  if (command != kMenuId) return 0;
  const int32_t now = int32_t(SGameContext(game).Milliseconds());
  if (menuList.activated == 0) {
    // A new row: one click, and an activation within the gap makes no second one.
    lastClickTime = now;
    PlayClick();
    return 0;
  }
  const int32_t value = menuList.GetSelectedValue();
  // The click is skipped when the row was selected less than clickGap earlier. Selected at 1000,
  // an activation at 1150 is silent and one at 1200 sounds. Extra worlds, Manual and Forums make
  // no sound here.
  switch (value) {
    case kNewGame:
    case kLoadGame:
    case kSaveGame:
    case kQuit:
    case kContinue:
    case kOptions:
    case kCredits:
      if (now - lastClickTime >= clickGap) PlayClick();
      break;
    default:
      break;
  }
  switch (value) {
    case kContinue:
      return ContinueGame();
    case kSaveGame:
      entryParams[0] = entryParams[1] = entryParams[2] = entryParams[3] = 0;
      suspended = 1;
      return SGame::kStateLoadSave;
    case kLoadGame:
      return OpenLoadScreen();
    case kNewGame:
      if (IsPlaying()) {
        ShowPrompt(kNewGameQuestion, SMessageBox::kYes | SMessageBox::kNo);
        pendingPrompt = kPromptNewGame;
        return 0;
      }
      return NewGame();
    case kOptions:
    case kExtraWorlds:
      entryParams[0] = entryParams[1] = entryParams[2] = entryParams[3] = 0;
      suspended = 1;
      return value == kOptions ? SGame::kStateSettings : SGame::kStateWorkshopWorlds;
    case kCredits:
      // A first parameter other than 0 makes the scene return here when it ends; 0 would send it
      // on to kStateGenerate.
      entryParams[0] = 2;
      entryParams[1] = SStateScene::SceneParam(game->scenes, "bres_credits");
      entryParams[2] = entryParams[3] = 0;
      suspended = 1;
      return SGame::kStateScene;
    case kManual:
      OpenWithShell(Daxo::Path(SGameContext(game).ExecutableFolder()).JoinString(kManualFile).Text());
      return 0;
    case kForums:
      OpenWithShell(kForumAddress);
      return 0;
    case kQuit:
      AskQuit();
      return 0;
    default:
      return 0;
  }
}

// Key 10 works as a back key only while no box is open. With a game running it returns there, so
// ContinueGame does not reach its loading part; otherwise it asks about quitting.
int32_t SStateMain::OnKeyDown(int32_t gameKey) {
  if (pendingPrompt == kPromptNone && modalChild == nullptr && gameKey == 10) {
    PlayClick();
    if (IsGameRunning()) return ContinueGame();
    AskQuit();
    return 0;
  }
  return SWindow::OnKeyDown(gameKey);
}

void SStateMain::Relayout() {
  BuildMenu();
  // BuildMenu leaves pendingPrompt alone, so a question that is open during a relayout still gets
  // its answer.
  if (modalChild != nullptr) modalChild->Relayout();
}

void SStateMain::Draw() {
  // The menu has no background of its own: the title picture fills the screen.
  for (const PlacedPicture* picture : {&background, &logo}) {
    // The image is checked before its size is read. The background comes first in the list so that
    // the logo lies on top of it.
    if (picture->image == nullptr) continue;
    display->DrawImageScaled(picture->x, picture->y, picture->image, picture->image->width,
                             picture->image->height, picture->width, picture->height);
  }
  SWindow::Draw();
}

int32_t SStateMain::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  messageBox.Attach(game);
  pendingPrompt = kPromptNone;
  BuildMenu();
  // Counts entering as a click, so an activation within clickGap of arriving makes no sound.
  lastClickTime = int32_t(SGameContext(game).Milliseconds());
  if (SExplorationHost* exploration = game->Exploration()) exploration->UpdateMusic();
  return 0;
}

int32_t SStateMain::Resume() {
  // Saves may have been made or deleted while another screen was up, so the rows are worked out
  // again. Unlike Enter, this keeps the click time and any pending prompt.
  BuildMenu();
  if (SExplorationHost* exploration = game->Exploration()) exploration->UpdateMusic();
  return 0;
}
