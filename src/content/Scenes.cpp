/*
 * A single call runs the register function of each content module in turn, so a new group of
 * scenes needs its own call added to this list.
 */
#include "content/Scenes.h"

#include "content/hud/Hud.h"
#include "content/menus/Menus.h"
#include "content/props/Props.h"
#include "content/prefabs/bus/BusPreview.h"
#include "content/scenes/DrivingScenes.h"
#include "content/showcase/Showcase.h"
#include "content/world/World.h"

namespace busway::content {

void RegisterAllScenes() {
    RegisterShowcaseScene();
    RegisterMenuScenes();
    RegisterDrivingScenes();
    RegisterBusPreviewScene();
    RegisterWorldScenes();
    RegisterPropsScenes();
    RegisterHudPreviewScene();
}

}  // namespace busway::content
