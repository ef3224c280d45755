# Renders a song's MIDI to Ogg Vorbis through rr-tool, reusing an earlier render of the same input.
# Rendering is the slow step of a build, and each preset's build makes the same MIDI, so renders are
# kept in one cache folder shared by the presets, keyed by the MIDI's bytes and the renderer's code.
#   cmake -DTOOL=rr-tool -DMIDI=in.mid -DOUT=out.ogg -DRATE=48000 -DCACHE=dir -DKEY_FILES="a|b" -P RenderCached.cmake
# RATE: samples a second; part of the key, so a render at another rate is never reused.
# KEY_FILES: the renderer's sources, separated by "|"; a change to them renders afresh.
file(SHA256 "${MIDI}" key)
if(NOT RATE)
  message(FATAL_ERROR "RenderCached.cmake needs -DRATE")
endif()
string(SHA256 key "${key}rate=${RATE}")
string(REPLACE "|" ";" key_files "${KEY_FILES}")
foreach(f IN LISTS key_files)
  file(SHA256 "${f}" h)
  string(SHA256 key "${key}${h}")
endforeach()
set(cached "${CACHE}/${key}.ogg")
if(NOT EXISTS "${cached}")
  file(MAKE_DIRECTORY "${CACHE}")
  execute_process(COMMAND "${TOOL}" audio render "${MIDI}" "${cached}.part.ogg" --sample-rate "${RATE}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(REMOVE "${cached}.part.ogg")
    message(FATAL_ERROR "Rendering ${MIDI} failed")
  endif()
  file(RENAME "${cached}.part.ogg" "${cached}")
endif()
get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(COPY_FILE "${cached}" "${OUT}" ONLY_IF_DIFFERENT)
