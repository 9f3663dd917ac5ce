#include "engine/app/Platform.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {
SDL_Window* g_window = nullptr;
SDL_GLContext g_gl = nullptr;
bool g_headless = true;
auto g_start = std::chrono::steady_clock::now();
}  // namespace

bool Platform::Init(const Config& c, std::string& error) {
    g_start = std::chrono::steady_clock::now();
    g_headless = c.headless;
    Application::SetHeadless(c.headless);
    if (c.headless) return true;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (c.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g_window = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width, c.height, flags);
    if (!g_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    g_gl = SDL_GL_CreateContext(g_window);
    if (!g_gl) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    Debug::Log(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

void Platform::Shutdown() {
    if (g_gl) SDL_GL_DeleteContext(g_gl);
    if (g_window) SDL_DestroyWindow(g_window);
    g_gl = nullptr;
    g_window = nullptr;
    if (!g_headless) SDL_Quit();
}

bool Platform::PumpEvents() {
    if (g_headless) return true;
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) open = false;
    }
    return open;
}

void Platform::Present() {
    if (g_headless || !g_window) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g_window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.53f, 0.72f, 0.88f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(g_window);
}

double Platform::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

bool Platform::headless() { return g_headless; }

}  // namespace engine
