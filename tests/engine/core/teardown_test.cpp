// A program may end with a scene still loaded (a tool that returns from main, an exit() from deep
// inside): the engine's teardown must then not crash, whatever the order statics go in.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "content/Scenes.h"
#include "engine/core/Engine.h"

namespace {

int ExitWithSceneLoaded(const char* scene) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        busway::content::RegisterAllScenes();
        engine::SceneManager::LoadScene(scene);
        engine::Engine::Get().Frame(0.0f);
        engine::Engine::Get().Advance(0.5f);
        std::exit(0);  // runs every static destructor with the scene in place
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(EngineTeardown, ExitWithASceneLoadedEndsCleanly) {
    for (const char* scene : {"MainMenu", "CourtesyModeNew", "EngineShowcase"}) {
        SCOPED_TRACE(scene);
        for (int run = 0; run < 3; ++run) EXPECT_EQ(ExitWithSceneLoaded(scene), 0);
    }
}

}  // namespace
