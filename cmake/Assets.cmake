# The streaming-assets folder the game and the tools read: build/<preset>/assets. It holds the
# committed data of assets/ (mirrored on every build) and what the build makes from songs/.
set(RR_ASSETS_SOURCE_DIR "${CMAKE_SOURCE_DIR}/assets")
add_custom_target(rr_assets_sync ALL
  COMMAND "${CMAKE_COMMAND}" -DSOURCE=${RR_ASSETS_SOURCE_DIR} -DDEST=${RR_ASSETS_DIR}
          -P "${CMAKE_SOURCE_DIR}/cmake/SyncAssets.cmake"
  COMMENT "Mirroring assets/ into the built streaming-assets folder"
  VERBATIM)
include(cmake/Songs.cmake)
