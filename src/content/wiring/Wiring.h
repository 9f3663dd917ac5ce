#pragma once
// Attaches the game's components to the authored objects of a scene and binds its buttons.
// Each subsystem has its own file; the scene builders call these after building.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "content/common/Kit.h"
#include "engine/core/Engine.h"

namespace busway::content {

class PlacedProps;

// What a driving scene's builder made, for the components to reference.
struct LevelParts {
    engine::GameObject* handler = nullptr;  // "GameHandler": the level controller's object
    engine::GameObject* canvas = nullptr;   // the driving HUD ("Canvas")
    engine::GameObject* mainCamera = nullptr;
    std::vector<engine::GameObject*> buses;  // one per garage bus, in catalogue order
    bool courtesy = false;
    const PlacedProps* props = nullptr;  // the road props at the world's sockets
};

// Every object called `name` at or below root, depth first, hidden ones included.
void CollectNamed(engine::GameObject* root, const std::string& name, std::vector<engine::GameObject*>& out);
// The same over the whole active scene, in hierarchy order.
std::vector<engine::GameObject*> AllNamed(const std::string& name);
// A component of the object called `name` at or below root.
template <class T> T* Part(engine::GameObject* root, const std::string& name) {
    engine::GameObject* g = FindDeep(root, name);
    return g ? g->GetComponent<T>() : nullptr;
}
// Gives every button under root (hidden ones included) whose listener carries the operation
// `op` its function. Returns how many it bound; binding none is logged as a wiring error.
int Bind(engine::GameObject* root, const std::string& op, std::function<void()> fn);
// The same for an operation that only some scenes' buttons carry: binding none is no error.
int BindIfPresent(engine::GameObject* root, const std::string& op, std::function<void()> fn);

// Logs a wiring miss as an error: "wiring: Component.member: what".
void LogWiringMiss(const std::string& component, const std::string& member, const std::string& what);

// One reference member of a component and the authored object it is filled from.
template <class C> struct RefSlot {
    const char* member;
    std::string name;  // the object's name: the member's own unless authored otherwise
    // Sets the member from the object (null when missing); false when the object lacks the part.
    std::function<bool(C&, engine::GameObject*)> set;
    bool optional = false;  // only some scenes author it: a miss is no error
};

template <class M> struct RefTarget;
template <class T> struct RefTarget<engine::Ref<T>> { using type = T; };
template <class T> struct RefTarget<T*> { using type = T; };

template <class C, class M> RefSlot<C> Slot(const char* member, M C::*m, std::string name = {}, bool optional = false) {
    RefSlot<C> slot{member, name.empty() ? member : std::move(name), {}, optional};
    slot.set = [m](C& c, engine::GameObject* g) {
        using T = typename RefTarget<M>::type;
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            c.*m = g;
            return true;
        } else {
            T* part = g ? g->template GetComponent<T>() : nullptr;
            c.*m = part;
            return !g || part;
        }
    };
    return slot;
}
// A slot whose object only some scenes author.
template <class C, class M> RefSlot<C> OptionalSlot(const char* member, M C::*m, std::string name = {}) {
    return Slot(member, m, std::move(name), true);
}

template <class C> using RefTable = std::vector<RefSlot<C>>;
// A slot for member m of the class that `Wired` names where it is used, filled from the object
// of m's own name (or of the name given after it).
#define BUSWAY_REF(m, ...) ::busway::content::Slot(#m, &Wired::m __VA_OPT__(, ) __VA_ARGS__)

// Fills c's members from the first objects of the slots' names at or below root, and logs every
// required one it could not fill. Returns the number of misses.
template <class C>
int WireRefs(const std::string& component, C& c, engine::GameObject* root, const std::vector<RefSlot<C>>& table) {
    int misses = 0;
    for (const RefSlot<C>& slot : table) {
        engine::GameObject* g = FindDeep(root, slot.name);
        const bool hasPart = slot.set(c, g);
        if (slot.optional && !g) continue;
        if (!g) LogWiringMiss(component, slot.member, "no object \"" + slot.name + "\"");
        else if (!hasPart) LogWiringMiss(component, slot.member, "\"" + slot.name + "\" lacks the member's component");
        else continue;
        ++misses;
    }
    return misses;
}

// The sound manager (every scene; it survives scene loads, a second copy removes itself).
void WireAudio();
// Ad service, analytics and daily rewards (every scene; the ad service survives loads).
void WireServices();
// The level controller, its HUD operations and the stop-arrival zones (driving scenes).
void WireLevel(const LevelParts& parts);
// Each bus's cabin controller, the gear lever, the option wheel and the cameras (driving scenes).
void WireCabin(const LevelParts& parts);
// Splash, main menu, profile, loading and selection screens (front-end scenes, by scene name).
void WireFrontEnd(const std::string& sceneName);

// Passenger agents, bus stops and requests (driving scenes).
void WirePassengers(const LevelParts& parts);
// The lights' shared countdown, the bus check and the fuel panel (driving scenes).
void WireRoadRules(const LevelParts& parts);
// The leaves on the buses and the driver's walk (driving scenes).
void WireRoadZones(const LevelParts& parts);
// Career route set-up, jobs and activities ("CarrerMode"), and the career map of the main menu.
void WireCareer(const LevelParts& parts);
void WireCareerMenu();
// Courtesy levels, the mini-map route and bus recovery (driving scenes), and the courtesy list
// of the main menu.
void WireCourtesy(const LevelParts& parts);
void WireCourtesyMenu();
// The garage of the main menu.
void WireGarage();

}  // namespace busway::content
