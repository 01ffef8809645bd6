#include "States/SStateMain.h"

#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/SGameContext.h"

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

}  // namespace

SStateMain::SStateMain() {
  drawBackground = 0;
}

SStateMain::~SStateMain() {
  suspended = 0;
  ClearChildren();
}

void SStateMain::BuildMenu() {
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
