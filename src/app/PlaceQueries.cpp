/*
 * Resolves the place names used in scripts to objects or positions, and answers the distance and
 * line-point queries built on them. A name may carry a prefix: nearest: picks by distance from the
 * bus, while first: and last: take an end of a drawn line. Prefixes are peeled from the left, so
 * first:nearest:NAME gives the first point of the nearest such line.
 */
#include "app/PlaceQueries.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "app/App.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/vehicle/VehicleController.h"

namespace busway::app {

using engine::GameObject;
using engine::Vector3;

namespace {

std::optional<Vector3> BusPosition() {
    auto* v = engine::VehicleController::activePlayerVehicle.get();
    if (!v) return std::nullopt;
    return v->transform()->position();
}

void Collect(GameObject* g, const std::string& name, std::vector<GameObject*>& out) {
    // Nothing below an inactive object can be active in the hierarchy, so the whole branch is
    // skipped.
    if (!g->activeInHierarchy()) return;
    if (g->name == name) out.push_back(g);
    for (engine::Transform* c : g->transform().children()) Collect(c->gameObject(), name, out);
}

GameObject* Nearest(const std::string& what) {
    auto from = BusPosition();
    if (!from) return nullptr;
    std::vector<GameObject*> shown;
    if (what.size() > 2 && what.ends_with("/*")) {
        if (GameObject* parent = FindAny(what.substr(0, what.size() - 2)))
            for (engine::Transform* c : parent->transform().children())
                if (c->gameObject()->activeInHierarchy()) shown.push_back(c->gameObject());
    } else {
        for (engine::Scene* s : engine::Engine::Get().loadedScenes())
            for (GameObject* r : s->GetRootGameObjects()) Collect(r, what, shown);
    }
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (GameObject* g : shown) {
        float d = glm::length(g->transform().position() - *from);
        // Straight-line distance, height included. On a tie the object found first stays, and with
        // no candidates the result is null.
        if (d < bestDistance) {
            bestDistance = d;
            best = g;
        }
    }
    return best;
}

std::optional<Vector3> PlacePosition(const std::string& place) {
    if (place == "bus") return BusPosition();
    for (const char* end : {"first:", "last:"}) {
        std::string prefix = end;
        if (place.rfind(prefix, 0) != 0) continue;
        GameObject* g = FindPlace(place.substr(prefix.size()));
        auto* line = g ? g->GetComponent<engine::LineRenderer>() : nullptr;
        // An object without a line, or with an empty one, has no ends, so there is no falling back
        // to its own position.
        if (!line) return std::nullopt;
        auto pts = line->WorldPositions();
        if (pts.empty()) return std::nullopt;
        return prefix == "first:" ? pts.front() : pts.back();
    }
    GameObject* g = FindPlace(place);
    if (!g) return std::nullopt;
    return g->transform().position();
}

}  // namespace

GameObject* FindPlace(const std::string& place) {
    if (place.rfind("nearest:", 0) == 0) return Nearest(place.substr(8));
    return FindAny(place);
}

void RegisterPlaceQueries(ScriptHost& host) {
    host.RegisterQuery("distance:", [](const std::string& rest) -> std::optional<std::string> {
        // Split at the first bar, as in distance:bus|nearest:NAME. Without a bar there is no
        // value; with one, a place that cannot be resolved gives "missing".
        size_t bar = rest.find('|');
        if (bar == std::string::npos) return std::nullopt;
        auto a = PlacePosition(rest.substr(0, bar));
        auto b = PlacePosition(rest.substr(bar + 1));
        if (!a || !b) return std::string("missing");
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", double(glm::length(*a - *b)));
        return std::string(buf);
    });
    host.RegisterQuery("points:", [](const std::string& rest) -> std::optional<std::string> {
        GameObject* g = FindPlace(rest);
        auto* line = g ? g->GetComponent<engine::LineRenderer>() : nullptr;
        // A line with no points answers "0"; "missing" means that the object or its line was not
        // found.
        if (!line) return std::string("missing");
        return std::to_string(line->positionCount());
    });
}

}  // namespace busway::app
