/*
 * Each function turns a path macro set at build time into a string, kept in a function-local
 * static that is built on first call and then reused.
 */
#include "support/test_paths.h"

namespace tnx::test {

const std::string& DataDir() {
    static const std::string dir = TARNX_DATA_DIR;
    return dir;
}

const std::string& TestDataDir() {
    static const std::string dir = TARNX_TEST_DATA_DIR;
    return dir;
}

const std::string& ProgramDir() {
    static const std::string dir = TARNX_PROGRAM_DIR;
    return dir;
}

const std::string& SourceDir() {
    static const std::string dir = TARNX_SOURCE_DIR;
    return dir;
}

}  // namespace tnx::test
