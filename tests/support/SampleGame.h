#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "common/PlayDriver.h"

namespace OrvaneTest {

// The sample data as the build makes it.
inline std::string SampleDataFolder() {
  return std::string(ORVANE_BINARY_DIR) + "/sampledata-out";
}
inline bool SampleDataIsBuilt() {
  return std::filesystem::exists(SampleDataFolder() + "/pdbs/OrvaneData.pdb");
}

// The real game on the sample data, started offscreen as `options` ask (their data is the sample's).
inline std::unique_ptr<OrvaneTools::PlayDriver> StartSampleGame(
    OrvaneTools::PlayDriver::Options options = {}) {
  options.data = SampleDataFolder();
  auto driver = std::make_unique<OrvaneTools::PlayDriver>(options);
  driver->Start();
  return driver;
}

// The same in an offscreen window of that size.
inline std::unique_ptr<OrvaneTools::PlayDriver> StartSampleGame(int32_t width, int32_t height) {
  OrvaneTools::PlayDriver::Options options;
  options.width = width;
  options.height = height;
  return StartSampleGame(options);
}

}  // namespace OrvaneTest
