/*
 * Takes the program from its options to an exit code. Start prepares the one session and builds
 * the first scene, Step advances it by a frame, Finish tears it down, and Run chains the three.
 * They share g_session, so Step and Finish may be called only after Start has returned -1. Within
 * a step the script acts first, then the autopilot, then the engine frame, so both act on what the
 * previous frame left.
 */
#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/Autopilot.h"
#include "app/Bindings.h"
#include "app/Script.h"
#include "content/audio/Sounds.h"
#include "engine/app/Application.h"
#include "engine/app/Platform.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/FileIO.h"
#include "engine/input/Input.h"
#include "engine/render/FrameReadout.h"
#include "engine/render/Quality.h"
#include "game/level/GameHandler.h"
#if __has_include("app/SaveTool.h")
#include "app/SaveTool.h"
#define BUSWAY_HAS_SAVE_TOOL 1
#endif

namespace busway::app {

// A name with a slash is matched from a root: "A/B/C" looks for a root "A" and then "B/C" under
// it, moving on to other roots if that fails. A plain name is searched depth first through every
// loaded scene, and the first match wins, so a duplicate name gives the earliest one. Returns null
// when nothing matches.
engine::GameObject* FindAny(const std::string& path) {
    using engine::GameObject;
    using engine::Transform;
    bool byPath = path.find('/') != std::string::npos;
    for (engine::Scene* s : engine::Engine::Get().loadedScenes()) {
        for (GameObject* r : s->GetRootGameObjects()) {
            if (byPath) {
                size_t slash = path.find('/');
                if (r->name != path.substr(0, slash)) continue;
                if (Transform* t = r->transform().Find(path.substr(slash + 1))) return t->gameObject();
                continue;
            }
            std::vector<Transform*> stack{&r->transform()};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                if (t->gameObject()->name == path) return t->gameObject();
                // Children are pushed last to first so that they come off the stack in their own
                // order.
                for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
            }
        }
    }
    return nullptr;
}

// What the three steps share. The runner is declared after the host it is given, so it is
// destroyed before it. rc stays 0 unless the script, the autopilot or the time limit sets it.
struct Session {
    Options o;
    std::unique_ptr<Autopilot> bot;
    ScriptHost host;
    std::unique_ptr<ScriptRunner> runner;
    bool scripted = false;
    double last = 0;
    int rc = 0;
};

namespace {
std::unique_ptr<Session> g_session;

// A scene's build leaves megabytes of freed scratch (per-prop meshes, merged cells' growth,
// navigation tiles) between the blocks the scene keeps, and glibc hands back only what lies at
// the heap's top. Once the new scene has drawn its first frames the free pages go back, so the
// drive that follows reuses less than it would otherwise keep.
class HeapTrim : public engine::EngineSystem {
public:
    void SceneChanged(engine::Scene&) override { frames_ = 3; }
    // Counts 3, 2, 1 and trims on the third frame end after a scene change, then idles at 0.
    // Another change before that starts the count again.
    void EndFrame() override {
        if (frames_ == 0 || --frames_ > 0) return;
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }

private:
    int frames_ = 0;
};
HeapTrim g_heapTrim;
}  // namespace

int Start(const Options& o) {
    using namespace engine;
    g_session = std::make_unique<Session>();
    Session& S = *g_session;
    S.o = o;
    Application::SetPersistentDataPath(o.dataDir.empty() ? Application::DefaultDataPath() : o.dataDir);
    // Two copies on one folder would each overwrite the other's save. The save tool's read-only
    // commands look without the lock, so they work while the game runs.
    bool readOnlyTool = o.saveTool && o.saveArgs.size() == 1 && (o.saveArgs[0] == "path" || o.saveArgs[0] == "check");
    std::string lockError;
    Application::FolderLock lock = readOnlyTool ? Application::FolderLock::Held : Application::LockDataFolder(lockError);
    if (lock == Application::FolderLock::Busy) {
        std::fprintf(stderr, "busway: %s; close it first, or use another --data-dir\n", lockError.c_str());
        return 2;
    }
    // Set after the lock test, so a copy turned away as busy leaves the running game's log alone.
    Debug::SetLogFile(Application::persistentDataPath() + "/busway.log");
    if (lock == Application::FolderLock::Unavailable) Debug::LogWarning("Data folder not locked: " + lockError);
    Debug::SetEcho(o.verbose);

    if (o.saveTool) {
#ifdef BUSWAY_HAS_SAVE_TOOL
        return RunSaveTool(o.saveArgs);
#else
        std::fprintf(stderr, "busway: the save tool is not available yet\n");
        return 2;
#endif
    }

    std::vector<ScriptLine> script;
    // The script and the autopilot mode are checked before the platform starts, so a mistake in
    // either is reported without a window opening.
    if (!o.script.empty()) {
        std::string text, error;
        if (!engine::ReadFile(o.script, text, error)) {
            std::fprintf(stderr, "busway: cannot read script '%s': %s\n", o.script.c_str(), error.c_str());
            return 2;
        }
        if (auto err = ParseScript(text, script)) {
            std::fprintf(stderr, "%s:%d: %s\n", o.script.c_str(), err->line, err->message.c_str());
            return 2;
        }
    }

    if (!o.autopilot.empty()) {
        AutopilotMode mode;
        if (auto e = ParseAutopilotMode(o.autopilot, mode)) {
            std::fprintf(stderr, "busway: %s\n", e->c_str());
            return 2;
        }
        S.bot = std::make_unique<Autopilot>(mode, stdout);
    }

    Random::InitState(o.seedSet ? o.seed : unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));

    // Naming a quality turns the automatic choice off, and so does running headless.
    engine::RenderQuality::automatic = o.quality.empty() && !o.headless;
    if (!o.quality.empty()) engine::RenderQuality::Parse(o.quality, engine::RenderQuality::level);

    Platform::Config pc;
    pc.headless = o.headless;
    pc.fullscreen = o.fullscreen;
    // Both sizes must be given; a width alone leaves the platform's default in place.
    if (o.width > 0 && o.height > 0) {
        pc.width = o.width;
        pc.height = o.height;
    }
    std::string err;
    // The tunes take longest of all the start-up work: they are set going before the window opens.
    busway::content::SetSpeechEnabled(!o.headless);
    busway::content::StartWarmingSoundCache();
    if (!Platform::Init(pc, err)) {
        std::fprintf(stderr, "busway: %s (try --headless)\n", err.c_str());
        return 1;
    }

    if (!o.headless) FrameReadout::Install(o.showFps);

    InstallBindings(S.host, o);

    std::string first = o.scene.empty() ? FirstScene() : o.scene;
    if (!SceneManager::Exists(first)) {
        std::fprintf(stderr, "busway: no scene named '%s'; scenes:", first.c_str());
        for (auto& n : SceneManager::Names()) std::fprintf(stderr, " %s", n.c_str());
        std::fprintf(stderr, "\n");
        // Run does not call Finish when Start fails, so the platform opened above has to be closed
        // here.
        Platform::Shutdown();
        return 2;
    }
    // Added before the first load so that the first scene's change starts the trim count too.
    Engine::Get().AddSystem(&g_heapTrim, 1000);
    SceneManager::LoadScene(first);
    Engine::Get().Frame(0.0f);  // builds the first scene

    // Made even without a script, with an empty list of lines; Step consults it only when scripted
    // is set.
    S.runner = std::make_unique<ScriptRunner>(std::move(script), S.host, o.script);
    S.scripted = !o.script.empty();
    // Taken after the first scene is built, or the build time would arrive as one huge first
    // frame.
    S.last = Platform::Now();
    return -1;
}

bool Step() {
    using namespace engine;
    Session& S = *g_session;
    const Options& o = S.o;
    if (Application::quitRequested()) return false;
    if (!Platform::PumpEvents()) return false;
    if (S.scripted && !S.runner->Step()) {
        S.rc = S.runner->exitCode();
        return false;
    }
    if (S.bot && !S.bot->Step()) {
        S.rc = S.bot->exitCode();
        return false;
    }
    float dt;
    if (o.headless) {
        // A fixed step makes simulated time independent of the machine's speed: 60 steps are one
        // second.
        dt = 1.0f / 60.0f;
    } else {
        double now = Platform::Now();
        dt = float(now - S.last);
        S.last = now;
    }
    Engine::Get().Frame(dt);
    Platform::Present();
    // In the main menu Escape is the back control and in a level the pause; elsewhere it
    // closes the window.
    if (!o.headless && Input::GetKeyDown(Key::Escape) && SceneManager::GetActiveScene().name != "MainMenu" &&
        !GameHandler::Instance)
        return false;
    // The limit is in simulated seconds and is tested after the frame; zero or less means no
    // limit. Reaching it is a failure for a script or autopilot that has not ended by itself, but
    // a normal end for a plain run.
    if (o.seconds > 0 && Time::unscaledTime >= o.seconds) {
        if (S.scripted) {
            std::fprintf(stderr, "busway: stopped after %.1f simulated seconds\n", o.seconds);
            S.rc = 1;
        }
        if (S.bot) {
            S.bot->GiveUp(o.seconds);
            S.rc = 1;
        }
        return false;
    }
    return true;
}

// Holds and bindings are let go while the engine still has its objects, and those are cleared
// while the platform is still up. The exit code is copied out before the session goes, because S
// refers into it.
int Finish() {
    using namespace engine;
    Session& S = *g_session;
    if (S.host.releaseHolds) S.host.releaseHolds();
    ShutdownBindings();
    Engine::Get().ResetAll("Quit");
    Engine::Get().RemoveSystem(&g_heapTrim);
    Platform::Shutdown();
    int rc = S.rc;
    g_session.reset();
    return rc;
}

// Gives an empty string when there is no session, so it can be called before Start and after
// Finish.
std::string Query(const std::string& q) { return g_session ? g_session->host.Evaluate(q) : std::string(); }

int Run(const Options& o) {
    if (int rc = Start(o); rc >= 0) {
        g_session.reset();
        // Also reached from returns made before the warm-up was started, so this call has to cope
        // with there being nothing to finish.
        busway::content::FinishWarmingSoundCache();
        return rc;
    }
    while (Step()) {
    }
    int rc = Finish();
    busway::content::FinishWarmingSoundCache();
    return rc;
}

}  // namespace busway::app
