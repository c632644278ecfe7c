file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/(nrbf|fuzz)/")
if(TEST_SOURCES)
  add_executable(playhouse_tests ${TEST_SOURCES})
  target_link_libraries(playhouse_tests PRIVATE playhouse_platform playhouse_sdl GTest::gtest GTest::gtest_main GTest::gmock)
  if(TARGET playhouse_game)
    target_link_libraries(playhouse_tests PRIVATE playhouse_game)
  endif()
  target_compile_definitions(playhouse_tests PRIVATE PLAYHOUSE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The command tests run the game itself, installed too.
  target_compile_definitions(playhouse_tests PRIVATE PLAYHOUSE_EXE="$<TARGET_FILE:playhouse>"
                                                     PLAYHOUSE_BUILD_DIR="${CMAKE_BINARY_DIR}"
                                                     CMAKE_COMMAND_PATH="${CMAKE_COMMAND}")
  add_dependencies(playhouse_tests playhouse)
  gtest_discover_tests(playhouse_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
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
