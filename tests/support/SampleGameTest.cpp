#include "support/SampleGameTest.h"

#include "Controls/SCtrl.h"
#include "Platform/Window/SyntheticInput.h"
#include "support/SampleGame.h"

namespace OrvaneTest {

void SampleGameTest::SetUp() {
  ASSERT_TRUE(SampleDataIsBuilt()) << "build the sample-data target first";
}

void SampleGameTest::TearDown() {
  driver.reset();
  StatsAndAchievements::instance = nullptr;
  stats.reset();
}

void SampleGameTest::StartGame(int32_t width, int32_t height) {
  driver.reset();
  StatsAndAchievements::instance = nullptr;
  stats = std::make_unique<StatsAndAchievements>();
  StatsAndAchievements::instance = stats.get();
  driver = StartSampleGame(width, height);
  steam.RunCallbacks();
}

void SampleGameTest::Click(const SCtrl& control) {
  const int32_t x = control.x + control.width / 2;
  const int32_t y = control.y + control.height / 2;
  driver->Input().Button(Platform::SyntheticInput::kLeft, true, x, y);
  driver->Input().Button(Platform::SyntheticInput::kLeft, false, x, y);
}

}  // namespace OrvaneTest
