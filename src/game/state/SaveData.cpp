/*
 * Owns the current save record and converts records to and from JSON. SaveDataToJson writes every
 * field under a fixed key; SaveDataFromJson hands the same keys to a Reader, which checks types
 * and ranges and stops at the first bad value with a message naming its place. A new field
 * therefore needs a line in both directions, with the same spelling. File access is left to the
 * caller.
 */
#include "game/state/SaveData.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

#include "game/state/SaveKey.h"

namespace busway {

using engine::Json;

// Constant initialisation makes the slot valid before any dynamic initialiser runs, so other
// static objects may use it. The record itself is created on first access.
constinit SaveData::InstanceSlot SaveData::Instance{};

// Every new record begins with this value, including those made through the other constructor;
// reading a save can replace it.
SaveData::SaveData() : Password(SaveKey()) {}

SaveData::SaveData(int coins, int levels, std::vector<bool> players, bool Privacy, int currentLevel)
    : SaveData() {
    UserCoins = coins;
    LevelUnlocked = levels;
    isPlayerUnlocked = std::move(players);
    PrivacyPolicy = Privacy;
    CurrentLevel = currentLevel;
}

SaveData SaveData::ClassObject() const {
    // Not a full copy: only these five fields are carried over, and the rest, such as busDatas and
    // removeAds, come out at their defaults.
    return SaveData(UserCoins, LevelUnlocked, isPlayerUnlocked, PrivacyPolicy, CurrentLevel);
}

const std::shared_ptr<SaveData>& SaveData::InstanceSlot::get() const {
    // Creating the record on demand means callers never get null. Assigning a null pointer to the
    // slot therefore acts as a reset: the next access makes a fresh record.
    if (!record_) record_ = std::make_shared<SaveData>();
    return record_;
}

SaveData::InstanceSlot& SaveData::InstanceSlot::operator=(std::shared_ptr<SaveData> record) {
    record_ = std::move(record);
    return *this;
}

namespace {

Json BoolList(const std::vector<bool>& list) {
    Json a = Json::array();
    // Iterating as bool turns the packed bits of vector<bool> into real bools before they reach
    // the JSON array.
    for (bool b : list) a.push_back(b);
    return a;
}

// Reads members by name from one JSON object; the first wrong type stops the read.
class Reader {
public:
    // The object and the error string are held by reference and must outlive the reader. The path
    // is put in front of key names in messages.
    Reader(const Json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}

    bool ok() const { return ok_; }

    void Int(const char* key, int& out) {
        const Json* v = Find(key);
        // A missing key is not an error: the output keeps the value it had, so older saves without
        // a newer field still load. The other read methods follow the same rule.
        if (!v) return;
        if (!v->is_number_integer()) return Fail(key, "not an integer");
        // The parser keeps non-negative integers unsigned, up to 2^64 - 1.
        bool fits = v->is_number_unsigned() ? v->get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                                            : v->get<std::int64_t>() >= INT_MIN && v->get<std::int64_t>() <= INT_MAX;
        // The sign decides which comparison is made. 3000000000 is held unsigned and fails against
        // 2147483647, while -5 is compared as signed and passes. Without the check, get<int>()
        // could quietly return a different number.
        if (!fits) return Fail(key, "an integer outside the int32 range");
        out = v->get<int>();
    }

    void Bool(const char* key, bool& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Fail(key, "not true or false");
        out = v->get<bool>();
    }

    void String(const char* key, std::string& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_string()) return Fail(key, "not a string");
        out = v->get<std::string>();
    }

    void Float(const char* key, float& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_number()) return Fail(key, "not a number");
        double d = v->get<double>();
        // Checked while still a double, because converting a value beyond the float range is
        // undefined. For example, 1e39 is rejected here.
        if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return Fail(key, "a number outside the float range");
        out = float(d);
    }

    void BoolList(const char* key, std::vector<bool>& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) return Fail(key, "not an array");
        // The entries are gathered in a local list, so a bad one leaves the output untouched and
        // not half filled.
        std::vector<bool> list;
        list.reserve(v->size());
        for (const Json& e : *v) {
            if (!e.is_boolean()) return Fail(key, "an array with an entry that is not true or false");
            list.push_back(e.get<bool>());
        }
        out = std::move(list);
    }

    void Buses(const char* key, std::vector<BusDataS>& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) return Fail(key, "not an array");
        std::vector<BusDataS> buses;
        buses.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            const Json& e = (*v)[i];
            // Entry 2 gives the prefix "busDatas[2].", so a bad value inside it is reported as
            // "busDatas[2].PaintId is not an integer".
            std::string at = path_ + key + "[" + std::to_string(i) + "].";
            if (!e.is_object()) return Fail(key, "an array with entry " + std::to_string(i) + " not an object");
            BusDataS bus;
            // The nested reader writes to the same error string but has its own ok_ flag.
            Reader r(e, at, error_);
            r.Int("PaintId", bus.PaintId);
            r.Int("RimsId", bus.RimsId);
            r.Int("wrapsId", bus.wrapsId);
            r.Bool("wrapsActive", bus.wrapsActive);
            r.BoolList("unlockedRims", bus.unlockedRims);
            r.BoolList("unlockedpaints", bus.unlockedpaints);
            r.BoolList("unlockedWraps", bus.unlockedWraps);
            r.Bool("wifi", bus.wifi);
            r.Bool("screens", bus.screens);
            r.Bool("meals", bus.meals);
            r.Bool("seats", bus.seats);
            r.Bool("unlocked", bus.unlocked);
            r.Float("engine", bus.engine);
            r.Float("brakes", bus.brakes);
            r.Float("accerlation", bus.accerlation);
            r.Float("handling", bus.handling);
            if (!r.ok()) {
                // Only the flag is passed up. Calling Fail here would overwrite the more exact
                // message from the nested reader.
                ok_ = false;
                return;
            }
            buses.push_back(std::move(bus));
        }
        out = std::move(buses);
    }

private:
    const Json* Find(const char* key) const {
        // After a failure every lookup returns null, so the remaining reads do nothing and the
        // first error message survives. This is why callers can list their reads without checking
        // each one.
        if (!ok_) return nullptr;
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    void Fail(const char* key, const std::string& what) {
        ok_ = false;
        error_ = path_ + key + " is " + what;
    }

    const Json& object_;
    std::string path_;
    std::string& error_;
    bool ok_ = true;
};

}  // namespace

// These keys must match the ones read in Reader::Buses, including their spelling; a mismatch
// raises no error and the field just falls back to its default on loading.
Json BusDataToJson(const BusDataS& bus) {
    Json j = Json::object();
    j["PaintId"] = bus.PaintId;
    j["RimsId"] = bus.RimsId;
    j["wrapsId"] = bus.wrapsId;
    j["wrapsActive"] = bus.wrapsActive;
    j["unlockedRims"] = BoolList(bus.unlockedRims);
    j["unlockedpaints"] = BoolList(bus.unlockedpaints);
    j["unlockedWraps"] = BoolList(bus.unlockedWraps);
    j["wifi"] = bus.wifi;
    j["screens"] = bus.screens;
    j["meals"] = bus.meals;
    j["seats"] = bus.seats;
    j["unlocked"] = bus.unlocked;
    j["engine"] = engine::FloatToJson(bus.engine);
    j["brakes"] = engine::FloatToJson(bus.brakes);
    j["accerlation"] = engine::FloatToJson(bus.accerlation);
    j["handling"] = engine::FloatToJson(bus.handling);
    return j;
}

Json SaveDataToJson(const SaveData& d) {
    Json j = Json::object();
    j["Password"] = d.Password;
    j["UserCoins"] = d.UserCoins;
    j["LevelUnlocked"] = d.LevelUnlocked;
    j["isPlayerUnlocked"] = BoolList(d.isPlayerUnlocked);
    j["PrivacyPolicy"] = d.PrivacyPolicy;
    // Keys are case-sensitive: CurrentLevel and currentLevel are two separate fields, and both are
    // saved.
    j["CurrentLevel"] = d.CurrentLevel;
    j["avatarId"] = d.avatarId;
    j["profileName"] = d.profileName;
    j["CompanyName"] = d.CompanyName;
    j["CurrentControlType"] = d.CurrentControlType;
    j["currentPath"] = d.currentPath;
    j["sat1"] = d.sat1;
    j["sat2"] = d.sat2;
    Json buses = Json::array();
    for (const BusDataS& bus : d.busDatas) buses.push_back(BusDataToJson(bus));
    j["busDatas"] = std::move(buses);
    j["currentLevel"] = d.currentLevel;
    j["courtesyLevelUnlocked"] = d.courtesyLevelUnlocked;
    j["routeReward"] = d.routeReward;
    j["playedCount"] = d.playedCount;
    j["currentMode"] = d.currentMode;
    j["currentBus"] = d.currentBus;
    j["removeAds"] = d.removeAds;
    // Written as it stands in the record; nothing here computes it, so it has to be set before the
    // conversion.
    j["hashedSaveData"] = d.hashedSaveData;
    return j;
}

bool SaveDataFromJson(const Json& json, SaveData& d, std::string& error) {
    // Looking up keys needs an object, so an array or a bare value is refused before the reader is
    // built.
    if (!json.is_object()) {
        error = "the file is not a JSON object";
        return false;
    }
    // The fields are written straight into d in this order. If UserCoins holds a string, Password
    // has already been replaced, everything from UserCoins on keeps its old value, and the error
    // is "UserCoins is not an integer". A caller that gets false should discard d.
    Reader r(json, "", error);
    r.String("Password", d.Password);
    r.Int("UserCoins", d.UserCoins);
    r.Int("LevelUnlocked", d.LevelUnlocked);
    r.BoolList("isPlayerUnlocked", d.isPlayerUnlocked);
    r.Bool("PrivacyPolicy", d.PrivacyPolicy);
    r.Int("CurrentLevel", d.CurrentLevel);
    r.Int("avatarId", d.avatarId);
    r.String("profileName", d.profileName);
    r.String("CompanyName", d.CompanyName);
    r.String("CurrentControlType", d.CurrentControlType);
    r.String("currentPath", d.currentPath);
    r.Int("sat1", d.sat1);
    r.Int("sat2", d.sat2);
    r.Buses("busDatas", d.busDatas);
    r.Int("currentLevel", d.currentLevel);
    r.Int("courtesyLevelUnlocked", d.courtesyLevelUnlocked);
    r.Int("routeReward", d.routeReward);
    r.Int("playedCount", d.playedCount);
    r.String("currentMode", d.currentMode);
    r.Int("currentBus", d.currentBus);
    r.Bool("removeAds", d.removeAds);
    r.String("hashedSaveData", d.hashedSaveData);
    // True also for an empty object, which leaves d unchanged; keys that are not listed above are
    // ignored.
    return r.ok();
}

}  // namespace busway
