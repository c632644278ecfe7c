add_executable(playhouse ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(playhouse PRIVATE playhouse_platform playhouse_sdl)
target_compile_definitions(playhouse PRIVATE PLAYHOUSE_VERSION="${PROJECT_VERSION}")
if(TARGET playhouse_game)
  target_link_libraries(playhouse PRIVATE playhouse_game)
endif()

# Random input scripts for soaks (tools/soak.sh).
add_executable(touch-script ${CMAKE_SOURCE_DIR}/tools/touch-script/main.cpp)
target_include_directories(touch-script PRIVATE ${CMAKE_SOURCE_DIR})

# The content audit table of docs/rooms.md, read from the shipped scenes.
if(TARGET playhouse_game)
  add_executable(content-audit ${CMAKE_SOURCE_DIR}/tools/content-audit/main.cpp)
  target_include_directories(content-audit PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(content-audit PRIVATE playhouse_platform playhouse_game)
  target_compile_definitions(content-audit PRIVATE PLAYHOUSE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
