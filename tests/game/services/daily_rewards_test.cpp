/*
 * Checks daily reward claims and how they are recorded. DailyRewards decides whether a day can be
 * claimed, and an active IntegrationDailyRewards component adds the claimed amount to a total
 * under MY_REWARD_KEY in the settings store. The tests move the date with a day offset and read
 * the total back.
 */
#include "game/services/IntegrationDailyRewards.h"

#include "engine/ui/Button.h"
#include "services_fixture.h"

using namespace busway;
using engine::sdk::DailyRewards;
using engine::sdk::SettingsStore;

class Daily : public ServicesFixture {};

TEST_F(Daily, ClaimsOfFiftyAndAHundredLeaveTheTotalUnderTheKey) {
    auto& service = DailyRewards::Instance();
    service.rewards = {{"coins", 50}, {"coins", 100}, {"coins", 150}, {"coins", 200},
                       {"coins", 250}, {"coins", 300}, {"coins", 500}};
    Make("IntegrationDailyRewards")->AddComponent<IntegrationDailyRewards>();
    Frame();
    int coins = SaveData::Instance->UserCoins;

    EXPECT_EQ(service.day(), 1);
    EXPECT_TRUE(service.Claim());
    EXPECT_FALSE(service.Claim());  // once per calendar day
    service.SetDayOffset(1);
    EXPECT_EQ(service.day(), 2);
    EXPECT_TRUE(service.Claim());

    SettingsStore::Reload();  // what the file holds
    // The total and not the last claim: 50 on day 1 plus 100 on day 2.
    EXPECT_EQ(SettingsStore::GetInt("MY_REWARD_KEY"), 150);
    EXPECT_TRUE(Logged("coins"));
    EXPECT_TRUE(Logged("100"));
    // Claims go to the key and leave the player's coin balance alone.
    EXPECT_EQ(SaveData::Instance->UserCoins, coins);

    // Offset 0 is day 1 and the table has seven entries, so offset 8 gives 8 mod 7 + 1 = 2.
    service.SetDayOffset(8);  // a week on, the table starts over
    EXPECT_EQ(service.day(), 2);
}

TEST_F(Daily, ClaimWhileTheComponentIsInactiveIsNotRecorded) {
    auto* go = Make("IntegrationDailyRewards");
    go->AddComponent<IntegrationDailyRewards>();
    Frame();
    go->SetActive(false);
    // The service accepts the claim; it is the recording that is missing.
    EXPECT_TRUE(DailyRewards::Instance().Claim());
    SettingsStore::Reload();
    EXPECT_FALSE(SettingsStore::HasKey("MY_REWARD_KEY"));
}

TEST_F(Daily, ThePanelClaimsThroughItsButtons) {
    Make("IntegrationDailyRewards")->AddComponent<IntegrationDailyRewards>();
    auto& service = DailyRewards::Instance();
    service.ShowButton(true);
    Frame();
    // Runs one frame after each press, so the panel can react before the next lookup or check.
    auto press = [](const char* name) {
        engine::GameObject::Find(name)->GetComponent<engine::Button>()->Press();
        engine::Engine::Get().Frame(1.0f / 60);
    };
    press("DailyRewardsButton");
    EXPECT_TRUE(service.panelOpen());
    press("DailyRewardsClaim");
    press("DailyRewardsClaim");  // now not interactable
    EXPECT_EQ(SettingsStore::GetInt("MY_REWARD_KEY"), 50);
    press("DailyRewardsClose");
    EXPECT_FALSE(service.panelOpen());
}
