# cmake --install: the game, its assets under share/playhouse, a desktop entry and its icon. The installed
# game finds its assets from where its executable is, so the prefix can be chosen at install time.
include(GNUInstallDirs)
set(PLAYHOUSE_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/playhouse)
file(RELATIVE_PATH assets_from_bin ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${PLAYHOUSE_ASSETS_DIR})
target_compile_definitions(playhouse_platform PRIVATE PLAYHOUSE_INSTALLED_ASSETS="${assets_from_bin}"
                                                      PLAYHOUSE_BUILD_TREE_ASSETS="${CMAKE_SOURCE_DIR}/assets")

install(TARGETS playhouse RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${PLAYHOUSE_ASSETS_DIR} PATTERN "README.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/app/playhouse.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/playhouse.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
