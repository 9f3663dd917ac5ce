/*
 * Attaches the passenger side of a driving scene to objects found by name, then joins the pieces
 * up: bus events to the request panel, waiting passengers to their stop, pick-up zones to that
 * stop. WirePassengers is the entry point. Its steps depend on each other, since a stop gathers
 * only children that already carry PassengerAI, and a pick-up zone looks for a BusStopManager that
 * is already on the stop. The scene helpers take a predicate and return a finished list, so
 * components are added after the walk over the hierarchy is done.
 */
#include <string>
#include <vector>

#include "content/wiring/Wiring.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/GameHandler.h"
#include "game/level/myController.h"
#include "game/passengers/AutoAccept.h"
#include "game/passengers/BusStopManager.h"
#include "game/passengers/CityBusStopPickUp.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerRandom.h"

namespace busway::content {

using namespace engine;

namespace {

// Depth first, parent before children. A match does not end the descent, so matches nested in one
// another are all returned. root must not be null.
void Collect(GameObject* root, const std::function<bool(GameObject*)>& want, std::vector<GameObject*>& out) {
    if (want(root)) out.push_back(root);
    for (Transform* ch : root->transform().children()) Collect(ch->gameObject(), want, out);
}

std::vector<GameObject*> SceneObjects(const std::function<bool(GameObject*)>& want) {
    std::vector<GameObject*> out;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) Collect(root, want, out);
    return out;
}

// A stop: the waiting group "Passengers" and the marker "particle" side by side.
bool IsStop(GameObject* g) { return g->transform().Find("Passengers") && g->transform().Find("particle"); }

// What the passengers say, in the rows the requests read: the six amenities, then three
// remarks after a crash.
std::vector<PassengerOptions> TextTable() {
    // Each request row names the flag for its kind by pointer to member, so one loop can set a
    // different bool per row.
    struct Row {
        bool PassengerOptions::*tag;
        wheeloption option;  // where a yes turns the option wheel
        const char *ask, *yes, *no, *thanks, *shrug;
    };
    static const Row requests[] = {
        {&PassengerOptions::Ac, wheeloption::Ac, "IT IS SO HOT IN HERE. COULD YOU TURN ON THE AC?", "SURE", "NOT NOW",
         "THANK YOU, THAT IS MUCH BETTER!", "OH WELL, I WILL FAN MYSELF."},
        {&PassengerOptions::Wifi, wheeloption::Wifi, "IS THERE WI-FI ON THIS BUS? I NEED TO SEND A MESSAGE.",
         "SWITCH ON", "SORRY", "CONNECTED. YOU ARE A STAR!", "NEVER MIND, I BROUGHT A BOOK."},
        {&PassengerOptions::SeatComfort, wheeloption::Light, "THIS SEAT IS SO HARD. IS THERE A COMFIER ONE?",
         "OF COURSE", "ALL TAKEN", "AH, MY BACK THANKS YOU!", "OK, I WILL MANAGE."},
        {&PassengerOptions::Meal, wheeloption::Meal, "I AM HUNGRY. IS THERE ANYTHING TO EAT?", "HERE YOU GO",
         "NOT YET", "YUM, THAT HITS THE SPOT!", "I WILL WAIT FOR THE NEXT STOP THEN."},
        {&PassengerOptions::Screen, wheeloption::Screen, "CAN WE WATCH SOMETHING ON THE SCREENS?", "FILM ON", "LATER",
         "GREAT, I LOVE THIS ONE!", "FINE, I WILL ENJOY THE VIEW."},
        {&PassengerOptions::Radio, wheeloption::Music, "IT IS SO QUIET. HOW ABOUT SOME MUSIC?", "TURN IT ON",
         "KEEP QUIET", "WHAT A TUNE!", "ALL RIGHT, PEACE AND QUIET IT IS."},
    };
    static const char* remarks[] = {"WHOA! PLEASE DRIVE MORE CAREFULLY!", "OUCH! I SPILLED MY DRINK!",
                                    "ARE WE GOING TO GET THERE IN ONE PIECE?"};
    std::vector<PassengerOptions> t;
    for (const Row& r : requests) {
        // o points into t and is good only until the next emplace_back, which may move the
        // elements; each pass completes its row before that.
        PassengerOptions& o = t.emplace_back();
        o.*r.tag = true;
        o.Conversation = r.ask;
        o.option = r.option;
        o.haveOption = r.option == wheeloption::Ac;  // the one request a yes points the wheel at
        o.PositiveAnswer = r.yes;
        o.NegativeAnswer = r.no;
        o.PositiveFeedback = r.thanks;
        o.NegativeFeedback = r.shrug;
    }
    for (const char* words : remarks) {
        PassengerOptions& o = t.emplace_back();
        // A remark is told apart by Accident and sets no answers, so its answer and feedback
        // fields keep their defaults.
        o.Conversation = words;
        o.Accident = true;
    }
    return t;
}

// The passenger request panel.
const RefTable<PassengerRandom>& PassengerRandomRefs() {
    using Wired = PassengerRandom;
    // Built on the first call and shared by later ones. Each entry looks for an object named
    // exactly like the member, so renaming a member also changes which object fills it.
    static const RefTable<Wired> table = {
        BUSWAY_REF(PassengerDemand), BUSWAY_REF(PositiveResponse), BUSWAY_REF(NegativeResponse),
        BUSWAY_REF(PassengerComment), BUSWAY_REF(passengerMood), BUSWAY_REF(PassengerCommentObject), BUSWAY_REF(bg),
    };
    return table;
}

void WireTalk(GameObject* handler, GameObject* hud) {
    auto* talk = handler->AddComponent<PassengerRandom>();
    talk->op = TextTable();
    WireRefs("PassengerRandom", *talk, hud, PassengerRandomRefs());
    // The table fills members with whole objects or components, while these two need the sprite
    // inside an Image. A missing image leaves the member as it was and logs nothing.
    if (auto* happy = Part<Image>(hud, "Happy")) talk->Happy = happy->sprite;
    if (auto* sad = Part<Image>(hud, "Sad")) talk->Sad = sad->sprite;
    // The buttons keep these closures, so they hold a Ref and test it at each press instead of
    // keeping the raw pointer.
    Ref<PassengerRandom> weak(talk);
    Bind(hud, "PassengerRandom.PosResponse", [weak] {
        if (weak) weak->PosResponse();
    });
    Bind(hud, "PassengerRandom.NegResponse", [weak] {
        if (weak) weak->NegResponse();
    });
}

}  // namespace

void WirePassengers(const LevelParts& parts) {
    if (auto* gh = parts.handler ? parts.handler->GetComponent<GameHandler>() : nullptr)
        gh->SendPassenger.Connect(gh, &PassengerAI::SendAlong);
    // The request cycle on the level controller's object answers each bus.
    for (GameObject* bus : parts.buses)
        if (auto* ctl = bus && parts.handler ? bus->GetComponent<myController>() : nullptr) {
            // PassengerRandom is attached only later, by WireTalk, so the connection names the
            // handler object and not a component pointer.
            ctl->onAllSeated.Connect(parts.handler, &PassengerRandom::OnAllSeated);
            ctl->onAccident.Connect(parts.handler, &PassengerRandom::OnAccident);
        }

    for (GameObject* g : SceneObjects([](GameObject* o) { return o->name == "Passenger"; })) {
        auto* ai = g->AddComponent<PassengerAI>();
        ai->anim = g->GetComponent<Animator>();
    }
    for (GameObject* stop : SceneObjects(IsStop)) {
        auto* manager = stop->AddComponent<BusStopManager>();
        // IsStop has already established that both children exist, so neither Find is checked for
        // null here.
        manager->particle = stop->transform().Find("particle")->gameObject();
        // A child not named "Passenger" was given no PassengerAI above and stays off the list.
        for (Transform* ch : stop->transform().Find("Passengers")->children())
            if (ch->gameObject()->GetComponent<PassengerAI>()) manager->passengers.emplace_back(ch->gameObject());
    }
    for (GameObject* zone : SceneObjects([](GameObject* o) { return o->name == "CityBusStopPickUp"; })) {
        auto* pickUp = zone->AddComponent<CityBusStopPickUp>();
        if (Transform* reset = zone->transform().Find("resetPos")) pickUp->resetPos = reset;
        // zone -> PickUpArea -> the stop
        Transform* area = zone->transform().parent();
        Transform* stop = area ? area->parent() : nullptr;
        // The result is null when the grandparent is not a stop; a zone with fewer than two
        // ancestors leaves the member unassigned.
        if (stop) pickUp->busStopManager = stop->gameObject()->GetComponent<BusStopManager>();
    }

    if (parts.handler && parts.canvas) WireTalk(parts.handler, parts.canvas);
    if (GameObject* list = FindDeep(parts.canvas, "PassengerListPanel")) list->AddComponent<AutoAccept>();
}

}  // namespace busway::content
