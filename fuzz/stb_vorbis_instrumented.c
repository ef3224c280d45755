/* The Vorbis decoder compiled into the fuzz target, so that the sanitizers and the fuzzer's
   coverage see inside it; the game links Debian's prebuilt copy. */
#include <stb_vorbis.h>
