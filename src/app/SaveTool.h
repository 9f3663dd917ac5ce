#pragma once
#include <string>
#include <vector>

// `busway save path|show|check|reset`: args are the words after "save". Returns the exit code:
// 0 done (check: the file verifies), 1 check failed or the file could not be shown, 2 bad usage.
// The data folder must be set before the call.
int RunSaveTool(const std::vector<std::string>& args);
