// The bot in the main menu: through the screens a player taps to the chosen mode and level.
#include "app/Autopilot.h"

#include "app/App.h"
#include "app/AutopilotKit.h"
#include "engine/core/Engine.h"

namespace busway::app {

using engine::GameObject;
using namespace autopilot;

void Autopilot::Menu() {
    if (engine::Time::unscaledTime < nextPress_) return;
    // Deepest screen first: a panel's buttons show over the screens beneath it.
    std::vector<std::string> ops = {"MainMenuManager.AcceptPrivacy", "ProfileManager.Save", "IntegrationDailyRewards.Close",
                                    "MainMenuManager.CloseNotEnoughCoin"};
    if (mode_.career) {
        // Station 0: the career button starts there. Another: through the map (CHOOSE STATION),
        // the station first, then play (the play button takes taps before a pick too).
        if (mode_.station == 0) {
            ops.push_back("MainMenuManager.OpenCarrerMode");
        } else {
            std::string pick = "CarrerModeManager.SelectStation(" + std::to_string(mode_.station) + ")";
            if (!stationPicked_ && Press(pick)) {
                stationPicked_ = true;
                return Say("start station " + std::to_string(mode_.station) + " picked");
            }
            if (stationPicked_) ops.push_back("CarrerModeManager.StartGame");
            ops.push_back("MainMenuManager.OpenCarrerMap");
        }
    } else {
        std::string pick = "CourtesyModeManager.SelectLevel(" + std::to_string(mode_.level) + ")";
        GameObject* list = FindAny("CoutesyMode");
        if (list && list->activeInHierarchy()) {
            if (Press(pick)) return;
            // The level list is up but the level's button takes no taps: it is locked.
            if (listSince_ < 0) listSince_ = engine::Time::unscaledTime;
            if (engine::Time::unscaledTime - listSince_ > 2.0) {
                Say("courtesy level " + std::to_string(mode_.level) + " is locked");
                Finish(false);
            }
            return;
        }
        listSince_ = -1.0;
        ops.push_back("MainMenuManager.OpenCourtesyMode");
    }
    ops.push_back("MainMenuManager.PlayGameGarage");
    ops.push_back("MainMenuManager.PlayGame");
    for (const auto& op : ops)
        if (Press(op)) return;
    Waiting("a main menu button to press");
}

}  // namespace busway::app
