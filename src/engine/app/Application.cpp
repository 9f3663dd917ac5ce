#include "engine/app/Application.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {
std::string g_dataPath;
bool g_quit = false;
bool g_headless = false;
}  // namespace

std::string Application::DefaultDataPath() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/busway";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/busway";
    return "./busway-data";
}

const std::string& Application::persistentDataPath() {
    if (g_dataPath.empty()) SetPersistentDataPath(DefaultDataPath());
    return g_dataPath;
}

void Application::SetPersistentDataPath(const std::string& dir) {
    g_dataPath = dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
}

void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::ClearQuit() { g_quit = false; }
bool Application::isHeadless() { return g_headless; }
void Application::SetHeadless(bool h) { g_headless = h; }

}  // namespace engine
