#pragma once
#include <string>

#include "app/App.h"
#include "app/Script.h"

namespace busway::app {

// Registers the scenes and connects the scenario commands and queries to the subsystems.
void InstallBindings(ScriptHost& host, const Options& o);
void ShutdownBindings();
// The scene the game starts in when --scene is not given.
std::string FirstScene();

}  // namespace busway::app
