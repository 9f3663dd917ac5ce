/*
 * Checks the names built for game events and the file they end up in. Tests log through Analytics
 * and then read analytics/events.jsonl back from the data folder, so name, format and number of
 * lines are checked at the end of the whole path. The start-up check is a separate matter: events
 * are written before it completes and also after it has failed.
 */
#include "game/services/Analytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/services/VantorSetup.h"
#include "services_fixture.h"

using namespace busway;
using engine::sdk::AnalyticsService;

class AnalyticsEvents : public ServicesFixture {
protected:
    // Reads the file from the start on each call, so it can be used between events. A broken line
    // becomes a discarded JSON value instead of an exception; it still counts as a line, and
    // is_object() then fails for it.
    std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir_ + "/analytics/events.jsonl");
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line, nullptr, false));
        return out;
    }
};

TEST_F(AnalyticsEvents, EveryNameOfTheTableIsWrittenAsOneJsonLine) {
    // The tag is given both numbers and uses one: true takes 3 and gives Courtesy_Level_3, false
    // takes 4 and gives Route_4.
    std::string courtesy = Analytics::LevelTag(true, 3, 4), route = Analytics::LevelTag(false, 3, 4);
    const std::vector<std::pair<std::string, std::string>> table = {
        {Analytics::CareerModeStarted, "Career_Mode_Started"},
        {Analytics::CourtesyModeStarted, "Courtesy_Mode_Started"},
        {Analytics::RouteStarted(6), "Route_6_Started"},
        {Analytics::RouteCompleted(10), "Route_10_Completed"},
        {Analytics::CourtesyLevelCompleted(3), "Courtesy_Level_3_Completed"},
        {Analytics::Paused(courtesy), "Courtesy_Level_3_Paused"},
        {Analytics::Resumed(route), "Route_4_Resumed"},
        {Analytics::BackToMainMenu(route), "Route_4_BackToMainMenu"},
        {Analytics::Restarted(courtesy), "Courtesy_Level_3_Restarted"},
        {Analytics::CourtesyNextLevel(9), "Courtesy_Level_9_NextLevel"},
        {Analytics::ActivityCompleted(4, 2), "Route_4_Activity_2_Completed"},
        {Analytics::RouteCompleted(0), "Route_0_Completed"},
    };
    Advance(0.5f);
    for (auto& [built, expected] : table) {
        EXPECT_EQ(built, expected);
        Analytics::LogEvent(built);
    }
    auto lines = Lines();
    ASSERT_EQ(lines.size(), table.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].is_object()) << i;
        // Two members, name and t, and nothing more.
        EXPECT_EQ(lines[i].size(), 2u);
        EXPECT_EQ(lines[i]["name"], table[i].second);
        EXPECT_TRUE(lines[i]["t"].is_number());
        EXPECT_GE(lines[i]["t"].get<double>(), 0.0);
    }
}

TEST_F(AnalyticsEvents, StartUpCheckStoresTheAppOrLogsTheReason) {
    auto* ok = Make("VantorSetup")->AddComponent<VantorSetup>();
    Analytics::LogEvent("Career_Mode_Started");  // before the check completes: still written
    Frame();
    Frame();
    EXPECT_NE(ok->app, nullptr);
    EXPECT_EQ(Lines().size(), 1u);

    // Set before the second component is made, so that its check meets the missing state.
    AnalyticsService::SetDependencyStatus(AnalyticsService::DependencyStatus::UnavailableMissing);
    auto* bad = Make("VantorSetup2")->AddComponent<VantorSetup>();
    Frame();
    Frame();
    EXPECT_EQ(bad->app, nullptr);
    EXPECT_TRUE(Logged("Could not resolve all Vantor dependencies: UnavailableMissing"));
    Analytics::LogEvent("Courtesy_Mode_Started");
    // The failed check does not stop logging: one event from before and this one make 2.
    EXPECT_EQ(Lines().size(), 2u);
}

// The counter counts calls and does not skip a repeated one, so two calls give 2.
TEST_F(AnalyticsEvents, SecondServiceCountsItsInitialiseCalls) {
    Analytics::InitializeSecondService();
    Analytics::InitializeSecondService();
    EXPECT_EQ(AnalyticsService::secondInitializeCount(), 2);
}
