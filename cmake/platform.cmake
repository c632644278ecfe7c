file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/platform/nrbf/")
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/platform/sdl/")
# Web requests (platform/net) use libcurl; only platform/ sees it.
find_package(CURL 7.85 REQUIRED)
find_package(Threads REQUIRED)
add_library(playhouse_platform OBJECT ${PLATFORM_SOURCES})
target_include_directories(playhouse_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(playhouse_platform PUBLIC nlohmann_json::nlohmann_json box2d::box2d CURL::libcurl
                                                Threads::Threads)
