# The window backend (SDL2 + OpenGL 3.3) and the SDL platform: engine_gl.
# Included at the end of engine/CMakeLists.txt.

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(RINGAWAY_SDL2 IMPORTED_TARGET sdl2 SDL2_ttf)
endif()
find_package(OpenGL COMPONENTS OpenGL)

if(NOT RINGAWAY_SDL2_FOUND OR NOT TARGET OpenGL::GL)
  message(WARNING "SDL2, SDL2_ttf or OpenGL not found (run tools/setup.sh): building without the window backend")
  return()
endif()

file(GLOB ENGINE_GL_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/render/gl/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl/*.cpp)
if(NOT ENGINE_GL_SOURCES)
  return()
endif()
add_library(engine_gl STATIC ${ENGINE_GL_SOURCES})
target_link_libraries(engine_gl PUBLIC engine PkgConfig::RINGAWAY_SDL2 OpenGL::GL)
