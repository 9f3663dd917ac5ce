#include "content/Scenes.h"

#include "content/prefabs/bus/BusPreview.h"
#include "content/showcase/Showcase.h"

namespace busway::content {

void RegisterAllScenes() {
    RegisterShowcaseScene();
    RegisterBusPreviewScene();
}

}  // namespace busway::content
