#pragma once

#include <string>

#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Main/GameSetup.h"
#include "Objects/TablesGame.h"

namespace OrvaneTest {

// A tables game whose resources are the built sample data, with the media store ready to load a
// package's pictures.
class SampleDataGame : public TablesGame {
 protected:
  static inline const std::string kSampleData = std::string(ORVANE_BINARY_DIR) + "/sampledata-out";

  void SetUp() override {
    TablesGame::SetUp();
    Resources().RemovePaths();
    Resources().ClearCache();
    GameSetup::RegisterResourceFactories();
    Resources().AddPath(kSampleData);
    game->mediaStore.Init(game.get());
  }

  void TearDown() override {
    game->mediaStore.Release();
    TablesGame::TearDown();
    Resources().RemovePaths();
    Resources().ClearCache();
  }

  static Daxo::ResourceSystem& Resources() { return Daxo::ResourceSystem::Instance(); }
};

}  // namespace OrvaneTest
