/*
 * Shows the way along a career route, on the road and on the mini-map. AddRouteGuides walks the
 * path from CareerRoutePath, sets boards along it and lays a line on kRouteMapLayer, all below the
 * instruction object so they appear and vanish with it. AddRouteMapCamera makes the camera that
 * draws into the HUD's map texture. Cameras that draw the scene itself have to mask that layer
 * out.
 */
#include "content/scenes/CareerRoutes.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/common/Kit.h"
#include "content/prefabs/road/RoadKit.h"
#include "content/world/World.h"
#include "content/hud/Hud.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "game/hud/MiniMapCameraFollow.h"

namespace busway::content {

using namespace engine;

namespace {

const Color kBoard = Color::FromHex(0x1f6e43);
constexpr float kEvery = 450.0f;   // units between boards
constexpr float kFirst = 120.0f;   // the first one soon after leaving the station
constexpr float kToKerb = 3.4f;    // from the driving lane's centre to the posts

// Turns units into kilometres at 1000 to one, with one decimal: 1234 gives "1.2 KM".
std::string Distance(float units) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f KM", double(units) / 1000.0);
    return buf;
}

}  // namespace

void AddRouteGuides(GameObject* instruction, int from, int to) {
    // Only the destination is checked here; from goes on to CareerRoutePath as given.
    if (!instruction || to < 0 || to >= TheCareerMap().StationCount()) return;
    std::vector<Vector3> path = CareerRoutePath(from, to);
    if (path.size() < 2) return;
    // Holds the path length from the start to each point, so the distance left at point i is total
    // - along[i].
    std::vector<float> along(path.size(), 0.0f);
    for (size_t i = 1; i < path.size(); ++i) along[i] = along[i - 1] + glm::length(path[i] - path[i - 1]);
    const float total = along.back();
    static auto post = Mesh::Cylinder(0.09f, 4.4f, 10);
    static auto postMat = road::Mat(palette::metal);
    const std::string name = TheCareerMap().stations[size_t(to)].displayName;
    int n = 0;
    // Stops 150 short of the destination: on a route of 1200 the boards are due at 120, 570 and
    // 1020. A route of 270 or less gets none.
    for (float at = kFirst; at < total - 150.0f; at += kEvery) {
        // Finds the first path point at or past the wanted distance, or the last point. The board
        // stands on that point, which is why its text uses along[i] and not at. Starting from 1
        // keeps path[i - 1] valid.
        size_t i = 1;
        while (i + 1 < path.size() && along[i] < at) ++i;
        Vector3 dir = path[i] - path[i - 1];
        float yaw = glm::degrees(std::atan2(dir.x, dir.z));
        GameObject* sign = Empty("RouteSign" + std::to_string(n++), &instruction->transform(), path[i], {0, yaw, 0});
        for (float x : {kToKerb, kToKerb + 3.0f}) SolidShared("Post", post, postMat, {x, 2.2f, 0.12f}, &sign->transform());
        // The name is painted once for all the route's boards, only the distance for each; half-size
        // glyphs, read from a moving bus.
        road::TextBoard("Board", &sign->transform(), std::vector<std::string>{name, Distance(total - along[i])}, 1.0f, kBoard,
                        palette::marking, {kToKerb + 1.5f, 3.9f, 0}, Vector3(0.0f), 5.5f, true, 32);
    }
    GameObject* map = Empty("MapLine", &instruction->transform());
    map->layer = kRouteMapLayer;
    auto* line = map->AddComponent<LineRenderer>();
    std::vector<Vector3> raised = path;
    // Flattens the map line to one height whatever the road does; the copy leaves path unchanged.
    for (auto& p : raised) p.y = 1.0f;
    line->SetPositions(raised);
    line->SetWidth(7.0f);
    line->SetColor(Color::FromHex(0x36a6ff));
}

GameObject* AddRouteMapCamera(GameObject* canvas) {
    auto texture = HudMiniMapTexture(canvas);
    // Without a map image in the HUD no camera is made, so callers must accept null.
    if (!texture) return nullptr;
    GameObject* go = Empty("MiniMapCamera", nullptr, {0, 220, 0}, {90, 0, 0});
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->farClipPlane = 600;
    cam->depth = -1;
    cam->targetTexture = texture;
    cam->updateInterval = 0.1f;  // ten pictures a second are plenty for a map
    go->AddComponent<MiniMapCameraFollow>();
    return go;
}

}  // namespace busway::content
