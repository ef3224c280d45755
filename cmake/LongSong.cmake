# A long level for the tests and the benchmarks of timing at length: Greensleeves' form played ten
# times over (about 22 minutes), made by the same tools and steps as the shipped songs, into
# build/<preset>/longsong/ (never committed):
#   LongGreensleeves.arr   the arrangement with its form repeated
#   LongGreensleeves.bin   the encrypted content file, LongGreensleevesLevel.txt the checked level,
#   LongGreensleevesMusic.ogg  the audio (rendered once into the shared render cache)
set(RR_LONG_SONG_DIR "${CMAKE_BINARY_DIR}/longsong")
set(long_source "${RR_LONG_SONG_DIR}/LongGreensleeves.arr")
set(long_midi "${RR_LONG_SONG_DIR}/LongGreensleeves.mid")
set(long_chart "${RR_LONG_SONG_DIR}/LongGreensleevesChart.mid")
set(long_content "${RR_LONG_SONG_DIR}/LongGreensleeves.bin")
set(long_music "${RR_LONG_SONG_DIR}/LongGreensleevesMusic.ogg")
set(long_level "${RR_LONG_SONG_DIR}/LongGreensleevesLevel.txt")
add_custom_command(OUTPUT "${long_source}"
  COMMAND "${CMAKE_COMMAND}" -DSOURCE=${RR_SONGS_DIR}/Greensleeves/Greensleeves.arr -DOUT=${long_source} -DTIMES=10
          -P "${CMAKE_SOURCE_DIR}/cmake/RepeatForm.cmake"
  DEPENDS "${RR_SONGS_DIR}/Greensleeves/Greensleeves.arr" "${CMAKE_SOURCE_DIR}/cmake/RepeatForm.cmake"
  COMMENT "Repeating Greensleeves' form for the long level" VERBATIM)
add_custom_command(OUTPUT "${long_midi}" "${long_chart}"
  COMMAND rr-tool arrange build "${long_source}" --out "${long_midi}"
  COMMAND rr-tool arrange build "${long_source}" --chart-only --out "${long_chart}"
  DEPENDS "${long_source}" rr-tool
  COMMENT "Arranging the long level" VERBATIM)
add_custom_command(OUTPUT "${long_content}" "${long_level}"
  COMMAND rr-tool content encrypt "${long_chart}" "${long_content}"
  COMMAND rr-tool level generate "${long_content}" --difficulty Easy --out "${long_level}" > "${RR_LONG_SONG_DIR}/LongGreensleevesLevel.json"
  COMMAND rr-tool level check "${long_level}" > "${RR_LONG_SONG_DIR}/LongGreensleevesLevelCheck.json"
  DEPENDS "${long_chart}" rr-tool
  COMMENT "Making the long level")
rr_render_song_audio("${long_midi}" "${long_music}" "Rendering the audio of the long level (once, about a minute)")
add_custom_target(rr_long_song DEPENDS "${long_content}" "${long_level}" "${long_music}")
