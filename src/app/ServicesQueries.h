#pragma once
#include "app/Script.h"

namespace busway::app {

// events.last, events.count(NAME) from the analytics file; settings.<KEY> from the settings store;
// ads.showing (none, or the kind of full-screen ad on screen) and ads.banners.
void RegisterServicesQueries(ScriptHost& host);

}  // namespace busway::app
