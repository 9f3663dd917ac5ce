/*
 * Follows a job from the card to its effects: the saved path, destination and pay, the visible
 * instruction, the destination marker and the panels. Both tests first let the delayed start
 * finish, since it stores the start station's name in the same currentPath that a job fills.
 */
#include "career_fixture.h"

using busway::SaveData;
using busway::SaveLoadManager;

// The route panel opens: every card is filled, and a card's button takes its job.
TEST_F(CareerScene, TakingAJobFromDubaiToSharjahStartsThatRoute) {
    Saved(0);
    Build();
    Advance(0.3f);
    // 999 is not a multiple of 45, so it cannot be mistaken for a card's pay.
    SaveData::Instance->routeReward = 999;  // what the map stored before
    SaveLoadManager::SaveGame();
    gh->RoutePanel->SetActive(true);
    Frame();
    for (const auto& card : setUp->route) EXPECT_NE(card.price->text, "authored");
    // Card 2 of the Dubai set goes to station 2.
    busway::TakeJob* job = jobs[2];
    ASSERT_EQ(job->id, 2);
    // Pay is drawn at random when the panel opens, so it is read after that and before the click.
    int pay = job->reward;
    setUp->route[2].TakeJob->onClick.Invoke();

    SaveLoadManager::LoadGame();
    EXPECT_EQ(SaveData::Instance->currentPath, "DubaiSharjah");
    EXPECT_EQ(SaveData::Instance->sat2, 2);
    EXPECT_EQ(SaveData::Instance->routeReward, pay);
    EXPECT_TRUE(Logged("Route_2_Started"));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(setUp->PathInstruction[size_t(i)]->activeSelf(), i == 4) << i;
    EXPECT_TRUE(setUp->Station[2].DestinationPoint->activeSelf());
    EXPECT_FALSE(setUp->Station[0].DestinationPoint->activeSelf());
    EXPECT_FALSE(gh->RoutePanel->activeSelf());
    EXPECT_TRUE(gh->GameplayPanel->activeSelf());
    EXPECT_TRUE(gh->WheelInput->activeSelf());
}

TEST_F(CareerScene, AJobWithADestinationOutOfRangeGoesToTheFirstStation) {
    Saved(1);
    Build();
    Advance(0.3f);
    // Only stations 0 to 3 exist, so 7 falls back to 0 and the path becomes AbuDhabiDubai,
    // instruction 1.
    jobs[0]->id = 7;
    jobs[0]->ButtonClicked();
    EXPECT_EQ(SaveData::Instance->currentPath, "AbuDhabiDubai");
    EXPECT_TRUE(setUp->PathInstruction[1]->activeSelf());
    EXPECT_TRUE(setUp->Station[0].DestinationPoint->activeSelf());
    EXPECT_GE(warnings, 1);
}
