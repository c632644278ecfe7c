file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/(nrbf|fuzz)/")
list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/roomstate/writer/")
# The .NET peer of the save codec's tests, for the rooms' saves too.
list(APPEND TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/nrbf/TestSupport.cpp)
if(TEST_SOURCES)
  add_executable(playhouse_tests ${TEST_SOURCES})
  # Nearly every test parses GoogleTest and builds scenes as JSON: parse those once.
  target_precompile_headers(playhouse_tests PRIVATE <gtest/gtest.h> <nlohmann/json.hpp>)
  target_link_libraries(playhouse_tests PRIVATE playhouse_platform playhouse_sdl GTest::gtest GTest::gtest_main GTest::gmock)
  if(TARGET playhouse_game)
    target_link_libraries(playhouse_tests PRIVATE playhouse_game)
  endif()
  target_compile_definitions(playhouse_tests PRIVATE PLAYHOUSE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                     NRBF_PEER_DIR="${CMAKE_BINARY_DIR}/nrbf-peer")
  # The command tests run the game itself, installed too.
  target_compile_definitions(playhouse_tests PRIVATE PLAYHOUSE_EXE="$<TARGET_FILE:playhouse>"
                                                     PLAYHOUSE_BUILD_DIR="${CMAKE_BINARY_DIR}"
                                                     CMAKE_COMMAND_PATH="${CMAKE_COMMAND}")
  add_dependencies(playhouse_tests playhouse)
  # The saver the crash test kills at random moments: the game's own way of writing a room file, alone.
  add_executable(room-save-writer ${CMAKE_SOURCE_DIR}/tests/roomstate/writer/main.cpp
                                  ${CMAKE_SOURCE_DIR}/roomstate/RoomSaveFile.cpp
                                  ${CMAKE_SOURCE_DIR}/platform/prefs/DataFolder.cpp
                                  ${CMAKE_SOURCE_DIR}/platform/core/ReadFile.cpp
                                  ${CMAKE_SOURCE_DIR}/platform/core/Log.cpp)
  target_link_libraries(room-save-writer PRIVATE playhouse_nrbf)
  add_dependencies(playhouse_tests room-save-writer)
  target_compile_definitions(playhouse_tests PRIVATE ROOM_SAVE_WRITER="$<TARGET_FILE:room-save-writer>")
  gtest_discover_tests(playhouse_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
  # The whole binary in one process, in a random order, twice: state one test leaves behind fails another.
  add_test(NAME playhouse_tests.whole-shuffled-twice COMMAND playhouse_tests --gtest_shuffle --gtest_repeat=2
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()

# No platform folder includes one above it (the order is in tools/include-graph.py).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME PlatformLayers COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/include-graph.py --check)
endif()

# GCC alone would let a comparison clang refuses slip in: the Ref test compiles with clang too.
find_program(CLANGXX_FOR_CHECK NAMES clang++ clang++-14)
if(CLANGXX_FOR_CHECK AND TARGET playhouse_tests)
  add_test(NAME Clang.RefComparisons
           COMMAND ${CLANGXX_FOR_CHECK} -std=c++20 -fsyntax-only -I${CMAKE_SOURCE_DIR}
                   ${CMAKE_SOURCE_DIR}/tests/runtime/RefTest.cpp)
endif()

# The services' command line.
if(TARGET playhouse)
  add_test(NAME Cli.ServiceOptionsAreListed COMMAND playhouse --help)
  set_tests_properties(Cli.ServiceOptionsAreListed PROPERTIES PASS_REGULAR_EXPRESSION "--ads ANSWER.*--icon-ads URL")
  add_test(NAME Cli.AnUnknownAdsAnswerIsRefused COMMAND playhouse --ads sometimes)
  set_tests_properties(Cli.AnUnknownAdsAnswerIsRefused PROPERTIES PASS_REGULAR_EXPRESSION
                                                                  "expected fill, nofill, error or slow")
  add_test(NAME Cli.TheIconAdListNeedsAnHttpLink COMMAND playhouse --icon-ads file:///etc/passwd)
  set_tests_properties(Cli.TheIconAdListNeedsAnHttpLink PROPERTIES PASS_REGULAR_EXPRESSION "needs an http or https")
endif()
