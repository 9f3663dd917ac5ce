#pragma once
#include <string>

namespace busway {

// Scene ids; each loads by its enumerator's name.
enum class Scene { SplashScreen = 0, MainMenu, ModeSelection, LevelSelection, LoadingScreen, GamePlay, HelicopterSelection };

// The scene name of an id, spelled as the enumerator.
const char* SceneName(Scene s);
// The id of a scene name; false when the name is not an enumerator.
bool SceneFromName(const std::string& name, Scene& out);

// Fades out over `seconds`, loads `scene` while the screen is covered, and fades back in.
void FadeToScene(const std::string& scene, float seconds);

}  // namespace busway
