# The browser build (emcmake): the same layers over libraries that tools/build-web made from
# Debian's sources into BUSWAY_WEB_PREFIX. Only the game; tests and benchmarks stay desktop.
set(BUSWAY_WEB_PREFIX "" CACHE PATH "SDL2, Bullet and libcrypto built for the web")
set(BUSWAY_WEB_OUT "${CMAKE_BINARY_DIR}/out" CACHE PATH "Folder for the page and its files")
if(NOT EXISTS "${BUSWAY_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "run tools/build-web: no web libraries in '${BUSWAY_WEB_PREFIX}'")
endif()
set(P "${BUSWAY_WEB_PREFIX}")

set(BUSWAY_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# Routines hand over to each other by symmetric transfer, which wasm does as tail calls
# (Chrome 112, Firefox 121, Safari 18.2 and later).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
file(GLOB_RECURSE ENGINE_SRC CONFIGURE_DEPENDS src/engine/*.cpp)
# Recast/Detour has no source to build from here: the web finds its way on a grid of the roads.
list(FILTER ENGINE_SRC EXCLUDE REGEX ".*/nav/NavMesh\\.cpp$")
file(GLOB_RECURSE GAME_SRC CONFIGURE_DEPENDS src/game/*.cpp)
file(GLOB_RECURSE CONTENT_SRC CONFIGURE_DEPENDS src/content/*.cpp)
file(GLOB_RECURSE APP_SRC CONFIGURE_DEPENDS src/app/*.cpp)
# The page has no command line: main_web.cpp sets the options itself.
list(FILTER APP_SRC EXCLUDE REGEX ".*/(main|main_web|Options)\\.cpp$")

add_library(busway_engine STATIC ${ENGINE_SRC})
target_include_directories(busway_engine SYSTEM BEFORE PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/cmake/web-compat")
target_include_directories(busway_engine PUBLIC src "${P}/include"
  PRIVATE "${P}/include/SDL2" "${P}/include/bullet")
target_compile_options(busway_engine PRIVATE ${BUSWAY_WARNINGS})
target_compile_definitions(busway_engine PUBLIC GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(busway_engine PUBLIC
  "${P}/lib/libSDL2.a" "${P}/lib/libBulletDynamics.a" "${P}/lib/libBulletCollision.a"
  "${P}/lib/libLinearMath.a" "${P}/lib/libcrypto.a")
foreach(layer game content app)
  string(TOUPPER ${layer} L)
  add_library(busway_${layer} STATIC ${${L}_SRC})
  target_compile_options(busway_${layer} PRIVATE ${BUSWAY_WARNINGS})
endforeach()
target_link_libraries(busway_game PUBLIC busway_engine)
target_link_libraries(busway_content PUBLIC busway_game)
target_link_libraries(busway_app PUBLIC busway_content)
target_include_directories(busway_app PRIVATE "${P}/include/SDL2")

# The page: busway.html with busway.js, busway.wasm and busway.data (fonts the game reads).
add_executable(busway src/app/main_web.cpp)
target_include_directories(busway PRIVATE "${P}/include/SDL2")
target_link_libraries(busway PRIVATE busway_app)
set_target_properties(busway PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${BUSWAY_WEB_OUT}")
set(BUSWAY_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(BUSWAY_WEB_PRELOAD)
foreach(f ${BUSWAY_WEB_FONTS})
  list(APPEND BUSWAY_WEB_PRELOAD "SHELL:--preload-file ${f}@${f}")
endforeach()
target_link_options(busway PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXPORTED_FUNCTIONS=_main,_busway_button_rect,_busway_tilt,_busway_query,_busway_frames,_busway_seconds,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
  # SDL's audio resumes the context on the first gesture with this helper of the runtime.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/cmake/web-runtime-funcs.json"
  ${BUSWAY_WEB_PRELOAD})
add_custom_target(busway_web ALL DEPENDS busway
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/web" "${BUSWAY_WEB_OUT}")
