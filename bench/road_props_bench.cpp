// Cost of building the road-side props headless, one kind at a time, and of a street lined with
// them: building it and a second of fixed steps with every trigger zone live.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "content/props/Announcement.h"
#include "content/props/AnimalCrossing.h"
#include "content/props/BusStop.h"
#include "content/props/Checkpost.h"
#include "content/props/DirectionSign.h"
#include "content/props/FuelStation.h"
#include "content/props/LevelCrossing.h"
#include "content/props/SchoolCrossing.h"
#include "content/props/SpeedLimit.h"
#include "content/props/StationTerminal.h"
#include "content/props/TollPlaza.h"
#include "content/props/TrafficLight.h"
#include "engine/core/Engine.h"

using namespace engine;
using namespace busway::content;

namespace {

using Maker = std::function<GameObject*(Transform*, const Placement&)>;

// Times building each kind of prop alone, building a whole street, and running that street for a
// simulated second. This table pairs a label with a lambda that makes the prop and returns its
// root object, and the benchmark argument is an index into it. The timed builds include one engine
// frame, while the resets between them run with the clock paused. The street run builds once and
// keeps simulating the same objects.
const std::vector<std::pair<const char*, Maker>>& Makers() {
    // Built on the first call and kept for the life of the process, so references into it stay
    // good between runs.
    static const std::vector<std::pair<const char*, Maker>> m = {
        {"TrafficLight", [](Transform* p, const Placement& a) { return MakeTrafficLight(p, a).root; }},
        {"SpeedLimit", [](Transform* p, const Placement& a) { return MakeSpeedLimitZone(p, a, 80).root; }},
        {"Checkpost", [](Transform* p, const Placement& a) { return MakeCheckpost(p, a).root; }},
        {"FuelStation", [](Transform* p, const Placement& a) { return MakeFuelStation(p, a).root; }},
        {"TollPlaza", [](Transform* p, const Placement& a) { return MakeTollPlaza(p, a, 4).root; }},
        {"BusStop", [](Transform* p, const Placement& a) { return MakeBusStop(p, a).root; }},
        {"Station", [](Transform* p, const Placement& a) { return MakeStationTerminal(p, a, "ABU DHABI").root; }},
        {"AnimalCrossing", [](Transform* p, const Placement& a) { return MakeAnimalCrossing(p, a).root; }},
        {"SchoolCrossing", [](Transform* p, const Placement& a) { return MakeSchoolCrossing(p, a).root; }},
        {"LevelCrossing", [](Transform* p, const Placement& a) { return MakeLevelCrossing(p, a).root; }},
        {"DirectionSign", [](Transform* p, const Placement& a) { return MakeDirectionSign(p, a, "SHARJAH 12 km").root; }},
    };
    return m;
}

// Counts the object itself plus its whole subtree, so a leaf gives 1. The transform must not be
// null.
int CountObjects(Transform* t) {
    int n = 1;
    for (Transform* c : t->children()) n += CountObjects(c);
    return n;
}

void BM_BuildProp(benchmark::State& state) {
    // The index isn't checked, so the registered range has to stay within the table.
    const auto& [name, make] = Makers()[size_t(state.range(0))];
    state.SetLabel(name);
    // Overwritten each iteration, so the counter is the size of one prop.
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Get().ResetAll("Bench");
        state.ResumeTiming();
        GameObject* g = make(nullptr, Placement{});
        Engine::Get().Frame(1.0f / 60.0f);  // wakes the components
        benchmark::DoNotOptimize(g);
        objects = CountObjects(&g->transform());
    }
    state.counters["objects"] = objects;
    Engine::Get().ResetAll("Done");
}
// Indices 0 to 10 cover the table's eleven entries; a kind added at the end is not timed until the
// upper bound is raised.
BENCHMARK(BM_BuildProp)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

// A 2 km road: a stop, a light and a speed zone every 100 m, plus the plain zones.
void Street() {
    // One parent holds the whole street.
    Transform* root = &GameObject::Create("Street")->transform();
    for (int i = 0; i < 20; ++i) {
        // Each 100 m block takes four props, 80 in all. The last block starts at 1900 and its last
        // zone is at 1985, inside the 2 km.
        float z = i * 100.0f;
        MakeBusStop(root, {{0, 0, z}, 0, 7.5f});
        MakeTrafficLight(root, {{0, 0, z + 40}, 0, 7.5f});
        MakeSpeedLimitZone(root, {{0, 0, z + 70}, 0, 7.5f}, 60);
        MakeAnnouncementZone(root, {{0, 0, z + 85}, 0, 7.5f});
    }
}

void BM_BuildStreet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Get().ResetAll("Bench");
        state.ResumeTiming();
        Street();
        // Part of the measured cost, as in the single prop builds, so the two can be compared.
        Engine::Get().Frame(1.0f / 60.0f);
    }
    Engine::Get().ResetAll("Done");
}
BENCHMARK(BM_BuildStreet)->Unit(benchmark::kMillisecond);

void BM_StreetSecond(benchmark::State& state) {
    Engine::Get().ResetAll("Bench");
    Street();
    // Wakes the street before the clock starts, so the loop measures running it and not starting
    // it.
    Engine::Get().Frame(1.0f / 60.0f);
    // Each iteration carries on from the state the last one left; the street is not rebuilt.
    for (auto _ : state) Engine::Get().Advance(1.0f, 1.0f / 60.0f);
    Engine::Get().ResetAll("Done");
}
BENCHMARK(BM_StreetSecond)->Unit(benchmark::kMillisecond);

}  // namespace
