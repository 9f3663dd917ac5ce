/*
 * Lets a scenario ask about logged analytics events, stored settings and ads. Each handler gets
 * the text behind its prefix. The events and ads handlers return nullopt for a word they don't
 * know, which Evaluate reports as not available. The event file is read again and the settings are
 * reloaded for each query, so no answer is kept from an earlier one.
 */
#include "app/ServicesQueries.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/data/FileIO.h"
#include "engine/sdk/Ads.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/SettingsStore.h"

namespace busway::app {

namespace {
// Returns the names in file order, one JSON object a line, duplicates included. If the file can't
// be read the list is empty, so events.last answers "none" and a count is 0.
std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    std::string text, error;
    // A long session's events run past the bound for small data files.
    if (!engine::ReadFile(engine::sdk::AnalyticsService::EventsPath(), text, error, 256u << 20)) return names;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions turned off, a broken line gives a discarded value that is not an object,
        // so it is skipped and the rest still count.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("name") && j["name"].is_string()) names.push_back(j["name"].get<std::string>());
    }
    return names;
}
}  // namespace

void RegisterServicesQueries(ScriptHost& host) {
    host.RegisterQuery("events.", [](const std::string& rest) -> std::optional<std::string> {
        if (rest == "last") {
            auto names = EventNames();
            return names.empty() ? std::string("none") : names.back();
        }
        const std::string open = "count(";
        if (rest.rfind(open, 0) == 0 && rest.size() > open.size() && rest.back() == ')') {
            // Cuts out what stands between the brackets: "count(level_start)" has 18 characters,
            // less 6 in front and 1 behind leaves the 11 of the name.
            std::string name = rest.substr(open.size(), rest.size() - open.size() - 1);
            int n = 0;
            for (auto& e : EventNames()) n += e == name;
            return std::to_string(n);
        }
        return std::nullopt;
    });
    host.RegisterQuery("settings.", [](const std::string& key) -> std::optional<std::string> {
        engine::sdk::SettingsStore::Reload();
        // An unset key gets its own answer, so a script can tell it from a stored 0.
        if (!engine::sdk::SettingsStore::HasKey(key)) return std::string("missing");
        return std::to_string(engine::sdk::SettingsStore::GetInt(key));
    });
    host.RegisterQuery("ads.", [](const std::string& rest) -> std::optional<std::string> {
        using engine::sdk::AdNetwork;
        using engine::sdk::FullScreenAd;
        if (rest == "banners") return std::to_string(AdNetwork::visibleBanners());
        if (rest == "showing") {
            FullScreenAd* ad = AdNetwork::showing();
            if (!ad) return std::string("none");
            switch (ad->kind()) {
                case FullScreenAd::Kind::Interstitial: return std::string("interstitial");
                case FullScreenAd::Kind::Rewarded: return std::string("rewarded");
                case FullScreenAd::Kind::RewardedInterstitial: return std::string("rewardedInterstitial");
                case FullScreenAd::Kind::AppOpen: return std::string("appOpen");
            }
        }
        return std::nullopt;
    });
}

}  // namespace busway::app
