// Navigation on a 3 x 3 km grid of roads: the build, and path queries across the whole map.
#include <benchmark/benchmark.h>

#include "engine/nav/NavMesh.h"

using namespace engine;

namespace {

constexpr float kMap = 3000.0f;
constexpr float kSpacing = 100.0f;  // a road every 100 m each way: 31 x 31 roads
constexpr float kWidth = 10.0f;

const NavMeshSources& GridRoads() {
    static const NavMeshSources src = [] {
        NavMeshSources s;
        const float h = kWidth * 0.5f;
        for (float c = 0; c <= kMap + 0.1f; c += kSpacing) {
            s.AddQuad({c - h, 0, -h}, {c - h, 0, kMap + h}, {c + h, 0, kMap + h}, {c + h, 0, -h});
            s.AddQuad({-h, 0, c - h}, {-h, 0, c + h}, {kMap + h, 0, c + h}, {kMap + h, 0, c - h});
        }
        return s;
    }();
    return src;
}

NavMeshData& GridMesh() {
    static NavMeshData nav = [] {
        NavMeshData n;
        n.Build(GridRoads().vertices, GridRoads().indices);
        return n;
    }();
    return nav;
}

void BM_NavBuild3km(benchmark::State& state) {
    const NavMeshSources& src = GridRoads();
    for (auto _ : state) {
        NavMeshData nav;
        benchmark::DoNotOptimize(nav.Build(src.vertices, src.indices));
        state.counters["polygons"] = nav.polygonCount();
        state.counters["tiles"] = nav.tileCount();
    }
}
BENCHMARK(BM_NavBuild3km)->Unit(benchmark::kMillisecond)->Iterations(3);

// Corner to corner: the longest path on the map, through the most junctions.
void BM_NavPathAcross3km(benchmark::State& state) {
    NavMeshData& nav = GridMesh();
    NavMeshPath path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.CalculatePath({0, 0, 0}, {kMap, 0, kMap}, path));
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_NavPathAcross3km)->Unit(benchmark::kMicrosecond);

// Edge to edge along one road, as a mini-map route usually is.
void BM_NavPathStraight3km(benchmark::State& state) {
    NavMeshData& nav = GridMesh();
    NavMeshPath path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.CalculatePath({0, 0, 1500}, {kMap, 0, 1500}, path));
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_NavPathStraight3km)->Unit(benchmark::kMicrosecond);

void BM_NavSamplePosition(benchmark::State& state) {
    NavMeshData& nav = GridMesh();
    NavMeshHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.SamplePosition({1550, 1, 1508}, 5, hit));
    }
}
BENCHMARK(BM_NavSamplePosition)->Unit(benchmark::kMicrosecond);

}  // namespace
