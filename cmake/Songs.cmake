# The game's songs, made by our tools from the arrangement sources in songs/<Name>/<Name>.arr.
# For each song the build makes, in the built streaming-assets folder:
#   content/<Name>.bin                                         the encrypted content file
#   AssetBundle/Android/songs/songsettings/<Name>Music.ogg     the audio (rendered once, then cached)
#   AssetBundle/Android/songs/songsettings/<Name>Level.txt     the level, checked against the limits
# and the MIDI files themselves (the whole song, and its charts alone) in build/<preset>/songs/.
# The map settings that name the audio and the level are committed in assets/AssetBundle/Android/songs/songsettings/<Name>.json.
# The content sample reads one of the songs as Ostrel_Kestrelon.bin at the top of the folder.
set(RR_SONGS_DIR "${CMAKE_SOURCE_DIR}/songs")
set(RR_SAMPLE_CONTENT_SONG "OdeToJoy")
# Renders are slow and every preset makes the same MIDI, so they share one cache beside the builds.
# The rate songs are rendered at: the game's output rate, so the music plays without resampling.
set(RR_SONG_AUDIO_RATE 48000)
# The renderer's code: a change to it renders every song afresh.
set(RR_SONG_RENDER_KEY_FILES "${CMAKE_SOURCE_DIR}/tools/audio/MidiRenderer.cpp|${CMAKE_SOURCE_DIR}/tools/audio/OggVorbisEncoder.cpp")
set(RR_SONG_AUDIO_CACHE "${CMAKE_SOURCE_DIR}/build/song-audio-cache" CACHE PATH "Folder of cached song renders")

# The rule that renders MIDI file MIDI to the Ogg Vorbis file OUT through the shared render cache.
function(rr_render_song_audio MIDI OUT COMMENT)
  add_custom_command(OUTPUT "${OUT}"
    COMMAND "${CMAKE_COMMAND}" -DTOOL=$<TARGET_FILE:rr-tool> -DMIDI=${MIDI} -DOUT=${OUT} -DRATE=${RR_SONG_AUDIO_RATE}
            -DCACHE=${RR_SONG_AUDIO_CACHE} "-DKEY_FILES=${RR_SONG_RENDER_KEY_FILES}"
            -P "${CMAKE_SOURCE_DIR}/cmake/RenderCached.cmake"
    DEPENDS "${MIDI}" rr-tool "${CMAKE_SOURCE_DIR}/cmake/RenderCached.cmake"
    COMMENT "${COMMENT}" VERBATIM)
endfunction()

file(GLOB RR_SONG_SOURCES CONFIGURE_DEPENDS "${RR_SONGS_DIR}/*/*.arr")
set(song_archive "${RR_ASSETS_DIR}/AssetBundle/Android/songs/songsettings")
set(song_outputs)
foreach(source IN LISTS RR_SONG_SOURCES)
  get_filename_component(name "${source}" NAME_WE)
  set(midi "${CMAKE_BINARY_DIR}/songs/${name}.mid")
  # The content file holds the charts alone: keys outside every difficulty's band count as Easy,
  # so the parts' notes would swamp the Easy chart.
  set(chart "${CMAKE_BINARY_DIR}/songs/${name}Chart.mid")
  set(content "${RR_ASSETS_DIR}/content/${name}.bin")
  set(music "${song_archive}/${name}Music.ogg")
  set(level "${song_archive}/${name}Level.txt")
  add_custom_command(OUTPUT "${midi}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/songs"
    COMMAND rr-tool arrange build "${source}" --out "${midi}"
    DEPENDS "${source}" rr-tool
    COMMENT "Arranging ${name}" VERBATIM)
  add_custom_command(OUTPUT "${chart}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/songs"
    COMMAND rr-tool arrange build "${source}" --chart-only --out "${chart}"
    DEPENDS "${source}" rr-tool
    COMMENT "Charting ${name}" VERBATIM)
  add_custom_command(OUTPUT "${content}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${RR_ASSETS_DIR}/content"
    COMMAND rr-tool content encrypt "${chart}" "${content}"
    DEPENDS "${chart}" rr-tool
    COMMENT "Encrypting the content file of ${name}" VERBATIM)
  rr_render_song_audio("${midi}" "${music}" "Rendering the audio of ${name}")
  add_custom_command(OUTPUT "${level}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${song_archive}"
    COMMAND rr-tool level generate "${content}" --difficulty Easy --out "${level}" > "${CMAKE_BINARY_DIR}/songs/${name}Level.json"
    COMMAND rr-tool level check "${level}" > "${CMAKE_BINARY_DIR}/songs/${name}LevelCheck.json"
    DEPENDS "${content}" rr-tool
    COMMENT "Making the level of ${name}")
  list(APPEND song_outputs "${content}" "${music}" "${level}")
  if(name STREQUAL RR_SAMPLE_CONTENT_SONG)
    set(sample "${RR_ASSETS_DIR}/Ostrel_Kestrelon.bin")
    add_custom_command(OUTPUT "${sample}"
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${content}" "${sample}"
      DEPENDS "${content}" VERBATIM)
    list(APPEND song_outputs "${sample}")
  endif()
endforeach()
add_custom_target(rr_songs ALL DEPENDS ${song_outputs})
add_dependencies(rr_songs rr_assets_sync)
