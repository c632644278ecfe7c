# Sound through SDL_mixer. Only this library sees SDL's audio headers.
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
file(GLOB SDLAUDIO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/sdlaudio/*.cpp)
add_library(playhouse_sdlaudio OBJECT ${SDLAUDIO_SOURCES})
target_link_libraries(playhouse_sdlaudio PUBLIC playhouse_platform SDL2::SDL2 SDL2_mixer::SDL2_mixer)
