# The browser target (emcmake cmake --preset web): the libraries come from
# build/web/third_party (tools/web/build_deps.sh builds them from Debian's sources);
# pictures and text go through stb instead of SDL_image and SDL_ttf, and there is no
# HTTP client, so the game's network features take their offline paths.
set(MAHJONG_WEB ON)
set(MAHJONG_THIRD_PARTY "${CMAKE_SOURCE_DIR}/build/web/third_party/prefix")
if(NOT EXISTS "${MAHJONG_THIRD_PARTY}/lib/libSDL2.a")
  message(FATAL_ERROR "The web libraries are not built: run tools/web/build_deps.sh (or tools/dev.sh web)")
endif()
# Emscripten's toolchain searches its own sysroot only; our prefix is a second root.
list(APPEND CMAKE_FIND_ROOT_PATH "${MAHJONG_THIRD_PARTY}")
list(APPEND CMAKE_PREFIX_PATH "${MAHJONG_THIRD_PARTY}")
# SDL's own package file asks emcc for its SDL port (-sUSE_SDL=2), which would download
# one: take the library we built directly instead.
find_package(pugixml REQUIRED CONFIG)

# The data the page preloads lives at /assets in the browser's file system.
set(MAHJONG_ASSETS_DIR "/assets")
# No threads in the page (they would need cross-origin isolation headers from every server
# that hosts it): what runs on a worker thread on the desktop runs in bounded slices.
add_compile_definitions(MAHJONG_NO_THREADS=1)
add_library(Threads::Threads INTERFACE IMPORTED)
# Exceptions are caught in the preference store and the layout reader: keep them real.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(web_media INTERFACE)
target_include_directories(web_media SYSTEM INTERFACE "${MAHJONG_THIRD_PARTY}/include/SDL2"
                                                      "${MAHJONG_THIRD_PARTY}/include/stb"
                                                      "${MAHJONG_THIRD_PARTY}/include")
target_link_libraries(web_media INTERFACE "${MAHJONG_THIRD_PARTY}/lib/libSDL2.a" pugixml::pugixml)
