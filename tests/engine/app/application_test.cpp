/*
 * Checks the application services: which addresses may be opened, how settings read back, and how
 * focus and pause reach components. Application keeps its state in statics, so the fixture resets
 * it around each test. Focus and pause arrive either through the Simulate calls or as SDL events
 * given to HandleEvent, and a small component records the callbacks that result.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Writes each callback down as a word, so that one comparison of the list catches missing,
// repeated and misordered calls alike.
struct FocusWatcher : Component {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

class ApplicationTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Application::SetHeadless(true);
        Application::ResetServices();
    }
    // Resets the services before the base fixture goes, the reverse of SetUp, so no setting leaks
    // into later tests.
    void TearDown() override {
        Application::ResetServices();
        SceneFixture::TearDown();
    }
};

}  // namespace

TEST_F(ApplicationTest, OpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case, something must follow the slashes, and a space
    // or line break refuses the whole address.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"http://example.com/a?b=c&d=e", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n; rm -rf", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Clears the last opened address; otherwise a refused case would still read back the one
        // opened before it.
        Application::ResetServices();
        EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
        EXPECT_EQ(Application::lastOpenedURL(), c.opens ? c.url : "") << c.url;
    }
}

TEST_F(ApplicationTest, SettingsHaveDefaultsAndReadBack) {
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    // Zero is not kept as a rate: it reads back as -1, the same as the default.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);

    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);

    // The figure depends on the machine, so only a low bound can be checked.
    EXPECT_GT(Application::systemMemorySize(), 64);
}

TEST_F(ApplicationTest, FocusAndPauseReachLiveComponents) {
    auto* w = Make("Watcher")->AddComponent<FocusWatcher>();
    auto* hidden = Make("Hidden")->AddComponent<FocusWatcher>();
    // Lets both watchers start before one is hidden, so the hidden one is silent because it is
    // inactive, not because it never woke.
    Frame();
    hidden->gameObject()->SetActive(false);
    Application::SimulateFocus(false);
    Application::SimulatePause(true);
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(Application::isPaused());
    Application::SimulatePause(false);
    Application::SimulateFocus(true);
    EXPECT_EQ(w->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_TRUE(hidden->seen.empty());
}

TEST_F(ApplicationTest, WindowEventsBecomeFocusAndPauseOnce) {
    auto* w = Make("Watcher")->AddComponent<FocusWatcher>();
    Frame();
    // SDL_Event is a union. The window field has meaning only for SDL_WINDOWEVENT, so the app
    // events pass 0 for it.
    auto send = [](Uint32 type, Uint8 windowEvent) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        Application::HandleEvent(&e);
    };
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);  // repeated by some window managers
    send(SDL_APP_WILLENTERBACKGROUND, 0);
    send(SDL_APP_DIDENTERFOREGROUND, 0);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESIZED);
    // Six events give four calls: the second focus loss changes nothing, and a resize concerns
    // neither focus nor pause.
    EXPECT_EQ(w->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}
