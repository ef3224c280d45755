# Every library comes from a Debian package (scripts/deps.txt); nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenSSL REQUIRED)  # libcrypto: content decryption (game/content)
find_package(CLI11 REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# HTTP for the remote services (the game's client, the local back end's server) and SQLite for
# the analytics event stores on both sides.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# The text's font files are found through fontconfig, wherever the system keeps them.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

# Debian builds the stb implementations into one shared library (fonts and PNG images).
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(rr_stb INTERFACE)
target_include_directories(rr_stb SYSTEM INTERFACE "${STB_INCLUDE_DIR}")
target_link_libraries(rr_stb INTERFACE "${STB_LIBRARY}")

if(RR_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(RR_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(RR_BUILD_TESTS OR RR_BUILD_BENCH)
  # libsmf: the peer our MIDI reader is measured against (bench/content.cpp), and the independent
  # reader the tools' tests read our MIDI files back with.
  pkg_check_modules(SMF REQUIRED IMPORTED_TARGET smf)
endif()

# Ogg Vorbis decoding in the engine: libvorbisfile, the reference decoder.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
# Resampling a clip whose rate is not the output's, once, with a proper filter.
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)

# Song audio: MIDI rendered offline through FluidSynth, encoded with libvorbis's encoder.
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
