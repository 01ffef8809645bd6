#pragma once

#include <string>

#include "common/TempDir.h"

namespace OrvaneTest {

using OrvaneTools::ReadWholeFile;
using OrvaneTools::TempDir;

// The folder of committed fixtures (tests/fixtures).
std::string FixturePath(const std::string& name);

}  // namespace OrvaneTest
