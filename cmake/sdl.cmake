# The SDL front end: window, drawing, text, images and sound. Only platform/sdl/ sees SDL.
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(SDL2_ttf REQUIRED)
file(GLOB_RECURSE SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/sdl/*.cpp)
add_library(playhouse_sdl OBJECT ${SDL_SOURCES})
target_link_libraries(playhouse_sdl PUBLIC playhouse_platform SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer
                                           SDL2_ttf::SDL2_ttf ${CMAKE_DL_LIBS})
