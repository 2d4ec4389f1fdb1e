// The main of every test executable: the process starts as every program does, then runs
// GoogleTest.
#include <gtest/gtest.h>

#include "platform/runtime/process_signals.h"

int main(int argc, char** argv) {
    corvane::IgnoreFileSizeSignal();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
