/*
 * Connects the words of a scenario script to the running game by filling the host's command
 * callbacks and registering its named queries. A command acts at once on the engine, the driven
 * bus or the save and returns text, which is empty when it has no complaint. A query returns text,
 * or nullopt when it has no value to give. The bus is looked up anew at each call, because it can
 * be absent or replaced between two script lines. Reading save.<path> goes to the file on disk,
 * while setting it edits the live record and then saves, so a read after a set sees the new value
 * once it is written.
 */
#include "app/Bindings.h"
#include "app/ServicesQueries.h"
#include "app/TrafficQueries.h"
#include "app/PlaceQueries.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "content/Scenes.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIQueries.h"
#include "engine/audio/Audio.h"
#include "engine/vehicle/VehicleController.h"
#include "game/audio/SoundManager.h"
#include "engine/data/FileIO.h"
#include "engine/data/Json.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway::app {

namespace {
// Fixed three decimals, so 12.5 reads 12.500 and scripts compare against a stable form.
std::string Fmt(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

// A list index of a member path: digits only, below the list's size (any length of digits).
bool IndexIn(const std::string& key, size_t size, size_t& index) {
    // The end pointer must reach the end of the key, which refuses "12x"; a number too large for
    // size_t comes back as an error instead of wrapping round. A minus sign is refused too, as the
    // type is unsigned.
    auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    return !key.empty() && ec == std::errc() && p == key.data() + key.size() && index < size;
}
}  // namespace

// save.<member path>: what the save file on disk holds, e.g. save.busDatas.0.unlocked.
std::optional<std::string> SaveQuery(const std::string& path) {
    // Read afresh from disk on each query, so changes in memory that were not saved do not show
    // here.
    std::string text, err;
    if (!engine::ReadFile(SaveLoadManager::SaveFilePath(), text, err)) return std::string("missing");
    engine::Json j;
    if (!engine::ParseJson(text, j, err)) return std::string("unreadable");
    const engine::Json* cur = &j;
    size_t pos = 0;
    // One pass for each part of the path: busDatas.0.unlocked takes a member, then a list index,
    // then a member. The bound includes path.size() so that a path ending in a dot still gets a
    // last, empty key and is looked up as such, instead of silently returning the parent.
    while (pos <= path.size()) {
        size_t dot = path.find('.', pos);
        std::string key = path.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
        if (cur->is_object()) {
            auto it = cur->find(key);
            if (it == cur->end()) return std::string("missing");
            cur = &*it;
        } else if (cur->is_array()) {
            size_t i = 0;
            if (!IndexIn(key, cur->size(), i)) return std::string("missing");
            cur = &(*cur)[i];
        } else {
            return std::string("missing");
        }
        if (dot == std::string::npos) break;
        pos = dot + 1;
    }
    // Strings come back without the quotes that dump() would add; other values, whole objects
    // included, come back as JSON text.
    if (cur->is_string()) return cur->get<std::string>();
    return cur->dump();
}

// Depends on which scenes are registered at the time of the call, so InstallBindings has to run
// first; it also guarantees the Empty scene used as the fallback.
std::string FirstScene() { return engine::SceneManager::Exists("SplashScreen") ? "SplashScreen" : "Empty"; }

void InstallBindings(ScriptHost& host, const Options&) {
    using namespace engine;
    // The check keeps a second call from registering the scene again.
    if (!SceneManager::Exists("Empty")) SceneManager::Register("Empty", [] {});
    content::RegisterAllScenes();

    host.press = [](const std::string& target) { return PressButton(target); };
    host.type = [](const std::string& text) {
        Input::SimulateText(text);
        return std::string();
    };
    host.screenshot = [](const std::string& file) {
        std::string err;
        SaveScreenshot(file, err);
        return err;
    };
    host.app = [](const std::string& ev) -> std::string {
        if (ev == "focus") Application::SimulateFocus(true);
        else if (ev == "blur") Application::SimulateFocus(false);
        else if (ev == "background") Application::SimulatePause(true);
        else if (ev == "foreground") Application::SimulatePause(false);
        else if (ev == "offline") Application::SetInternetReachability(NetworkReachability::NotReachable);
        else if (ev == "online") Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        else if (ev == "back") {
            // Pressed and released within the same command, so the key is not left held down for
            // later script lines.
            Input::SimulateKey(Key::AcBack, true);
            Input::SimulateKey(Key::AcBack, false);
        }
        return "";
    };
    host.teleport = [](const std::string& target) -> std::string {
        VehicleController* v = VehicleController::activePlayerVehicle.get();
        if (!v) return "no bus is being driven";
        GameObject* at = FindPlace(target);
        if (!at) return "no object '" + target + "'";
        // Only the heading of the target is kept, so the bus lands upright even on a tilted
        // object. The factor turns radians into degrees: a forward of (1, 0, 0) gives a yaw of 90.
        Vector3 f = at->transform().forward();
        float yaw = std::atan2(f.x, f.z) * 57.29578f;
        Vector3 p = at->transform().position() + Vector3(0, 0.6f, 0);
        Quaternion q = Euler(0, yaw, 0);
        // With a rigid body the move goes through physics, and both velocities are cleared, or the
        // bus would carry its old motion on from the new place. Without one the transform is set
        // directly.
        if (auto* rb = v->gameObject()->GetComponent<Rigidbody>()) {
            rb->MovePosition(p);
            rb->MoveRotation(q);
            rb->SetVelocity(Vector3(0.0f));
            rb->SetAngularVelocity(Vector3(0.0f));
        } else {
            v->transform()->SetPosition(p);
            v->transform()->SetRotation(q);
        }
        return "";
    };
    host.set = [](const std::string& what, const std::string& value) -> std::string {
        if (what == "vehicle.fuel") {
            VehicleController* v = VehicleController::activePlayerVehicle.get();
            if (!v) return "no bus is being driven";
            // Text that is no number reads as 0 and empties the tank; 150 is cut to 100.
            v->fuelTank = std::clamp(std::strtof(value.c_str(), nullptr), 0.0f, 100.0f);
            return "";
        }
        if (what == "vehicle.speed") {
            // The bus rolls on at that speed the way it faces, as if it had been driven up to it.
            VehicleController* v = VehicleController::activePlayerVehicle.get();
            if (!v) return "no bus is being driven";
            auto* rb = v->gameObject()->GetComponent<Rigidbody>();
            // A kinematic body is not moved by its velocity, so the command reports this instead
            // of appearing to work.
            if (!rb || rb->isKinematic()) return "the bus is held";
            float kmh = std::clamp(std::strtof(value.c_str(), nullptr), 0.0f, 200.0f);
            // Converts km/h to m/s, so 36 becomes 10. The whole velocity is replaced, sideways and
            // vertical parts included, and the body is then woken because a sleeping one would not
            // be stepped.
            rb->SetVelocity(v->transform()->forward() * (kmh / 3.6f));
            rb->WakeUp();
            return "";
        }
        // save.<path>: the live record is changed and saved, as a component would.
        engine::Json j = SaveDataToJson(*SaveData::Instance);
        // The walk runs over a JSON copy of the record, and cur points into that copy; the live
        // record stays untouched until the new value has been accepted.
        engine::Json* cur = &j;
        std::string path = what.substr(5);
        for (size_t pos = 0; pos <= path.size();) {
            size_t dot = path.find('.', pos);
            std::string key = path.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
            // The member must already exist. Indexing an object with an unknown key would insert
            // it, so a mistyped path is refused here first.
            if (cur->is_object() && cur->contains(key)) cur = &(*cur)[key];
            else if (size_t i = 0; cur->is_array() && IndexIn(key, cur->size(), i))
                cur = &(*cur)[i];
            else return "no member '" + path + "' in the save";
            if (dot == std::string::npos) break;
            pos = dot + 1;
        }
        // The value is read as JSON, so true becomes a boolean and 5 a number. Text that does not
        // parse is taken as a plain string, and so is whatever is given for a member that already
        // holds a string: 123 stays "123" there.
        engine::Json v;
        std::string notJson;
        *cur = !engine::ParseJson(value, v, notJson) || cur->is_string() ? engine::Json(value) : v;
        // Converted into a copy first, so that a value of the wrong type leaves the live record as
        // it was and nothing is saved.
        SaveData copy = *SaveData::Instance;
        std::string err;
        if (!SaveDataFromJson(j, copy, err)) return "wrong type for " + err;
        *SaveData::Instance = copy;
        SaveLoadManager::SaveGame();
        return "";
    };
    host.hold = [](const std::string& control, float seconds) -> std::string {
        VehicleController* v = VehicleController::activePlayerVehicle.get();
        if (!v) return "no bus is being driven";
        using C = VehicleController::Control;
        // Pedals are held fully down; left and right share one steering control and differ only in
        // sign.
        if (control == "gas") v->HoldInput(C::Gas, 1.0f, seconds);
        else if (control == "brake") v->HoldInput(C::Brake, 1.0f, seconds);
        else if (control == "left") v->HoldInput(C::Steer, -1.0f, seconds);
        else if (control == "right") v->HoldInput(C::Steer, 1.0f, seconds);
        return "";
    };
    host.RegisterQuery("text:", [](const std::string& rest) -> std::optional<std::string> {
        GameObject* go = FindAny(rest);
        if (!go) return std::string("missing");
        return TextOf(go);
    });
    // Without a bus, or with an unknown name, there is no value at all, unlike text: and active:,
    // which answer "missing" for an object not found.
    host.RegisterQuery("vehicle.", [](const std::string& rest) -> std::optional<std::string> {
        VehicleController* v = VehicleController::activePlayerVehicle.get();
        if (!v) return std::nullopt;
        if (rest == "speed") return Fmt(v->speed);
        if (rest == "fuel") return Fmt(v->fuelTank);
        if (rest == "engine") return std::string(v->engineRunning ? "true" : "false");
        if (rest == "control") return std::string(v->canControl ? "true" : "false");
        if (rest == "steer") return Fmt(v->steerInput);
        if (rest == "position") {
            Vector3 p = v->transform()->position();
            return Fmt(p.x) + " " + Fmt(p.y) + " " + Fmt(p.z);
        }
        if (rest == "heading") {  // degrees clockwise from +z, seen from above
            Vector3 f = v->transform()->forward();
            // Ranges from -180 to 180: facing +x gives 90.000, facing -x gives -90.000 rather than
            // 270.
            return Fmt(glm::degrees(std::atan2(f.x, f.z)));
        }
        return std::nullopt;
    });

    host.RegisterQuery("scene", [](const std::string& rest) -> std::optional<std::string> {
        if (!rest.empty()) return std::nullopt;
        return SceneManager::GetActiveScene().name;
    });
    host.RegisterQuery("time", [](const std::string& rest) -> std::optional<std::string> {
        if (!rest.empty()) return std::nullopt;
        return Fmt(Time::time);
    });
    host.RegisterQuery("save.", SaveQuery);
    // The cue the effect channel is playing, by its clip's name.
    host.RegisterQuery("sound.effect", [](const std::string& rest) -> std::optional<std::string> {
        // No sound manager means no value, whereas a manager whose channel is silent or has no
        // clip answers "none".
        if (!rest.empty() || !SoundManager::Instance) return std::nullopt;
        const auto& src = SoundManager::Instance->SfxAudioSource;
        if (!src || !src->isPlaying() || !src->clip) return std::string("none");
        return src->clip->name;
    });
    RegisterServicesQueries(host);
    RegisterPlaceQueries(host);
    RegisterTrafficQueries(host);
    host.RegisterQuery("active:", [](const std::string& rest) -> std::optional<std::string> {
        GameObject* go = FindAny(rest);
        if (!go) return std::string("missing");
        // False also when the object itself is switched on but one of its parents is off.
        return std::string(go->activeInHierarchy() ? "true" : "false");
    });
}

void ShutdownBindings() {}

}  // namespace busway::app
