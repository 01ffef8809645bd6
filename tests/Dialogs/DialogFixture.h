#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"
#include "Controls/SWindow.h"
#include "Core/SFont.h"
#include "Game/GameFixture.h"
#include "Game/SSoundManager.h"
#include "Objects/SSound.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "common/BmpWriter.h"
#include "hss/hssDevice.h"
#include "support/FontResources.h"
#include "support/TestControlPictures.h"
#include "support/TestSounds.h"

namespace OrvaneTest {

// Stands where a dialog's owner stands: records every command it receives with the interface sounds
// heard by then, and answers `answer`.
class RecordingOwner : public SWindow {
 public:
  int32_t OnCommand(int32_t command) override {
    std::string heard;
    if (game->clickSound->mixerSound != nullptr) heard += " first";
    if (game->resultClickSound->mixerSound != nullptr) heard += " second";
    received.push_back(std::to_string(command) + heard);
    return answer;
  }

  std::vector<std::string> received;
  int32_t answer = 77;
};

// The game fixture with the font, the test's control pictures (the stone borders in the thin border's
// 8-pixel pieces), small pictures under the button and frame ids, the character tables, the two
// interface sounds on a manual mixer, and a recording owner.
class DialogFixture : public GameFixture {
 protected:
  static constexpr int32_t kCorner = 8;  // the stone border's top-left piece

  void SetUp() override {
    GameFixture::SetUp();
    for (const char* id : {"controls/inventory/ok", "controls/inventory/okp", "controls/inventory/exit",
                           "controls/inventory/exitp"})
      Picture(id, 4, 4);
    Picture("controls/inventory/playerframe", 146, 146);
    // The inventory's quests page lays out over its background (h47).
    Picture("controls/inventory/background-quests16x9", 8, 8);
    fonts.Mount();
    game->font = std::make_unique<SFont>();
    game->font->Init(game.get());
    pictures.Install(*game);
    game->stoneBorder = pictures.border;
    game->stone2Border = pictures.border;
    game->skills.Init(game.get());
    game->races.Init(game.get());
    game->classes.Init(game.get());
    hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
    game->soundManager = std::make_unique<SSoundManager>(game.get());
    game->soundManager->Open(true, 10, 10, &game->musicChannels);
    game->preferences.clickSoundIsEnabled = true;
    game->preferences.showTooltips = true;
    ClearSounds();
    owner.Attach(game.get());
  }

  void TearDown() override {
    game->soundManager.reset();
    hssDevice::SetFactory(nullptr);
    game->font.reset();
    GameFixture::TearDown();
  }

  // Fresh interface sounds: none heard yet.
  void ClearSounds() {
    game->clickSound = WaveEntry(100, 10);
    game->resultClickSound = WaveEntry(200, 10);
  }
  // The interface sounds heard since the last clear ("first", "second", both or "").
  std::string Heard() {
    std::string heard;
    if (game->clickSound->mixerSound != nullptr) heard += "first";
    if (game->resultClickSound->mixerSound != nullptr) heard += heard.empty() ? "second" : " second";
    ClearSounds();
    return heard;
  }

  // The dialog attached to the game with the recording owner as its parent.
  void Own(SWindow& dialog) {
    dialog.Attach(game.get());
    dialog.parent = &owner;
  }

  static Rect RectOf(const SCtrl& c) { return Rect{c.x, c.y, c.width, c.height}; }

  // Small pictures under the inventory's backdrops and its tab panel, for tests that lay out the
  // inventory state.
  void WriteInventoryBackdrops() {
    for (const char* id : {"controls/inventory/background16x9", "controls/inventory/background16x10",
                           "controls/inventory/background4x3", "controls/inventory/background3x4",
                           "controls/inventory/background9x16", "controls/inventory/background10x16",
                           "controls/inventory/backgroundI9x16", "controls/inventory/backgroundI16x9",
                           "controls/inventory/panel"})
      Picture(id, 4, 4);
  }

  FontResources fonts;
  TestControlPictures pictures;
  RecordingOwner owner;

 private:
  void Picture(const char* id, int32_t width, int32_t height) {
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(width, height), 32);
    fonts.dir.WriteFile(std::string(id) + ".bmp", std::string(bmp.begin(), bmp.end()));
  }
};

}  // namespace OrvaneTest
