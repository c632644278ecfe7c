# Room save codec (MS-NRBF), the playhouse-save tool, their tests and benchmark.

file(GLOB NRBF_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/nrbf/*.cpp)
add_library(playhouse_nrbf STATIC ${NRBF_SOURCES} ${CMAKE_SOURCE_DIR}/roomstate/MyLevelData.cpp)
target_include_directories(playhouse_nrbf PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_features(playhouse_nrbf PUBLIC cxx_std_20)

add_executable(playhouse-save ${CMAKE_SOURCE_DIR}/tools/playhouse-save/main.cpp
                              ${CMAKE_SOURCE_DIR}/platform/core/ReadFile.cpp)
target_link_libraries(playhouse-save PRIVATE playhouse_nrbf nlohmann_json::nlohmann_json)

if(PLAYHOUSE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB NRBF_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/nrbf/*.cpp)
  add_executable(nrbf_tests ${NRBF_TEST_SOURCES})
  target_link_libraries(nrbf_tests PRIVATE playhouse_nrbf nlohmann_json::nlohmann_json GTest::gtest GTest::gtest_main)
  target_compile_definitions(nrbf_tests PRIVATE
    PLAYHOUSE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    NRBF_PEER_DIR="${CMAKE_BINARY_DIR}/nrbf-peer"
    PLAYHOUSE_SAVE_EXE="$<TARGET_FILE:playhouse-save>")
  add_dependencies(nrbf_tests playhouse-save)
  gtest_discover_tests(nrbf_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
  add_test(NAME nrbf_tests.whole-shuffled-twice COMMAND nrbf_tests --gtest_shuffle --gtest_repeat=2
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()

if(PLAYHOUSE_BENCH)
  find_package(benchmark REQUIRED)
  add_executable(nrbf_bench ${CMAKE_SOURCE_DIR}/bench/nrbf_bench.cpp)
  target_link_libraries(nrbf_bench PRIVATE playhouse_nrbf benchmark::benchmark)
endif()
