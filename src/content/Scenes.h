#pragma once

namespace busway::content {

// Registers every authored scene with the scene manager.
void RegisterAllScenes();

}  // namespace busway::content
