#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "content/Scenes.h"
#include "content/prefabs/Bus.h"
#include "game/modes/CareerMap.h"
#include "engine/app/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/sdk/Analytics.h"
#include "game/level/CinematicCamera.h"
#include "game/level/GameHandler.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

using IntroCamera = SceneFixture;

// A fixed collider (not a body: the bus and the traffic move) that holds the point.
std::string InsideScenery(Vector3 p) {
    for (Collider* c : Physics::OverlapSphere(p, 0.2f))
        if (!c->attachedRigidbody()) return c->gameObject()->name;
    return {};
}

}  // namespace

// The intro glides round the parked bus at every start station, under and beside the station's
// platform canopies: at no frame may it stand inside scenery, for any bus of the garage.
TEST_F(IntroCamera, NeverEntersTheSceneryAtAnyStartStation) {
    busway::content::RegisterAllScenes();
    for (int bus = 0; bus < busway::content::BusModelCount(); ++bus)
        for (int station = 0; station < busway::TheCareerMap().StationCount(); ++station) {
            SCOPED_TRACE("bus " + std::to_string(bus) + ", station " + std::to_string(station));
            busway::SaveData::Instance = std::make_shared<busway::SaveData>();
            busway::SaveData::Instance->sat1 = station;
            busway::SaveData::Instance->currentBus = bus;
            busway::SaveLoadManager::SaveGame();
            SceneManager::LoadScene("CarrerMode");
            Frame();
            int frames = 0, seen = 0;
            for (; frames < 60 * 30; ++frames) {
                Frame();
                auto* intro = FindObjectOfType<busway::CinematicCamera>();
                if (!intro) {
                    if (seen) break;
                    continue;
                }
                ++seen;
                Vector3 p = intro->transform()->position();
                std::string hit = InsideScenery(p);
                if (hit.empty()) continue;
                ADD_FAILURE() << "inside " << hit << " at " << p.x << " " << p.y << " " << p.z << ", frame "
                                         << frames << ", viewpoint " << intro->currentPosition;
                break;
            }
            EXPECT_GT(seen, 60 * 8) << "the intro ran";
        }
}
