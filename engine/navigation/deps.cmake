# Recast (mesh building), Detour (queries) and DetourCrowd (agents), from the
# system packages; they ship no CMake configuration, so look them up directly.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY NAMES Recast REQUIRED)
find_library(DETOUR_LIBRARY NAMES Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY NAMES DetourCrowd REQUIRED)

target_include_directories(engine_code SYSTEM PUBLIC ${RECAST_INCLUDE_DIR})
target_link_libraries(engine_code PUBLIC ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
