#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "Core/SFont.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "Game/GameFixture.h"
#include "Platform/Window/Window.h"
#include "common/OffscreenDisplay.h"
#include "common/RgbaImage.h"
#include "support/FontResources.h"
#include "support/TestControlPictures.h"

namespace OrvaneTest {

// The game fixture drawing for real: an offscreen window with the OpenGL driver, the logical screen
// letterboxed into it, the game's font and the test's control pictures. Golden-frame tests of panels,
// windows and controls use it.
class GameGLFixture : public GameFixture {
 protected:
  // A window of windowWidth x windowHeight showing a logical screen of the layout code; a frame is
  // open afterwards.
  void OpenScreen(int32_t windowWidth, int32_t windowHeight, int32_t logicalWidth, int32_t logicalHeight,
                  int32_t layoutCode) {
    game->logicalWidth = logicalWidth;
    game->logicalHeight = logicalHeight;
    game->screenLayoutCode = layoutCode;
    window = std::make_unique<Platform::Window>("controls", windowWidth, windowHeight,
                                                Platform::Window::kWindowed);
    driver = nullptr;
    game->display = OrvaneTools::MakeGLDisplay(game.get(), window.get());
    gl = &OrvaneTools::GLDriverOf(*game->display);
    game->display->ComputeLetterbox(windowWidth, windowHeight, logicalWidth, logicalHeight);
    fonts.Mount();
    game->font = std::make_unique<SFont>();
    game->font->Init(game.get());
    pictures.Install(*game);
    ASSERT_TRUE(gl->BeginScene());
    gl->SetSampling2D();
  }

  OrvaneTools::RgbaImage Frame() { return OrvaneTools::EndFrame(*gl); }

  void TearDown() override {
    if (game != nullptr) {
      game->font.reset();
    }
    // The game, its clock and folders go before the window its display draws into.
    game.reset();
    FakeClock::Remove();
    Daxo::Folders::SetSavedGamesOverride("");
    GameFixture::TearDown();
    window.reset();
  }

  FontResources fonts;
  TestControlPictures pictures;
  std::unique_ptr<Platform::Window> window;
  DisplayDriverGL* gl = nullptr;
};

}  // namespace OrvaneTest
