#include <gtest/gtest.h>

#include "support/FatalHook.h"

int main(int argc, char** argv) {
  OrvaneTest::SetUpTestProcess();
  ::testing::InitGoogleTest(&argc, argv);
  // Death tests re-run the binary: safe with the threads that SDL and the clock start.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
