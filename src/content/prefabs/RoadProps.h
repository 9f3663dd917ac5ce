#pragma once
// Road-side prefabs: traffic lights, speed zones, checkposts, fuel stations, toll plazas, bus
// stops, stations, crossings and the plain trigger zones the road events use. Each function
// builds a ready object tree with no game behaviour and returns its root. Objects that later
// components refer to carry the member's name; zone objects carry the name of the component
// that will sit on them (a BoxCollider trigger, no behaviour yet).
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace busway::content {

// Where a prop stands: position is on the road's centre line (for a world socket that sits on
// its carriageway, step back by laneOffset to the left), yaw 0 faces +Z (the direction of
// travel); the prop sits on the right (+X) side of the road unless it spans it. roadHalfWidth
// sizes zones and road-spanning parts; road-side parts stand just beyond it.
struct Placement {
    engine::Vector3 position{0.0f};
    float yaw = 0.0f;
    float roadHalfWidth = 7.5f;
};

// Root "TrafficLight": "Pole", "Head" with lamps "Red", "Yellow", "Green" (only "Green" shown;
// each lamp's first child "Glow" carries a LensFlare), "StopLine", and the trigger
// "SignalZone" over the right half of the road just before the line.
engine::GameObject* MakeTrafficLight(engine::Transform* parent, const Placement& at);

// Phase lengths of a light's cycle in seconds: green, then yellow, then red, then again.
// `offset` is where in that cycle the light starts, so the lights of a junction take turns.
struct LightTimes {
    float green = 10.0f;
    float yellow = 3.0f;
    float red = 12.0f;
    float offset = 0.0f;
};
// Optional: drives a light's lamps with a looping legacy Animation clip "Cycle" on its root,
// playing while the light is shown (showing the light again starts it over). Lamps are switched
// only at each change of phase, so a lamp forced on meanwhile stays until the next change.
// onPhase, when given, hears each change after the lamps switched: the lamp now lit (0 red,
// 1 yellow, 2 green) and the seconds until the next change. Returns the clip.
engine::AnimationClipRef AddLightCycle(engine::GameObject* light, const LightTimes& times = {},
                                       std::function<void(int lit, float secondsLeft)> onPhase = {});

// Root "SpeedLimit": a round sign "SpeedLimitSign" showing the number, and the trigger
// "StartCheckingSppedLimit" across the road.
engine::GameObject* MakeSpeedLimitZone(engine::Transform* parent, const Placement& at, int limit);

// Root "Checkpost": "Booth", "PoliceCar", "Police" (officer), "ClosingBarrier" (the group hidden
// to let the bus pass) holding the arm "Barrier" (Animator, BarrierController: bools "Open",
// "Close"), and the stop zone "OverspeedingFine" across the road.
engine::GameObject* MakeCheckpost(engine::Transform* parent, const Placement& at);

// Root "FuelStation" on a lane beside the road: "Canopy", "Pump0", "Pump1", "PriceSign", the
// zone "ActiveFuelStation" over the pump lane and the marker "FuelStationIcon".
engine::GameObject* MakeFuelStation(engine::Transform* parent, const Placement& at);

// Root "TollPlaza": a "Canopy" over the road and `lanes` (2..4) lanes "Lane0".. (left to
// right) each with a "Booth", the arm "Barrier" (Animator, BarrierController "Open"/"Close"),
// the trigger "ToolPlaza" and a glowing "particles" group on the lane before it. Lanes are at
// least 4.6 m wide, so a plaza with many lanes widens the road under it.
engine::GameObject* MakeTollPlaza(engine::Transform* parent, const Placement& at, int lanes = 3);
// Root "CityBooth": "Booth", arm "Barrier" (Animator, BarrierController), trigger "CityToolBoth"
// with "parkingPoint" (a bay marking, hidden) and "sprite" (the approach marker, shown).
engine::GameObject* MakeCityBooth(engine::Transform* parent, const Placement& at);

// Root "ActivityStation": a bus bay beside the road with the stop "BusStation" (a MakeBusStop
// tree without its "PickUpArea"; its marker "particle" lies in the bay) and the trigger
// "CarrerModeActivity" over the bay.
engine::GameObject* MakeActivityArea(engine::Transform* parent, const Placement& at);
// A bare trigger "ActivityArea" across the road (career activities such as refuelling).
engine::GameObject* MakeActivityAreaZone(engine::Transform* parent, const Placement& at);

// Root "BusStop": "Shelter", "Bench", "SignPost", "Passengers" with points "Spot0".."Spot3",
// the glowing ring "particle" (the stop's marker), and a group "PickUpArea" holding the
// trigger "CityBusStopPickUp" with its point "resetPos" (where the bus stands, facing along
// the road). Destroying the zone and its parent leaves the shelter and the passengers.
engine::GameObject* MakeBusStop(engine::Transform* parent, const Placement& at);

// Root named displayName: a station building with a canopy over three bays "Bay0".."Bay2",
// a coloured name board "NameBoard" carrying the name, a "StartMarker" ring in bay 0, and the
// stop-arrival trigger "Active" across bay 1 with its marker "obj".
engine::GameObject* MakeStationTerminal(engine::Transform* parent, const Placement& at,
                                        const std::string& displayName);

// Root "AnimalCrossing": animals "Animal0".."Animal2" tagged "Kid", each with an Animation
// holding the looping clip "walk", each with a route group "Route0".. of points "P0".. across
// the road (siblings of the animals, so they stay put); the start trigger
// "AnimalCrossingCutScene" (with an AudioSource for the call) before the crossing, the end
// trigger "KidsCutSceneEnd" on the far side, and a hidden scene camera "cam".
engine::GameObject* MakeAnimalCrossing(engine::Transform* parent, const Placement& at);

// Root "SchoolCrossing": "Zebra", "SchoolSign", kids "Kid0".."Kid3" tagged "Kid", each with an
// Animator (bool "IsWalking": states "Idle"/"Walk", the walk clip is "walk") and a route group
// "Route0"..; triggers "SchoolCrossingCutScene" and "KidsCutSceneEnd"; hidden camera "cam".
engine::GameObject* MakeSchoolCrossing(engine::Transform* parent, const Placement& at);

// Root "LevelCrossing": "Rails" across the road, barrier arms "trainStick1" / "trainStick2"
// (Animators: triggers or bools "Open" / "Close"), "Lights" with blinking lamps (an Animator in
// state "Blink"), AudioSources "ringsSound" (the bell) and "TrainSound", the "train"
// (locomotive + 3 carriages; its Animator starts disabled and, once enabled, runs the state
// "Run" from "TrainStart" to "TrainEnd": add the OpenStick event to that state's clip), the
// approach trigger "ActiveTrainArea" and the crossing trigger "TrainActivator".
engine::GameObject* MakeLevelCrossing(engine::Transform* parent, const Placement& at);

// Root "DirectionSign": a green board "Board" on two posts carrying `text`, and the trigger
// "GiveDirection" across the road 15 m before it.
engine::GameObject* MakeDirectionSign(engine::Transform* parent, const Placement& at, const std::string& text);

// Plain triggers across the road, named after their components.
engine::GameObject* MakeAnnouncementZone(engine::Transform* parent, const Placement& at);    // "Annoucment"
engine::GameObject* MakeTrafficDensityZone(engine::Transform* parent, const Placement& at);  // "DecreaseTraffic"
// "ActivateLeaves", with a child "Leaves" (falling-leaves ParticleSystem, hidden).
engine::GameObject* MakeLeavesZone(engine::Transform* parent, const Placement& at);
// "ActiveScene", with a child group "scene" that starts hidden (fill it with scenery).
engine::GameObject* MakeSceneSwitchZone(engine::Transform* parent, const Placement& at);
// "ResetZone": a long trigger box of `length` metres along the road.
engine::GameObject* MakeResetZone(engine::Transform* parent, const Placement& at, float length);

// Root "AccidentWarning": a warning sign "WarningSign", cones "Cone0".. and the trigger
// "AccidentPopUp" across the road.
engine::GameObject* MakeAccidentWarning(engine::Transform* parent, const Placement& at);

// Registers "PropsPreview": a road with a row of every prop, for looking at them.
void RegisterPropsScenes();

}  // namespace busway::content
