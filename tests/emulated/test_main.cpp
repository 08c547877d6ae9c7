// The emulated chip lives in a umockdev testbed, which only a process under umockdev-wrapper sees:
// ctest starts the tests that way, and a run by hand re-runs itself so.
#include <gtest/gtest.h>

#include "support/emulated/emulated_ftdi.h"

int main(int argc, char** argv) {
    tnx::testing::RunUnderUmockdev(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
