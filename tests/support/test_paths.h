#pragma once
// Where the tests find the shipped data files, their own fixtures, the built programs and the
// source tree. The paths are compiled into one unit of the test support only, so that no other
// test unit holds a path of this clone and a second clone's build takes them from the compiler
// cache.

#include <string>

namespace tnx::test {

const std::string& DataDir();      // data/: the files shipped with the program
const std::string& TestDataDir();  // tests/data/: the tests' fixtures
const std::string& ProgramDir();   // the program folder of this build
const std::string& SourceDir();    // the top of the source tree

}  // namespace tnx::test
