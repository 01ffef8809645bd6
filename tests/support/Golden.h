#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/RgbaImage.h"

namespace OrvaneTest {

// Compares a frame with tests/golden/<name>.png; a difference image goes to the build tree's
// golden-diff folder. Building with ORVANE_UPDATE_GOLDEN=ON, or running with ORVANE_UPDATE_GOLDEN=1,
// overwrites the reference instead.
::testing::AssertionResult MatchesGoldenFrame(const OrvaneTools::RgbaImage& frame, const std::string& name);

}  // namespace OrvaneTest
