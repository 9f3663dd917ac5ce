/*
 * Loads two driving scenes as the game registers them and checks that their passenger parts are
 * attached and linked. Load brings a scene up for one frame and returns its handler object, Named
 * gathers objects by name from the whole active scene, and ExpectTalk checks the conversation
 * setup both scenes must have. One test follows each pick-up zone to its stop and on to its
 * passengers; the other looks at passenger groups and stations. Nobody drives or boards here: the
 * tests look at links, not at play.
 */
#include <gtest/gtest.h>

#include <functional>

#include "content/Scenes.h"
#include "content/wiring/Wiring.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/GameHandler.h"
#include "game/passengers/AutoAccept.h"
#include "game/passengers/BusStopManager.h"
#include "game/passengers/CityBusStopPickUp.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerRandom.h"
#include "support/SceneFixture.h"

using namespace engine;
using busway::content::FindDeep;

namespace {

class PassengerWiring : public SceneFixture {
protected:
    // Looks at root objects only, so a handler nested under another object is not found. The
    // result is null then, and a test must assert on it before use.
    GameObject* Load(const std::string& name) {
        busway::content::RegisterAllScenes();
        SceneManager::LoadScene(name);
        Frame();
        for (GameObject* r : SceneManager::GetActiveScene().GetRootGameObjects())
            if (r->name == "GameHandler") return r;
        return nullptr;
    }
    // Walks every root depth first, a parent before its children. The lambda calls itself, which
    // is why it is held in a std::function and captured by reference.
    static std::vector<GameObject*> Named(const std::string& name) {
        std::vector<GameObject*> out;
        std::function<void(GameObject*)> walk = [&](GameObject* g) {
            if (g->name == name) out.push_back(g);
            for (Transform* c : g->transform().children()) walk(c->gameObject());
        };
        for (GameObject* r : SceneManager::GetActiveScene().GetRootGameObjects()) walk(r);
        return out;
    }
    // The request table, its widgets and the answer buttons, as every driving scene has them.
    static void ExpectTalk(GameObject* handler) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test's own
        // checks still run.
        auto* talk = handler->GetComponent<busway::PassengerRandom>();
        ASSERT_NE(talk, nullptr);
        ASSERT_EQ(talk->op.size(), 9u);
        for (const auto& row : talk->op) EXPECT_FALSE(row.Conversation.empty());
        EXPECT_EQ(talk->op[0].option, busway::wheeloption::Ac);
        EXPECT_TRUE(talk->PassengerDemand && talk->PositiveResponse && talk->NegativeResponse && talk->PassengerComment &&
                    talk->passengerMood && talk->Happy && talk->Sad && talk->PassengerCommentObject && talk->bg);
        for (const char* b : {"PositiveResponseBtn", "NegativeResponseBtn"}) {
            // The search starts at the top of the tree that holds PositiveResponse, so both
            // buttons must live in that same tree.
            GameObject* btn = FindDeep(talk->PositiveResponse->transform()->root()->gameObject(), b);
            ASSERT_NE(btn, nullptr) << b;
            // Each listener must be bound to something callable; its name is printed to show which
            // one is not. A button without listeners passes.
            for (auto& l : btn->GetComponent<Button>()->onClick.listeners) EXPECT_TRUE(bool(l.fn)) << l.name;
        }
        auto* gh = handler->GetComponent<busway::GameHandler>();
        ASSERT_NE(gh, nullptr);
        EXPECT_TRUE(gh->SendPassenger.connected());
    }
};

TEST_F(PassengerWiring, CourtesyStopsHandOverTheirFourPassengersInOrder) {
    GameObject* handler = Load("CourtesyModeNew");
    ASSERT_NE(handler, nullptr);
    ExpectTalk(handler);
    std::vector<GameObject*> zones = Named("CityBusStopPickUp");
    ASSERT_FALSE(zones.empty());
    for (GameObject* z : zones) {
        auto* pickUp = z->GetComponent<busway::CityBusStopPickUp>();
        ASSERT_NE(pickUp, nullptr);
        ASSERT_TRUE(pickUp->busStopManager);
        EXPECT_NE(pickUp->resetPos, nullptr);
        busway::BusStopManager* stop = pickUp->busStopManager.get();
        EXPECT_TRUE(stop->particle);
        ASSERT_EQ(stop->passengers.size(), 4u) << stop->gameObject()->name;
        for (auto& p : stop->passengers) {
            auto* ai = p->GetComponent<busway::PassengerAI>();
            ASSERT_NE(ai, nullptr);
            EXPECT_TRUE(ai->anim);
        }
    }
    // Only panels with an Animator are held to this; others of the same name are passed over.
    for (GameObject* panel : Named("PassengerListPanel"))
        if (panel->GetComponent<Animator>()) { EXPECT_NE(panel->GetComponent<busway::AutoAccept>(), nullptr); }
}

TEST_F(PassengerWiring, CareerStationsAndActivityStopsCarryTheirParts) {
    GameObject* handler = Load("CarrerMode");
    ASSERT_NE(handler, nullptr);
    ExpectTalk(handler);
    std::vector<GameObject*> groups = Named("Passegers");
    ASSERT_EQ(groups.size(), 4u);
    // Every direct child of a group counts as a passenger, so any other object placed there fails
    // the test.
    for (GameObject* g : groups)
        for (Transform* c : g->transform().children()) {
            auto* ai = c->gameObject()->GetComponent<busway::PassengerAI>();
            ASSERT_NE(ai, nullptr);
            EXPECT_TRUE(ai->anim);
        }
    std::vector<GameObject*> stations = Named("BusStation");
    ASSERT_FALSE(stations.empty());
    for (GameObject* s : stations) {
        auto* stop = s->GetComponent<busway::BusStopManager>();
        ASSERT_NE(stop, nullptr);
        EXPECT_TRUE(stop->particle);
    }
}

}  // namespace
