#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Keep test output readable; tests capture the lines they assert on.
  eng::Log::SetStderr(std::getenv("BRINEWICK_TEST_LOG") != nullptr);
  return RUN_ALL_TESTS();
}
