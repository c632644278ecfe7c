# libFuzzer targets, built by tools/fuzz.sh with clang and -fsanitize=fuzzer-no-link,address,undefined.
add_executable(nrbf_fuzz ${CMAKE_SOURCE_DIR}/tests/fuzz/nrbf_fuzz.cpp)
target_link_libraries(nrbf_fuzz PRIVATE playhouse_nrbf)

add_executable(scene_fuzz ${CMAKE_SOURCE_DIR}/tests/fuzz/scene_fuzz.cpp)
target_link_libraries(scene_fuzz PRIVATE playhouse_platform)
if(TARGET playhouse_game)
  target_link_libraries(scene_fuzz PRIVATE playhouse_game)  # the game's behaviours, so files can name them
endif()
target_compile_definitions(scene_fuzz PRIVATE PLAYHOUSE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

foreach(target nrbf_fuzz scene_fuzz)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endforeach()
