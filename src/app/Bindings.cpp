#include "app/Bindings.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace busway::app {

namespace {
std::string Fmt(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}
}  // namespace

std::string FirstScene() { return engine::SceneManager::Exists("SplashScreen") ? "SplashScreen" : "Empty"; }

void InstallBindings(ScriptHost& host, const Options&) {
    using namespace engine;
    if (!SceneManager::Exists("Empty")) SceneManager::Register("Empty", [] {});

    host.RegisterQuery("scene", [](const std::string& rest) -> std::optional<std::string> {
        if (!rest.empty()) return std::nullopt;
        return SceneManager::GetActiveScene().name;
    });
    host.RegisterQuery("time", [](const std::string& rest) -> std::optional<std::string> {
        if (!rest.empty()) return std::nullopt;
        return Fmt(Time::time);
    });
    host.RegisterQuery("active:", [](const std::string& rest) -> std::optional<std::string> {
        GameObject* go = FindAny(rest);
        if (!go) return std::string("missing");
        return std::string(go->activeInHierarchy() ? "true" : "false");
    });
}

void ShutdownBindings() {}

}  // namespace busway::app
