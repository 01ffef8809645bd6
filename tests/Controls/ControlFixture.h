#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls/SWindow.h"
#include "Core/SFont.h"
#include "Game/GameFixture.h"
#include "support/FontResources.h"
#include "support/TestControlPictures.h"

namespace OrvaneTest {

// A window that logs the commands it gets and answers them with a set result.
class CommandLog : public SWindow {
 public:
  int32_t OnCommand(int32_t command) override {
    commands.push_back(command);
    return answer;
  }
  std::vector<int32_t> commands;
  int32_t answer = 0;
};

// The game fixture with the game's font (DejaVu Sans at the recording display's scale 1), the test's
// control pictures and a window that logs its commands.
class ControlFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    fonts.Mount();
    game->font = std::make_unique<SFont>();
    game->font->Init(game.get());
    pictures.Install(*game);
    window.Attach(game.get());
    lineHeight = game->font->GetLineHeight();
  }
  void TearDown() override {
    game->font.reset();
    GameFixture::TearDown();
  }

  // The texts the driver drew, in order.
  std::vector<std::string> DrawnTexts() const {
    std::vector<std::string> texts;
    for (const auto& call : driver->Calls())
      if (call.name == "DrawText") texts.push_back(call.text);
    return texts;
  }

  FontResources fonts;
  TestControlPictures pictures;
  CommandLog window;
  int32_t lineHeight = 0;
};

}  // namespace OrvaneTest
