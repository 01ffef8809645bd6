/*
 * Builds fixture paths from the source folder compiled into the binary.
 */
#include "support/TempDir.h"

namespace OrvaneTest {

std::string FixturePath(const std::string& name) {
  return std::string(ORVANE_SOURCE_DIR) + "/tests/fixtures/" + name;
}

}  // namespace OrvaneTest
