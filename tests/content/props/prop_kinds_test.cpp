// A prop kind is one registration: a made-up kind is placed at its sockets and wired with the
// parts its make returned, beside the game's own kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/props/Props.h"
#include "content/wiring/Wiring.h"
#include "support/SceneFixture.h"

using namespace engine;
using namespace busway::content;

namespace {

struct BeaconParts {
    GameObject* root = nullptr;
    GameObject* lamp = nullptr;
    int index = 0;  // in placement order, from the kind's own record
};

// What a beacon's wiring gave its lamp.
struct Heard : Component {
    std::string socket;
    int index = -1;
    int beaconsSeen = 0;
};

Socket At(std::string name, std::string kind, Vector3 pos) {
    Socket s;
    s.name = std::move(name);
    s.kind = std::move(kind);
    s.position = pos;
    s.yaw = 90.0f;
    s.roadHalfWidth = 6.0f;
    return s;
}

void RegisterBeacon() {
    RegisterPropKind(
        "beacon",
        [](const PropSite& site) {
            GameObject* root = props::Root("Beacon", site.parent, site.at);
            return BeaconParts{root, Empty("Lamp", &root->transform()), site.State<int>()++};
        },
        [](const BeaconParts& beacon, const PropWiring& w) {
            auto* heard = beacon.lamp->AddComponent<Heard>();
            heard->socket = w.socket.name;
            heard->index = beacon.index;
        });
}

class PropRegistry : public SceneFixture {
protected:
    void TearDown() override {
        RemovePropKind("beacon");
        RemovePropKind("beaconWatch");
        SceneFixture::TearDown();
    }
    BuiltWorld world;
};

TEST_F(PropRegistry, AMadeUpKindIsPlacedUnderItsSocketKeepingItsNameAndWiredWithItsParts) {
    RegisterBeacon();
    world.sockets = {At("beacon_A", "beacon", {10, 0, 0}), At("BusStop_0", "busStop", {0, 0, 0}),
                     At("beacon_B", "beacon", {0, 0, 40})};
    GameObject* events = Make("RoadEvents");
    PlacedProps placed = PlaceProps(world, &events->transform());

    // Only sockets of a registered kind get a prop, each under an object named after its socket.
    ASSERT_EQ(placed.All().size(), 2u);
    ASSERT_EQ(events->transform().childCount(), 2);
    auto beacons = placed.OfKind<BeaconParts>("beacon");
    ASSERT_EQ(beacons.size(), 2u);
    for (size_t i = 0; i < beacons.size(); ++i) {
        const BeaconParts& b = *beacons[i].parts;
        SCOPED_TRACE(beacons[i].socket->name);
        EXPECT_EQ(b.root->name, "Beacon");
        EXPECT_EQ(b.root->transform().parent()->gameObject()->name, beacons[i].socket->name);
        EXPECT_EQ(b.root->transform().parent()->parent(), &events->transform());
        EXPECT_NEAR(Distance(b.root->transform().position(), beacons[i].socket->position), 0.0f, 1e-4f);
        EXPECT_EQ(b.index, int(i));
        EXPECT_EQ(b.lamp->GetComponent<Heard>(), nullptr);  // nothing behaves before wiring
    }

    LevelParts level;
    level.props = &placed;
    WireProps(level);
    for (size_t i = 0; i < beacons.size(); ++i) {
        auto* heard = beacons[i].parts->lamp->GetComponent<Heard>();
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->socket, beacons[i].socket->name);  // the socket is handed over, not read off a name
        EXPECT_EQ(heard->index, int(i));
    }
}

TEST_F(PropRegistry, KindsAreWiredInRegistryOrderAndSeeThePartsOfTheOthers) {
    RegisterBeacon();
    RegisterPropKind(
        "beaconWatch", [](const PropSite& site) { return Empty("Watch", site.parent); },
        [](GameObject* const& watch, const PropWiring& w) {
            auto* heard = watch->AddComponent<Heard>();
            for (auto [socket, beacon] : w.placed.OfKind<BeaconParts>("beacon"))
                heard->beaconsSeen += beacon->lamp->GetComponent<Heard>() != nullptr;
        });
    // The watch stands first, but beacons were registered first, so they are wired first.
    world.sockets = {At("watch_0", "beaconWatch", {0, 0, 0}), At("beacon_0", "beacon", {0, 0, 20}),
                     At("beacon_1", "beacon", {0, 0, 30})};
    PlacedProps placed = PlaceProps(world, &Make("RoadEvents")->transform());
    LevelParts level;
    level.props = &placed;
    WireProps(level);
    auto watches = placed.OfKind<GameObject*>("beaconWatch");
    ASSERT_EQ(watches.size(), 1u);
    EXPECT_EQ((*watches[0].parts)->GetComponent<Heard>()->beaconsSeen, 2);
    // Registering a kind again replaces it where it stands.
    size_t kinds = PropKinds().size();
    RegisterBeacon();
    EXPECT_EQ(PropKinds().size(), kinds);
}

}  // namespace
