#pragma once

#include <string>

namespace OrvaneTest {

// The scripted play runs of the end-to-end tests.
inline std::string PlayScriptsFolder() {
  return std::string(ORVANE_SOURCE_DIR) + "/tests/e2e/play";
}

}  // namespace OrvaneTest
