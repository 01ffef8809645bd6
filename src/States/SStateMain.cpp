#include "States/SStateMain.h"

#include "Core/SFileStore.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SSaveManager.h"
#include "Game/SSoundManager.h"

namespace {

enum class LogoPlace { Centred, Left750, Enlarged };

struct MenuLayout {
  const char* background;
  LogoPlace place;
  int32_t logoY;
  int32_t menuTopOffset;
  int32_t bottomMargin;
};

// Screen layout codes 19 to 30.
const MenuLayout kLayouts[12] = {
    {"controls/main/background16x9", LogoPlace::Centred, 40, 320, 20},
    {"controls/main/background16x10", LogoPlace::Centred, 80, 320, 20},
    {"controls/main/background3x4", LogoPlace::Centred, 90, 320, 20},
    {"controls/main/background4x3", LogoPlace::Centred, 40, 320, 20},
    {"controls/main/background16x9", LogoPlace::Centred, 40, 320, 20},
    {"controls/main/background9x16", LogoPlace::Centred, 345, 340, 20},
    {"controls/main/background16x10", LogoPlace::Centred, 40, 320, 20},
    {"controls/main/background10x16", LogoPlace::Centred, 150, 340, 20},
    {"controls/main/backgroundI9x16", LogoPlace::Left750, 110, 320, 20},
    {"controls/main/backgroundI16x9", LogoPlace::Enlarged, 0, 170, 0},
    {"controls/main/background2x3", LogoPlace::Left750, 50, 280, 20},
    {"controls/main/background3x2", LogoPlace::Enlarged, 0, 170, 0},
};

struct MenuEntry {
  int32_t value;
  const char* caption;
};

constexpr MenuEntry kEntries[] = {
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

}  // namespace

SStateMain::SStateMain() {
  drawBackground = 0;
}

SStateMain::~SStateMain() {
  suspended = 0;
  ClearChildren();
}

void SStateMain::BuildMenu() {
  anySlotSaved = 0;
  for (uint32_t slot = 1; slot <= 20 && anySlotSaved == 0; ++slot)
    anySlotSaved = game->saveManager.SlotExists(slot) ? 1 : 0;
  ClearChildren();
  hoveredControl = nullptr;
  const int32_t code = ScreenLayoutCode({"States/SStateMain", 151});
  const MenuLayout& layout = kLayouts[code - 19];
  const int32_t w = SGameContext(game).LogicalWidth();
  const int32_t h = SGameContext(game).LogicalHeight();
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();

  background = {resources.GetOrFail<Daxo::Image>(layout.background), 0, 0, w, h};
  const Daxo::Image* picture = resources.GetOrFail<Daxo::Image>("controls/main/logo");
  logo.image = picture;
  switch (layout.place) {
    case LogoPlace::Centred:
      logo.width = picture->width;
      logo.height = picture->height;
      logo.x = (w - logo.width) / 2;
      break;
    case LogoPlace::Left750:
      logo.width = 750;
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
  PlaceMenu();

  const SExplorationHost* exploration = game->Exploration();
  const bool running = exploration != nullptr && exploration->gameRunning != 0;
  const bool playing = running && game->player.health > 0;
  bool continues = playing;
  if (!running) {
    continues = game->saveManager.SlotExists(0) ||
                (game->fileStore != nullptr && game->fileStore->OpenFile(SSaveManager::kQuickSaveName, true));
  }
  menuList.Clear();
  for (const MenuEntry& entry : kEntries) {
    if (entry.value == kContinue && !continues) continue;
    if (entry.value == kSaveGame && !playing) continue;
    if (entry.value == kLoadGame && anySlotSaved == 0) continue;
    menuList.AddValueItem(entry.value, entry.caption);
  }
  menuList.Refresh(false);
}

void SStateMain::PlaceMenu() {
  const int32_t w = game->logicalWidth;
  const int32_t h = game->logicalHeight;
  menuList.AddToWindowAt(this, (w - menuWidth) / 2, menuTop, menuWidth, h - menuBottomMargin - menuTop,
                         kMenuId);
  menuList.Setup(0xFF00FFFFu, 0xFF000000u, nullptr);
  menuList.alternativeColours = 1;
  menuList.selectedTopColour = 0xFF00FFFFu;
  menuList.selectedBottomColour = 0xFF062A86u;
  menuList.shadow = 1;
  menuList.shadowColour = 0xFF000000u;
  menuList.drawBackground = 0;
  menuList.drawFrame = 0;
  menuList.centred = 1;
  const int32_t percent = game->screenLayoutCode >= 27 ? 120 : 115;
  menuList.rowHeight = font->GetLineHeight() * percent / 100;
  menuList.wrap = 1;
  menuList.mayActivate = 1;
  menuList.deselectOutside = 1;
  menuList.clickSound = 0;
}

int32_t SStateMain::OnCommand(int32_t command) {
  if (command != kMenuId) return 0;
  const bool clicks = game->preferences.clickSoundIsEnabled && game->soundManager != nullptr;
  const int32_t now = int32_t(game->Milliseconds());
  if (menuList.activated == 0) {
    // A new row: one click, and an activation within the gap makes no second one.
    lastClickTime = now;
    if (clicks) game->soundManager->PlaySound(game->clickSound.get(), 8, false, false);
    return 0;
  }
  const int32_t value = menuList.GetSelectedValue();
  if (value == kOptions && clicks && now - lastClickTime >= clickGap)
    game->soundManager->PlaySound(game->clickSound.get(), 8, false, false);
  switch (value) {
    case kOptions:
    case kExtraWorlds:
      entryParams[0] = entryParams[1] = entryParams[2] = entryParams[3] = 0;
      suspended = 1;
      return value == kOptions ? SGame::kStateSettings : SGame::kStateWorkshopWorlds;
    default:
      // The other entries come with the rest of the front end.
      return 0;
  }
}

void SStateMain::Relayout() {
  BuildMenu();
  if (modalChild != nullptr) modalChild->Relayout();
}

void SStateMain::Draw() {
  // The menu has no background of its own: the title picture fills the screen.
  for (const PlacedPicture* picture : {&background, &logo}) {
    if (picture->image == nullptr) continue;
    display->DrawImageScaled(picture->x, picture->y, picture->image, picture->image->width,
                             picture->image->height, picture->width, picture->height);
  }
  SWindow::Draw();
}

int32_t SStateMain::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  pendingPrompt = 0;
  BuildMenu();
  lastClickTime = int32_t(SGameContext(game).Milliseconds());
  return 0;
}

int32_t SStateMain::Resume() {
  BuildMenu();
  return 0;
}
