#pragma once

namespace busway::content {

// "EngineShowcase": a small road scene with a bus, trees, particles, a lens flare and a HUD
// that shows what the renderer and the UI can do.
void RegisterShowcaseScene();

}  // namespace busway::content
