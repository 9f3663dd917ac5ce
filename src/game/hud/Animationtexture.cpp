/*
 * Advances a texture offset every frame, even while the renderer is disabled, and writes it to the
 * material when enabled.
 */
#include "game/hud/Animationtexture.h"

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace busway {

void Animationtexture::LateUpdate() {
    uvOffset += Animationspeed * engine::Time::deltaTime;
    auto* r = GetComponent<engine::MeshRenderer>();
    if (r && r->enabled()) r->material()->mainTextureOffset = uvOffset;
}

}  // namespace busway
