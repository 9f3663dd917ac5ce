#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::sdk {

// Local daily reward service: the day number counts from the first start (1..7, then round
// again), one claim per calendar day, kept in <data-dir>/dailyrewards.json. Its claim panel
// lives on the ad network's top canvas.
class DailyRewards {
public:
    struct Reward {
        std::string unit;
        int reward = 0;
    };

    static DailyRewards& Instance();

    std::vector<Reward> rewards{{"coins", 50},  {"coins", 100}, {"coins", 150}, {"coins", 200},
                                {"coins", 250}, {"coins", 300}, {"coins", 350}};

    int Subscribe(std::function<void(int day)> onClaimPrize);
    void Unsubscribe(int token);

    // Day 1..7 from the first start.
    int day();
    Reward GetReward(int day) const;
    bool CanClaim();
    // Claims today's prize and raises the claim event; false when today is already claimed.
    bool Claim();

    // Calendar day (days since 1970, UTC) plus BUSWAY_DAY_OFFSET; tests may move it.
    int today() const;
    void SetDayOffset(int days) { dayOffset_ = days; }

    // The claim panel: a button on the top canvas opens it.
    void ShowButton(bool shown);
    void OpenPanel();
    void ClosePanel();
    bool panelOpen() const;

    void ResetForTests();

private:
    DailyRewards();
    void Load();
    void SaveFile();
    void Refresh();
    bool loaded_ = false;
    bool blocked_ = false;  // an unreadable file that could not be kept aside: never written over
    std::string path_;
    int firstDay_ = -1;
    int lastClaimDay_ = -1;
    int dayOffset_ = 0;
    std::map<int, std::function<void(int)>> listeners_;
    int nextToken_ = 1;
};

}  // namespace engine::sdk
