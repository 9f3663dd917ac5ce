/*
 * Translates scene ids to names and back through one table, and passes scene changes to the
 * engine's fade.
 */
#include "game/frontend/Scene.h"

#include "engine/sdk/Fade.h"

namespace busway {

namespace {
// Must stay in enumerator order, since an id's value is its index: GamePlay is 5 and reads
// kNames[5]. The 7 in both lookups is this table's length.
constexpr const char* kNames[] = {"SplashScreen",  "MainMenu", "ModeSelection",      "LevelSelection",
                                  "LoadingScreen", "GamePlay", "HelicopterSelection"};
}

const char* SceneName(Scene s) {
    int i = static_cast<int>(s);
    return (i >= 0 && i < 7) ? kNames[i] : "";
}

// On failure out keeps its former value.
bool SceneFromName(const std::string& name, Scene& out) {
    for (int i = 0; i < 7; ++i)
        if (name == kNames[i]) {
            out = static_cast<Scene>(i);
            return true;
        }
    return false;
}

void FadeToScene(const std::string& scene, float seconds) { engine::Fade::Instance()->FadeOutLoadFadeIn(scene, seconds); }

}  // namespace busway
