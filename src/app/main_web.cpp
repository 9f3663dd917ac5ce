// The browser's entry: the page owns the frame loop, so the game runs one frame per animation
// frame. The data folder is IndexedDB, loaded before the first frame and written back after
// every save (see FileIO) and when the page is hidden.
#include <emscripten.h>

#include <string>

#include "app/App.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UIQueries.h"

namespace {

constexpr const char* kDataDir = "/data";

void Frame() {
    if (busway::app::Step()) return;
    emscripten_cancel_main_loop();
    const int rc = busway::app::Finish();
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, rc);
}

}  // namespace

extern "C" {

// Called once the data folder has been read back from IndexedDB.
// scene: where to start instead of the splash ("" for the splash), as --scene on the desktop.
EMSCRIPTEN_KEEPALIVE void busway_start(int width, int height, const char* scene) {
    busway::app::Options o;
    o.dataDir = kDataDir;
    o.scene = scene ? scene : "";
    o.width = width;
    o.height = height;
    if (busway::app::Start(o) >= 0) return;
    // 0: the browser's own pace (requestAnimationFrame); the loop never blocks.
    emscripten_set_main_loop(Frame, 0, 0);
}

// Where the object a script would press is on the screen, in CSS pixels from the top-left:
// writes x, y, width, height to out and returns 1, or returns 0 when it is not shown.
EMSCRIPTEN_KEEPALIVE int busway_button_rect(const char* target, float* out) {
    auto r = engine::ScreenRectOf(target ? target : "");
    if (!r) return 0;
    out[0] = r->x;
    out[1] = r->y;
    out[2] = r->width;
    out[3] = r->height;
    return 1;
}

// The device's tilt from the page's motion events, in g.
EMSCRIPTEN_KEEPALIVE void busway_tilt(float x, float y, float z) {
    engine::Input::SetSensorAcceleration({x, y, z});
}

// The game's own clock, for a page or test that waits on the game rather than the wall: frames
// run and seconds played (long frames clamped, pauses counted), whatever the machine's speed.
EMSCRIPTEN_KEEPALIVE int busway_frames() { return engine::Time::frameCount; }
EMSCRIPTEN_KEEPALIVE double busway_seconds() { return engine::Time::unscaledTime; }

// A script query ("scene", "save.busDatas.0.unlocked", "vehicle.speed"): its value as text.
EMSCRIPTEN_KEEPALIVE const char* busway_query(const char* q) {
    static std::string last;
    last = busway::app::Query(q ? q : "");
    return last.c_str();
}

}  // extern "C"

int main() {
    // One copy of the game per data folder, as on the desktop: the browser's folder is shared by
    // every tab of the site, so a second tab says the game is open instead of starting and
    // writing over the first one's save. Web Locks where the page is a secure context; on plain
    // http (a phone on the LAN) a broadcast asks whether a tab is already playing.
    EM_ASM(
        {
            var dir = UTF8ToString($0);
            var channel = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel('busway-data') : null;
            function refuse() {
                if (Module.onAlreadyOpen) Module.onAlreadyOpen();
            }
            function open() {
                if (channel) channel.onmessage = function(e) {
                    if (e.data === 'who') channel.postMessage('here');
                };
                FS.mkdir(dir);
                FS.mount(IDBFS, {}, dir);
                FS.syncfs(true, function(err) {
                    if (err) console.warn('busway: the saved data could not be read', err);
                    var c = Module.canvas;
                    var scene = new URLSearchParams(location.search).get('scene') || '';
                    Module.ccall('busway_start', null, ['number', 'number', 'string'],
                                 [c.clientWidth || window.innerWidth, c.clientHeight || window.innerHeight, scene]);
                    if (Module.onGameStarted) Module.onGameStarted();
                });
            }
            if (typeof navigator.locks !== 'undefined') {
                navigator.locks.request('busway-data', {ifAvailable : true}, function(lock) {
                    if (!lock) return refuse();
                    open();
                    return new Promise(function() {});  // held for the page's lifetime
                });
            } else if (channel) {
                var taken = false;
                channel.onmessage = function(e) {
                    if (e.data === 'here') taken = true;
                };
                channel.postMessage('who');
                setTimeout(function() { taken ? refuse() : open(); }, 300);
            } else {
                open();
            }
        },
        kDataDir);
    return 0;
}
