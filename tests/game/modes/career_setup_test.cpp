/*
 * Covers the career set-up itself: picking the bus, placing it at the start station, matching
 * route names to instructions and filling the job cards. Most tests save a start state, build the
 * miniature scene and advance past the delay of a fifth of a second. The card tests skip that wait
 * and call CreateRoute directly, changing the start station in memory between calls. Bad indices
 * are expected to fall back to the first entry and log a warning.
 */
#include <set>

#include "career_fixture.h"

using busway::GameplayCarrerMode;
using busway::SaveData;

TEST_F(CareerScene, ShowsTheSavedBusAndFallsBackToTheFirstForIndicesOutOfRange) {
    struct Case {
        int saved;
        int shown;
        // The scene has two buses, so 0 and 1 are valid and both 2 and -1 fall back to bus 0 with
        // exactly one warning.
        int warnings;
    } cases[] = {{1, 1, 0}, {0, 0, 0}, {2, 0, 1}, {-1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Each case builds a whole scene, so the previous one has to go first. The job pointers
        // die with it, and the warning count restarts so that it covers this case alone.
        engine::Engine::Get().ResetAll("Test");
        jobs.clear();
        warnings = 0;
        Saved(0, c.saved);
        Build();
        EXPECT_EQ(gh->currentBus.get(), setUp->buses[size_t(c.shown)].get());
        EXPECT_TRUE(setUp->buses[size_t(c.shown)]->activeSelf());
        // With two buses, 1 minus the shown index is the other one.
        EXPECT_FALSE(setUp->buses[size_t(1 - c.shown)]->activeSelf());
        EXPECT_EQ(warnings, c.warnings);
    }
}

TEST_F(CareerScene, StartPlacesTheBusAtTheStartStationAfterAFifthOfASecond) {
    Saved(2);
    Build();
    // Stops at 0.1 seconds, before the delay has run out, and then at 0.25, after it.
    Advance(0.1f);
    EXPECT_EQ(SaveData::Instance->currentPath, "");
    EXPECT_FALSE(setUp->Station[2].StartPoint->activeSelf());
    Advance(0.15f);
    busway::SaveLoadManager::LoadGame();
    EXPECT_EQ(SaveData::Instance->currentPath, "Sharjah");
    const auto& s = setUp->Station[2];
    EXPECT_TRUE(s.Paths[0]->activeSelf());
    EXPECT_TRUE(s.StartPoint->activeSelf());
    EXPECT_FALSE(s.DestinationPoint->activeSelf());
    EXPECT_FALSE(setUp->Station[0].StartPoint->activeSelf());
    // The waiting passengers, in order; an object without an agent is passed over.
    ASSERT_EQ(gh->passenger.size(), 2u);
    for (size_t k = 0; k < 2; ++k)
        EXPECT_EQ(gh->passenger[k].get(), s.Passegers[k]->GetComponent<busway::PassengerAI>());
    engine::Vector3 p = gh->currentBus->transform().position();
    // Station 2 has its start point at 100 * (2 + 1) = 300.
    EXPECT_NEAR(p.x, 300.0f, 1e-3f);
    EXPECT_NEAR(gh->currentBus->transform().eulerAngles().y, 90.0f, 1e-2f);
    // Only the start station's name: no route yet, so no instruction.
    for (auto& ins : setUp->PathInstruction) EXPECT_FALSE(ins->activeSelf());
}

TEST_F(CareerScene, AStartStationOutOfRangeStartsAtTheFirstStation) {
    Saved(9);
    Build();
    Advance(0.3f);
    EXPECT_EQ(SaveData::Instance->currentPath, "Dubai");
    EXPECT_TRUE(setUp->Station[0].StartPoint->activeSelf());
    EXPECT_GE(warnings, 1);
    // CreateRoute must reach the same fallback by itself. The card shows the display name DUBAI,
    // while the saved path holds the id Dubai.
    setUp->CreateRoute();  // the cards read the start station too
    EXPECT_EQ(setUp->route[0].station1->text, "DUBAI");
}

TEST_F(CareerScene, RouteIdsMatchExactlyOneInstruction) {
    Build();
    // The order is the instruction order: four stations with three destinations each give twelve
    // routes.
    const char* ids[12] = {"DubaiAbuDhabi", "AbuDhabiDubai", "AbuDhabiSharjah", "SharjahDubai", "DubaiSharjah", "SharjahAbuDhabi",
                           "AjmanSharjah",  "AjmanAbuDhabi", "AjmanDubai",      "DubaiAjman",   "AbuDhabiAjman", "SharjahAjman"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(GameplayCarrerMode::InstructionIndex(ids[i]), i) << ids[i];
    // Matching is exact and case-sensitive: a missing or extra letter, a lone station or a trip to
    // the same station gives -1.
    for (const char* bad : {"DubaiSharja", "DubaiSharjahh", "dubaiSharjah", "Dubai", "", "DubaiDubai"})
        EXPECT_EQ(GameplayCarrerMode::InstructionIndex(bad), -1) << bad;

    // AjmanDubai is index 8. The cut-off name that follows matches nothing, so instruction 8 has
    // to stay on.
    SaveData::Instance->currentPath = "AjmanDubai";
    busway::SaveLoadManager::SaveGame();
    setUp->ActiveInstruction();
    SaveData::Instance->currentPath = "AjmanDuba";
    busway::SaveLoadManager::SaveGame();
    setUp->ActiveInstruction();  // no match: nothing changes, nothing is switched off
    for (int i = 0; i < 12; ++i) EXPECT_EQ(setUp->PathInstruction[size_t(i)]->activeSelf(), i == 8) << i;
}

// Destination, distance and job index of every card, by start station.
TEST_F(CareerScene, CardSetsFollowTheStartStation) {
    // Each list has one entry per card, in card order.
    struct Set {
        int sat1;
        const char* start;
        std::vector<std::string> destinations, distances;
        std::vector<int> ids;  // -1: as authored
    } sets[] = {
        {0, "DUBAI", {"London", "Miami", "Madrid", "Leeds", "Paris", "Bradford", "Carlisle"},
         {"139 KM", "44 KM", "30 KM", "120 KM", "123 KM", "69 KM", "139 KM"}, {1, 3, 2, 1, 3, 1, 2}},
        {1, "ABU DHABI", {"Dubai", "Ajman", "Sharjah", "Al Khoor", "Fujariah", "Quwain", "Dubai"},
         {"139 KM", "200 KM", "198 KM", "254 KM", "254 KM", "213 KM", "139 KM"}, {0, 3, 2, -1, -1, -1, -1}},
        {2, "Sharjah", {"Dubai", "Ajman", "Abu Dhabi", "Al Khoor", "Fujariah", "Quwain", "Dubai"},
         {"30 KM", "19 KM", "198 KM", "80 KM", "113 KM", "32 KM", "30 KM"}, {0, 3, 1, -1, -1, -1, -1}},
        {3, "Ajman", {"Dubai", "Sharjah", "Abu Dhabi", "Al Khoor", "Fujariah", "Quwain", "Dubai"},
         {"30 KM", "19 KM", "198 KM", "80 KM", "113 KM", "32 KM", "30 KM"}, {0, 2, 1, -1, -1, -1, -1}},
    };
    Build();
    for (const Set& s : sets) {
        SCOPED_TRACE(s.start);
        // Ids marked -1 are left untouched by CreateRoute, so leftovers must be wiped. Without
        // this, card 3 would carry the Dubai set's 1 into the Abu Dhabi check instead of 3.
        for (auto* j : jobs) j->id = kAuthoredId;
        // Nothing is saved here, so CreateRoute has to take the start station from the record in
        // memory.
        SaveData::Instance->sat1 = s.sat1;
        setUp->CreateRoute();
        for (size_t i = 0; i < 7; ++i) {
            const auto& card = setUp->route[i];
            EXPECT_EQ(card.station1->text, s.start);
            EXPECT_EQ(card.station2->text, s.destinations[i]) << i;
            EXPECT_EQ(card.distance->text, s.distances[i]) << i;
            EXPECT_EQ(jobs[i]->id, s.ids[i] < 0 ? kAuthoredId : s.ids[i]) << i;
        }
    }
}

TEST_F(CareerScene, EveryCardPaysFortyFiveAPassengerForTwentyFourToThirty) {
    // Springfield has no card set, which makes station 3 the case where only pay, company and
    // start name are filled in.
    Build({"DUBAI", "ABU DHABI", "Sharjah", "Springfield"});
    SaveData::Instance->CompanyName = "ROADSTAR";
    std::set<int> counts;
    // Station 3 goes first because the Dubai set overwrites the authored texts, and Springfield
    // would not restore them.
    for (int sat1 : {3, 0}) {
        SaveData::Instance->sat1 = sat1;
        // Two stations, 40 runs and 7 cards give 560 draws over seven possible counts, enough for
        // each to turn up in practice.
        for (int run = 0; run < 40; ++run) {
            setUp->CreateRoute();
            for (size_t i = 0; i < 7; ++i) {
                const auto& card = setUp->route[i];
                int n = std::stoi(card.PassengerCount->text);
                counts.insert(n);
                EXPECT_GE(n, 24);
                EXPECT_LE(n, 30);
                // Prices run from 24 * 45 = 1080 to 30 * 45 = 1350.
                EXPECT_EQ(card.price->text, std::to_string(n * 45));
                EXPECT_EQ(jobs[i]->reward, n * 45);
                EXPECT_EQ(card.companyName->text, "ROADSTAR");
                if (sat1 == 0) { EXPECT_NE(jobs[i]->id, 0) << "a Dubai job never goes to Dubai"; }
            }
        }
        if (sat1 == 3) {
            // A station outside the sets keeps the authored texts and destinations.
            for (size_t i = 0; i < 7; ++i) {
                EXPECT_EQ(setUp->route[i].station1->text, "Springfield");
                EXPECT_EQ(setUp->route[i].station2->text, "authored");
                EXPECT_EQ(setUp->route[i].distance->text, "authored");
            }
        }
    }
    EXPECT_EQ(counts.size(), 7u) << "every count from 24 to 30 turns up";
}

TEST_F(CareerScene, ACardWithoutAJobStillShowsItsPay) {
    Build();
    // Removes only the job component; the card, its texts and its button remain. The next Frame
    // lets the destruction take effect, after which jobs[3] must not be used.
    engine::Destroy(jobs[3]);
    Frame();
    setUp->CreateRoute();
    EXPECT_NE(setUp->route[3].price->text, "authored");
    // Card 4 shows that filling continues past the card without a job.
    EXPECT_NE(setUp->route[4].price->text, "authored");
}
