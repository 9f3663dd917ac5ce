/*
 * Plays the game unattended, one decision per step, and turns the outcome into an exit code. Each
 * step first notes a change of scene or coins, then deals with a full-screen ad, and only then
 * passes control to the menu or level part. Delays are measured in unscaled engine time. A run
 * ends through Finish or GiveUp, which set done_, and from then on Step returns false.
 */
#include "app/Autopilot.h"

#include <cstdlib>

#include "app/AutopilotKit.h"
#include "engine/core/Engine.h"
#include "engine/sdk/Ads.h"
#include "engine/ui/UIQueries.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/GameHandler.h"
#include "game/modes/CareerMap.h"
#include "game/state/SaveData.h"

namespace busway::app {

using engine::VehicleController;
using namespace autopilot;

namespace {
int Coins() { return SaveData::Instance->UserCoins; }
}  // namespace

// Returns nothing on success and the error text otherwise; out is written only on success. A
// number that is malformed or out of range falls through to the message at the end.
std::optional<std::string> ParseAutopilotMode(const std::string& text, AutopilotMode& out) {
    if (text == "career") {
        out = {true, 0, 0};
        return std::nullopt;
    }
    const std::string car = "career:";
    const int stations = TheCareerMap().StationCount(), levels = TheCareerMap().CourtesyLevelCount();
    // A number below `below`, of one or two digits; a station's written plainly ("3", not "03").
    auto number = [](const std::string& n, int below, bool plain) {
        // Allowing digits only, and two at most, keeps signs, spaces and overflow away from atoi.
        if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos) return -1;
        int v = std::atoi(n.c_str());
        if (plain && n != std::to_string(v)) return -1;
        return v < below ? v : -1;
    };
    if (text.rfind(car, 0) == 0) {
        int s = number(text.substr(car.size()), stations, true);
        if (s >= 0) {
            out = {true, 0, s};
            return std::nullopt;
        }
    }
    if (text == "courtesy") {
        out = {false, 0};
        return std::nullopt;
    }
    const std::string pre = "courtesy:";
    if (text.rfind(pre, 0) == 0) {
        // Leading zeros are accepted here, unlike for a station: "courtesy:03" is level 3, while
        // "career:03" is an error.
        int level = number(text.substr(pre.size()), levels, false);
        if (level >= 0) {
            out = {false, level};
            return std::nullopt;
        }
    }
    return "--autopilot needs career, career:STATION (0 to " + std::to_string(stations - 1) +
           "), courtesy or courtesy:LEVEL (LEVEL 0 to " + std::to_string(levels - 1) + "), got '" + text + "'";
}

Autopilot::Autopilot(AutopilotMode mode, std::FILE* out) : mode_(mode), out_(out) {
    Say(std::string("autopilot: ") + (mode.career ? "career from station " + std::to_string(mode.station)
                                                  : "courtesy level " + std::to_string(mode.level)));
}

Autopilot::~Autopilot() = default;

void Autopilot::Say(const std::string& line) {
    std::fprintf(out_, "[%7.1f] %s\n", engine::Time::unscaledTime, line.c_str());
    std::fflush(out_);
}

// Called step after step while something is pending, so it speaks only when the reason changes.
// Press clears the reason, which lets the same wait be announced again after a tap.
void Autopilot::Waiting(const std::string& what) {
    if (waiting_ == what) return;
    waiting_ = what;
    Say("waiting for " + what);
}

bool Autopilot::Press(const std::string& op) {
    // PressButton answers with an empty text when the press worked, so any text means it did not.
    if (!engine::PressButton("@" + op).empty()) return false;
    waiting_.clear();
    // A player needs a moment between taps.
    nextPress_ = engine::Time::unscaledTime + 0.6;
    return true;
}

bool Autopilot::Step() {
    if (done_) return false;
    double now = engine::Time::unscaledTime;
    std::string scene = engine::SceneManager::GetActiveScene().name;
    if (scene != scene_) {
        scene_ = scene;
        waiting_.clear();
        Say("scene " + scene);
        // What was learnt about the route, the stop and the bus's position belongs to the scene
        // just left.
        haveRoute_ = false;
        atStop_ = false;
        levelStart_ = now;
        engineOffSince_ = -1.0;
        haveLastPos_ = false;
    }
    int c = Coins();
    if (startCoins_ < 0 && scene == "MainMenu") {
        // The menu has loaded the save by now.
        startCoins_ = c;
        Say("coins " + std::to_string(c) + " start");
    }
    // Both values start out negative, meaning not known yet, so nothing is reported until the menu
    // has been seen. Going from 100 to 150 prints "coins 150 (+50)".
    if (startCoins_ >= 0 && coins_ >= 0 && c != coins_) {
        char b[64];
        std::snprintf(b, sizeof b, "coins %d (%+d)", c, c - coins_);
        Say(b);
    }
    coins_ = c;

    // A full-screen ad covers everything; close it once it has had a moment on screen.
    if (engine::sdk::AdNetwork::showing()) {
        if (adSince_ < 0) adSince_ = now;
        // The level part is not reached while an ad shows, so the pedals are set here.
        if (auto* v = VehicleController::activePlayerVehicle.get()) Hold(*v, Pedals{0, 1, 0});
        if (now - adSince_ > 1.5 && now >= nextPress_) {
            if (engine::PressButton("AdClose").empty()) nextPress_ = now + 0.6;
            else Waiting("the ad to close");
        }
        // The run goes on, but menu and level are skipped for as long as the ad is up.
        return true;
    }
    adSince_ = -1.0;

    if (scene == "MainMenu") Menu();
    else if (scene == "CarrerMode" || scene == "CourtesyModeNew") Level();
    else Waiting("scene " + scene + " to pass");
    return !done_;
}

void Autopilot::Level() {
    GameHandler* gh = GameHandler::Instance.get();
    if (!gh) return Waiting("the level controller");
    if (!levelSeen_) {
        levelSeen_ = true;
        lastSeated_ = 0;
    }
    // The end states are tested before the loading screen and the bus, so a finished level ends
    // the run even when there is no bus.
    if (gh->passed) {
        Say("level passed in " + GameHandler::FormatLevelTime(gh->GameTime) + ", reward " +
            std::to_string(SaveData::Instance->routeReward));
        return Finish(true);
    }
    if (gh->failed) {
        Say("level failed");
        return Finish(false);
    }
    VehicleController* v = VehicleController::activePlayerVehicle.get();
    if (Shown(gh->LoadingScrenPanel)) return Waiting("the level to load");
    if (!v) return Waiting("the bus");
    Watch(*gh);
    Panels(*gh, *v);
    // Tested again in case the calls above have ended the run.
    if (!done_) Drive(*gh, *v);
}

void Autopilot::Finish(bool passed) {
    done_ = true;
    exitCode_ = passed ? 0 : 1;
    outcome_ = passed ? "passed" : "failed";
    // Hands the bus back, so that it does not keep the autopilot's last input.
    if (auto* v = VehicleController::activePlayerVehicle.get()) v->ClearScriptedInput();
    Summary();
}

// Does nothing once the run has ended, so an earlier outcome and its exit code stand.
void Autopilot::GiveUp(double seconds) {
    if (done_) return;
    char b[96];
    std::snprintf(b, sizeof b, "gave up after %.0f simulated seconds", seconds);
    Say(b);
    if (!waiting_.empty()) Say("was waiting for " + waiting_);
    outcome_ = "gave up";
    exitCode_ = 1;
    done_ = true;
    Summary();
}

void Autopilot::Summary() {
    int c = Coins();
    char b[256];
    // If the menu was never reached there is no starting amount, and the change is shown as +0.
    std::snprintf(b, sizeof b,
                  "summary: %s; stops %d, passengers seated %d, requests %d, activities %d, fuel %d; coins %d (%+d); "
                  "%.0f s",
                  outcome_.c_str(), stopsReached_, seated_, requests_, activities_, fuelBuys_, c,
                  startCoins_ < 0 ? 0 : c - startCoins_, engine::Time::unscaledTime);
    Say(b);
}

}  // namespace busway::app
