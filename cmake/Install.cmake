# `cmake --install`: the game and the tools, the built streaming assets, the native plugins, the
# desktop entry, the icon, the AppStream metadata and the man pages. The programs find their data
# relative to themselves (engine/platform/ProgramPaths.h), so these folders must keep this layout:
#   PREFIX/bin/{rhythm-runner,rr-tool}
#   PREFIX/share/rhythm-runner/            the streaming assets (the build's assets/ folder)
#   PREFIX/lib/rhythm-runner/plugins/      the native plugins the game opens at run time
set(RR_INSTALL_DATA "share/rhythm-runner")
set(RR_INSTALL_PLUGINS "lib/rhythm-runner/plugins")
set(RR_APP_ID "org.rhythmrunner.RhythmRunner")

install(TARGETS rhythm-runner rr-tool RUNTIME DESTINATION bin)
install(TARGETS rr_crosspromo LIBRARY DESTINATION "${RR_INSTALL_PLUGINS}")
install(DIRECTORY "${RR_ASSETS_DIR}/" DESTINATION "${RR_INSTALL_DATA}")

install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/icons/hicolor" DESTINATION share/icons)
install(FILES "${CMAKE_SOURCE_DIR}/dist/${RR_APP_ID}.desktop" DESTINATION share/applications)
configure_file("${CMAKE_SOURCE_DIR}/dist/${RR_APP_ID}.metainfo.xml.in" "${CMAKE_BINARY_DIR}/dist/${RR_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/dist/${RR_APP_ID}.metainfo.xml" DESTINATION share/metainfo)

configure_file("${CMAKE_SOURCE_DIR}/dist/man/rhythm-runner.6.in" "${CMAKE_BINARY_DIR}/dist/man/rhythm-runner.6" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/dist/man/rr-tool.1.in" "${CMAKE_BINARY_DIR}/dist/man/rr-tool.1" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/dist/man/rhythm-runner.6" DESTINATION share/man/man6)
install(FILES "${CMAKE_BINARY_DIR}/dist/man/rr-tool.1" DESTINATION share/man/man1)
