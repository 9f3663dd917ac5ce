#pragma once
// The GL entry points: libepoxy on the desktop, the browser's WebGL 2 as GLES 3.0 on the web.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
inline bool epoxy_is_desktop_gl() { return false; }
#else
#include <epoxy/gl.h>
#endif
