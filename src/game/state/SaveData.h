#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "game/state/BusDataS.h"

namespace busway {

// All progress of the player. Members are in file order. Reach the live record only through
// SaveData::Instance, afresh at each use: a load or reset may replace it.
class SaveData {
public:
    std::string Password;  // the integrity key (SaveKey())
    int UserCoins = 1500;
    int LevelUnlocked = 0;
    std::vector<bool> isPlayerUnlocked{true, true, true};
    bool PrivacyPolicy = false;
    int CurrentLevel = 0;
    int avatarId = 0;
    std::string profileName;
    std::string CompanyName;
    std::string CurrentControlType = "ButtonControl";
    std::string currentPath;
    int sat1 = 0;
    int sat2 = 0;
    std::vector<BusDataS> busDatas;
    int currentLevel = 0;
    int courtesyLevelUnlocked = 1;
    int routeReward = 0;
    int playedCount = 0;
    std::string currentMode;
    int currentBus = 0;
    bool removeAds = false;
    std::string hashedSaveData;

    SaveData();
    SaveData(int coins, int levels, std::vector<bool> players, bool Privacy, int currentLevel);

    // The part of this record that the integrity hash covers: a default record carrying only
    // UserCoins, LevelUnlocked, isPlayerUnlocked, PrivacyPolicy and CurrentLevel.
    SaveData ClassObject() const;

    bool operator==(const SaveData&) const = default;

    // Holds the live record. Never empty: the default record is made at first use, after
    // start-up has set the data folder the key setting is read from. Assign to replace it.
    class InstanceSlot {
    public:
        SaveData* operator->() const { return get().get(); }
        SaveData& operator*() const { return *get(); }
        const std::shared_ptr<SaveData>& get() const;
        InstanceSlot& operator=(std::shared_ptr<SaveData> record);

    private:
        mutable std::shared_ptr<SaveData> record_;
    };
    static InstanceSlot Instance;
};

// The file form: every member, in order; unset strings as "".
engine::Json SaveDataToJson(const SaveData& data);
engine::Json BusDataToJson(const BusDataS& bus);

// Overwrites `into` with the members present in `json`; absent members keep their values and
// unknown keys are ignored. `busDatas`, when present, is replaced whole, each entry built from a
// zeroed BusDataS. On a member of the wrong JSON type (or an int outside int32, a float outside
// float) returns false with the member's path in `error`; `into` may then be partly written, so
// read into a copy.
// A coin balance after a change, held at the int range instead of wrapping round: a reward on a
// full purse keeps it full, a charge on an empty one stays at the bottom.
constexpr int AddCoins(int coins, long long change) {
    long long v = (long long)coins + change;
    if (v > 2147483647LL) return 2147483647;
    if (v < -2147483648LL) return int(-2147483648LL);
    return int(v);
}

bool SaveDataFromJson(const engine::Json& json, SaveData& into, std::string& error);

}  // namespace busway
