#include "content/Scenes.h"

#include "content/showcase/Showcase.h"

namespace busway::content {

void RegisterAllScenes() {
    RegisterShowcaseScene();
}

}  // namespace busway::content
