#include <gtest/gtest.h>

#include <memory>

#include "Display/Display.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "Platform/Window/Window.h"
#include "common/ViewScene.h"
#include "support/Golden.h"

namespace OrvaneTest {
namespace {

constexpr int32_t kWidth = 380;
constexpr int32_t kHeight = 240;

std::unique_ptr<DisplayDriver> MakeGL(Display* display) {
  return std::make_unique<DisplayDriverGL>(display);
}

class CellViewGoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<Platform::Window>("cells", kWidth, kHeight, Platform::Window::kWindowed);
    display_ = std::make_unique<Display>(nullptr, &MakeGL);
    static_cast<DisplayDriverGL*>(display_->driver.get())->CreateDeviceOnWindow(window_.get(), false);
    display_->camera.SetViewWidth(0);
    display_->dungeonView = &scene_.view;
  }

  void TearDown() override {
    display_.reset();
    window_.reset();
  }

  OrvaneTools::RgbaImage Render() {
    auto* driver = static_cast<DisplayDriverGL*>(display_->driver.get());
    EXPECT_TRUE(driver->BeginScene());
    driver->FillRect(0xFF000000u, 0, 0, kWidth, kHeight);
    display_->RenderDungeonView();
    driver->EndScene();
    OrvaneTools::RgbaImage image;
    driver->ReadBackBuffer(image.pixels, &image.width, &image.height);
    return image;
  }

  struct Shot {
    int32_t column;
    int32_t row;
    int32_t facing;
    const char* name;
  };

  void Expect(const Shot& shot) {
    scene_.Place(shot.column, shot.row, shot.facing);
    EXPECT_TRUE(MatchesGoldenFrame(Render(), shot.name));
  }

  std::unique_ptr<Platform::Window> window_;
  std::unique_ptr<Display> display_;
  OrvaneTools::ViewScene scene_;
};

TEST_F(CellViewGoldenTest, DungeonFromSeveralCellsAndFacings) {
  scene_.MakeDungeon();
  const Shot shots[] = {
      {3, 7, 0, "cells_corridor_north"},    {3, 3, 0, "cells_room_north"},
      {1, 3, 270, "cells_room_east"},       {3, 3, 180, "cells_room_south"},
      {3, 6, 20, "cells_corridor_turning"}, {1, 3, 30, "cells_room_turning"},
  };
  for (const Shot& shot : shots) Expect(shot);
}

TEST_F(CellViewGoldenTest, OutdoorTileWithTerrain) {
  scene_.MakeOutdoor();
  const Shot shots[] = {
      {3, 5, 0, "cells_outdoor_north"},
      {5, 2, 90, "cells_outdoor_west"},
      {1, 5, 330, "cells_outdoor_turning"},
  };
  for (const Shot& shot : shots) Expect(shot);
}

}  // namespace
}  // namespace OrvaneTest
