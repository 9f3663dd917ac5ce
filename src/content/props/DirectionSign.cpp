/*
 * Builds a roadside direction board and, through the "direction" kind, a zone that gives the
 * matching direction. The zone lies 12 to 18 before the board across the whole road, so the bus
 * meets it first.
 */
#include "content/props/DirectionSign.h"

#include <string>

#include "content/props/Props.h"
#include "game/road/RoadZones.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

const Color kSignGreen = Color::FromHex(0x1f7a4d);

// This text and the Forward flag set in Wire state the same direction in two places, so change
// them together.
DirectionSignParts Place(const PropSite& site) { return MakeDirectionSign(site.parent, site.at, "KEEP STRAIGHT"); }

// The signs at the ends of the highways point straight on.
void Wire(const DirectionSignParts& sign, const PropWiring&) { sign.zone->AddComponent<GiveDirection>()->Forward = true; }

}  // namespace

DirectionSignParts MakeDirectionSign(Transform* parent, const Placement& at, const std::string& text) {
    GameObject* root = Root("DirectionSign", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    // The posts stand evenly about the board's centre at side + 2.5, and 0.15 behind it.
    for (float x : {side + 0.8f, side + 4.2f}) Post(t, {x, 0, 0.15f}, 4.6f, 0.1f);
    road::TextBoard("Board", t, text, 1.1f, kSignGreen, palette::marking, {side + 2.5f, 4.2f, 0}, Vector3(0.0f), 6.0f);
    // Spoken as the board comes into view.
    return {root, Zone("GiveDirection", t, {0, 2, -15.0f}, {side * 2.0f, 4, 6})};
}

void RegisterDirectionSignProp() { RegisterPropKind("direction", Place, Wire); }

}  // namespace busway::content
