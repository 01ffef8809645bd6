#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/RgbaImage.h"

namespace OrvaneTest {

// Compares a frame with tests/golden/<name>.png; a difference image goes to the build tree's
// golden-diff folder. Building with ORVANE_UPDATE_GOLDEN=ON, or running with ORVANE_UPDATE_GOLDEN=1,
// overwrites the reference instead.
::testing::AssertionResult MatchesGoldenFrame(const OrvaneTools::RgbaImage& frame, const std::string& name);

// Compares the bytes a writer gives with a committed file (a fuzz seed), `path` relative to the source
// tree, byte for byte. The same switch as the golden frames rewrites the file instead.
::testing::AssertionResult MatchesCommittedSeed(const std::vector<uint8_t>& bytes, const std::string& path);

// A database image with its creation and modification dates (the clock's) set to one fixed date, so
// that a seed written now compares equal later.
std::vector<uint8_t> WithFixedDates(std::vector<uint8_t> bytes);

}  // namespace OrvaneTest
