# Mirrors the committed game data (SOURCE) into the built streaming-assets folder (DEST), copying
# only files that changed, so the built folder = committed data + what the build makes from the
# song sources. Run as: cmake -DSOURCE=... -DDEST=... -P SyncAssets.cmake
if(NOT IS_DIRECTORY "${SOURCE}")
  return()
endif()
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(f IN LISTS files)
  get_filename_component(dir "${DEST}/${f}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SOURCE}/${f}" "${DEST}/${f}" ONLY_IF_DIFFERENT)
endforeach()
