#include "engine/app/Platform.h"

#include <SDL.h>
#include <stb/stb_image.h>

#include "engine/render/GL.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
SDL_Window* g_window = nullptr;
SDL_GLContext g_gl = nullptr;
bool g_headless = true;
bool g_vsync = false;
double g_nextFrame = 0;
bool g_minimised = false;
auto g_start = std::chrono::steady_clock::now();

// The desktop shows this beside the title; without it the window gets a generic one.
void SetWindowIcon(SDL_Window* window) {
    const std::string& own = Application::resourcePath();
    if (own.empty()) return;
    const std::string path = own + "/icon.png";
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        Debug::LogWarning("window icon: cannot read " + path);
        return;
    }
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
        Debug::Log("window icon: " + path);
    }
    stbi_image_free(pixels);
}

void SyncScreenSize() {
    if (!g_window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(g_window, &w, &h);
    Input::SetScreenSize(w, h);
}
}  // namespace

bool Platform::Init(const Config& c, std::string& error) {
    g_start = std::chrono::steady_clock::now();
    // Past a file-size limit a write should fail like on a full disk, not end the game.
    std::signal(SIGXFSZ, SIG_IGN);
    g_headless = c.headless;
    Application::SetHeadless(c.headless);
    RenderSystem::Get();
    if (c.headless) return true;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
#ifdef __EMSCRIPTEN__
    // WebGL 2 is GLES 3.0; the shaders take the ES prefix.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // Smoothed edges draw the world into the renderer's own picture, which has its depth: the
    // window's would be a full-screen buffer never used. Only a game started at low quality
    // draws straight into the window (and, should it move up, goes through the picture too).
    const bool straight = RenderQuality::level == RenderQuality::Level::Low && !RenderQuality::automatic;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, straight ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (c.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g_window = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width, c.height, flags);
    if (!g_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    SetWindowIcon(g_window);
    g_gl = SDL_GL_CreateContext(g_window);
    if (!g_gl) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
        SDL_Quit();
        return false;
    }
    g_vsync = c.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!c.vsync) SDL_GL_SetSwapInterval(0);
    Debug::Log(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    SyncScreenSize();
    RenderSystem::Get().AttachContext(true);
    if (!RenderSystem::Get().drawing()) {
        error = "the renderer could not start (see the log)";
        Shutdown();
        return false;
    }
    return true;
}

void Platform::Shutdown() {
    if (g_gl) RenderSystem::Get().AttachContext(false);
    if (g_gl) SDL_GL_DeleteContext(g_gl);
    if (g_window) SDL_DestroyWindow(g_window);
    bool hadWindow = g_window != nullptr;
    g_gl = nullptr;
    g_window = nullptr;
    if (hadWindow) SDL_Quit();
}

bool Platform::PumpEvents() {
    Input::BeginFrame();
    if (g_headless || !g_window) return true;
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // Minimising is the desktop's going to the background.
                    case SDL_WINDOWEVENT_MINIMIZED:
                        g_minimised = true;
                        if (!Application::isPaused()) Application::SimulatePause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        if (g_minimised && Application::isPaused()) Application::SimulatePause(false);
                        g_minimised = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: SyncScreenSize(); break;
                    default: break;
                }
                break;
            default: break;
        }
        Application::HandleEvent(&e);  // focus and foreground
        Input::HandleEvent(&e);
    }
    return open;
}

void Platform::Present() {
    if (g_headless || !g_window) return;
    SDL_GL_SwapWindow(g_window);
#ifdef __EMSCRIPTEN__
    return;  // the browser paces the frames and shows them when the frame function returns
#endif
    // Hold the target rate; without one, vsync (when present) paces the swap.
    int fps = Application::targetFrameRate();
    if (fps > 0) {
        double slot = 1.0 / fps, now = Now();
        if (g_nextFrame <= 0 || now - g_nextFrame > slot) g_nextFrame = now;
        g_nextFrame += slot;
        double wait = g_nextFrame - Now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    } else if (!g_vsync || g_minimised) {
        // No vsync to wait on: do not spin the processor.
        std::this_thread::sleep_for(std::chrono::milliseconds(g_minimised ? 50 : 1));
    }
}

double Platform::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

bool Platform::headless() { return g_headless; }

Vector2 Platform::drawableSize() {
    if (!g_window) return Input::screenSize();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g_window, &w, &h);
    return {float(w), float(h)};
}

}  // namespace engine
