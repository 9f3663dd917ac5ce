#pragma once
#include <string>

namespace busway::testing {

// Everything a test can leave behind in the process: the engine's scenes and clock, the random
// generator, the save record and its write state, the local services, the log, the platform
// flags, the input overrides, the settings of the vehicle package and the BUSWAY_* environment.
// Reset before and after every test (the test program's main installs it), so that tests pass
// in any order and in one process.
void ResetProcessState();

// A fresh data folder of the test's own, removed after it; a test may set another.
const std::string& TestDataFolder();

}  // namespace busway::testing
