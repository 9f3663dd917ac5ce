/*
 * Runs small HUD behaviours through simulated frames and checks their effect: a countdown that
 * writes its label and may fail the level, a panel that hides itself and opens another, and the
 * components the content builders attach. The fixture publishes a hidden level handler and a
 * vehicle through static pointers. The tests change fuel, mode and panel fields on those two and
 * read the result back from flags, label text and active states. The statics must be in place
 * before a panel is shown. The last test builds real scenes instead and looks objects up by path.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "../../support/SceneFixture.h"
#include "content/hud/Hud.h"
#include "content/menus/Menus.h"
#include "content/wiring/Wiring.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/hud/DeactiveItself.h"
#include "game/hud/LevelFailCountDown.h"
#include "game/hud/SmoothCount.h"
#include "game/level/GameHandler.h"

using namespace engine;
using busway::DeactiveItself;
using busway::GameHandler;
using busway::LevelFailCountDown;

namespace {

// A level controller that only holds state: its object stays hidden, so it runs nothing itself.
class HudPanels : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject* holder = Make("GameHandler");
        // Hidden before the component is added, so the handler is not active even for the moment
        // of its creation.
        holder->SetActive(false);
        gh = holder->AddComponent<GameHandler>();
        GameHandler::Instance = gh;
        GameObject* busObj = Make("Bus");
        bus = busObj->AddComponent<VehicleController>();
        VehicleController::activePlayerVehicle = bus;
    }
    void TearDown() override {
        // The statics outlive a test, so a pointer left here could reach the next one.
        GameHandler::Instance = nullptr;
        VehicleController::activePlayerVehicle = nullptr;
        SceneFixture::TearDown();
    }
    GameHandler* gh = nullptr;
    VehicleController* bus = nullptr;
};

// The cases bracket the fuel limit: 0.09 still counts as empty and fails, 0.1 does not. The panel
// is shown with a dry tank each time, so only the level at the end can make the difference.
TEST_F(HudPanels, FuelEndCountdownRunsWhenItsPanelShowsAndFailsOnlyOnAnEmptyTank) {
    struct Case {
        float fuelAtEnd;
        bool fails;
    };
    for (Case c : {Case{0.0f, true}, Case{0.09f, true}, Case{0.1f, false}, Case{40.0f, false}}) {
        SCOPED_TRACE(c.fuelAtEnd);
        // Runs again on top of the framework's own call. It replaces gh and bus, so the failed
        // flag of one case does not carry into the next.
        SetUp();
        GameObject* panel = Make("FuelEndPanel");
        panel->SetActive(false);
        GameObject* label = Make("LevelFailCountDown", &panel->transform());
        auto* text = label->AddComponent<Text>("-");
        label->AddComponent<LevelFailCountDown>();
        bus->fuelTank = 0.0f;
        Advance(3.0f);
        EXPECT_EQ(text->text, "-");  // nothing until the panel is shown

        panel->SetActive(true);
        Frame();
        EXPECT_EQ(text->text, "7");
        // The first frame adds 1/60 s, so this stops at about 0.97 s, just inside the first
        // second. The next 0.1 s crosses into the second one and the label drops to 6.
        Advance(0.95f);
        EXPECT_EQ(text->text, "7");
        Advance(0.1f);
        EXPECT_EQ(text->text, "6");
        Advance(5.0f);
        EXPECT_EQ(text->text, "1");  // the seventh second
        // Changed only in the seventh second, which shows that the tank is read when the count
        // runs out and not when it starts.
        bus->fuelTank = c.fuelAtEnd;
        EXPECT_FALSE(gh->failed);
        Advance(0.9f);
        EXPECT_FALSE(gh->failed);
        Advance(0.1f);
        EXPECT_EQ(gh->failed, c.fails);
        EXPECT_EQ(text->text, "1");
    }
}

// The countdown sits on the panel itself here, and the panel is visible from the start, so 3.1 s
// bring it from 7 to 4. The ten hidden seconds exceed the four that were left, so a count still
// running would have failed the level.
TEST_F(HudPanels, HiddenPanelStopsItsCountdown) {
    GameObject* panel = Make("FuelEndPanel");
    auto* text = panel->AddComponent<Text>("-");
    panel->AddComponent<LevelFailCountDown>();
    bus->fuelTank = 0.0f;
    Advance(3.1f);
    EXPECT_EQ(text->text, "4");
    panel->SetActive(false);
    Advance(10.0f);
    EXPECT_FALSE(gh->failed);
    // Shown again it starts over from 7.
    panel->SetActive(true);
    Frame();
    EXPECT_EQ(text->text, "7");
}

TEST_F(HudPanels, SelfHidingPanelOpensTheNextPanelOfTheMode) {
    for (bool courtesy : {false, true}) {
        for (float time : {0.0f, 2.5f}) {
            SCOPED_TRACE(std::string(courtesy ? "courtesy " : "career ") + std::to_string(time));
            SetUp();
            GameObject* wheel = Make("WheelInput");
            GameObject* routes = Make("RoutePanel");
            wheel->SetActive(false);
            routes->SetActive(false);
            gh->WheelInput = wheel;
            gh->RoutePanel = routes;
            gh->CourtesyMode = courtesy;
            GameObject* tutorial = Make("tutorailPanel");
            tutorial->SetActive(false);
            tutorial->AddComponent<DeactiveItself>()->time = time;
            Advance(1.0f);
            EXPECT_FALSE(tutorial->activeSelf());

            tutorial->SetActive(true);
            if (time > 0) {
                // Stops at 2.45 s and then goes on to 2.55 s, on either side of the 2.5 s delay.
                // Until it ends, neither follow-up panel may open.
                Advance(time - 0.05f);
                EXPECT_TRUE(tutorial->activeSelf());
                EXPECT_FALSE(wheel->activeSelf() || routes->activeSelf());
                Advance(0.1f);
            } else {
                Frame();  // the first frame after it shows
            }
            EXPECT_FALSE(tutorial->activeSelf());
            // Exactly one of the two opens: the wheel in courtesy mode, the routes in career mode.
            EXPECT_EQ(wheel->activeSelf(), courtesy);
            EXPECT_EQ(routes->activeSelf(), !courtesy);
        }
    }
}

}  // namespace


namespace {

// Depth-first search that matches the first path segment at any depth and resolves the rest below
// it. For "TripInfo/MoneyRow/Money" it looks for an object named TripInfo, then asks it for
// "MoneyRow/Money". If that fails the search goes on into the children, so another object of the
// same name does not end it. A path without a slash is matched by name alone. Returns null when
// nothing fits.
GameObject* Deep(Transform* t, const std::string& path) {
    std::string head = path.substr(0, path.find('/'));
    if (t->gameObject()->name == head) {
        if (head == path) return t->gameObject();
        Transform* rest = t->Find(path.substr(head.size() + 1));
        if (rest) return rest->gameObject();
    }
    for (Transform* c : t->children())
        if (GameObject* g = Deep(c, path)) return g;
    return nullptr;
}

TEST_F(HudPanels, AuthoredScenesGetTheirCountersCountdownAndSelfHidingPanel) {
    GameObject* hud = busway::content::BuildDrivingHud(true);
    busway::content::BuildMainMenu();
    busway::content::WireAudio();
    Frame();
    // The second argument is a null pointer that only carries the component type; it is never
    // dereferenced. The roots are tried in order and the first match is kept.
    auto has = [&](const std::string& path, auto* type) {
        GameObject* found = nullptr;
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            if (!found) found = Deep(&root->transform(), path);
        EXPECT_NE(found, nullptr) << path;
        using T = std::remove_pointer_t<decltype(type)>;
        // EXPECT_NE does not leave the lambda, so a missing object has to be caught again before
        // its component is asked for.
        return found && found->GetComponent<T>() != nullptr;
    };
    EXPECT_TRUE(has("FuelEndPanel/Card/CountDownRing/LevelFailCountDown", (LevelFailCountDown*)nullptr));
    EXPECT_TRUE(has("tutorailPanel", (DeactiveItself*)nullptr));
    EXPECT_TRUE(has("TripInfo/passengerCountRow/passengerCount", (busway::SmoothCount*)nullptr));
    EXPECT_TRUE(has("TripInfo/MoneyRow/Money", (busway::SmoothCount*)nullptr));
    // The courtesy strip's passenger label is a plain text.
    EXPECT_FALSE(Deep(&hud->transform(), "passengerCount")->GetComponent<busway::SmoothCount>());
}

}  // namespace
