#pragma once
// What every rr-tool subcommand shares: where it writes, how it reads its input files, and how it
// fails.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace rr::tool {

/// Output of a run; tests pass string streams.
struct Streams {
    std::ostream& out;
    std::ostream& err;
};

/// A failure the user can act on; rr-tool prints "rr-tool: <message>" and exits with status 1.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A command line that cannot be run as given, found only once the command has read its input (a
/// note index past the song's end); rr-tool prints "rr-tool: <message>" and exits with status 2, as
/// for the usage errors the parser finds.
class UsageError : public ToolError {
public:
    using ToolError::ToolError;
};

/// The largest input file each kind of command reads. Far above anything the game ships or the
/// tools write (content and MIDI files are tens of KB, song texts and charts a few tens of KB,
/// arrangements and map settings a few KB), and low enough that the readers' working memory stays
/// well under a gigabyte.
namespace input_limit {
inline constexpr std::uintmax_t kMegabyte = 1024 * 1024;
inline constexpr std::uintmax_t kMidiFile = 8 * kMegabyte;      ///< MIDI files (a 2-million-event file is 6 MB)
inline constexpr std::uintmax_t kContentFile = 9 * kMegabyte;   ///< encrypted content files (a MIDI file and padding)
inline constexpr std::uintmax_t kSongText = 4 * kMegabyte;      ///< song texts (levels)
inline constexpr std::uintmax_t kChartJson = 16 * kMegabyte;    ///< charts as `content notes` prints them
inline constexpr std::uintmax_t kSourceText = 1 * kMegabyte;    ///< arrangements, map settings, asset JSON
}  // namespace input_limit

/// The streaming-assets folder a command reads: `given` (an --assets-dir option) or, when empty, the
/// built one beside the tool (build/<preset>/assets). ToolError when it is not a folder.
std::filesystem::path StreamingAssetsDir(const std::string& given);

/// Refuses `bytes` read from `path` unless they are a readable MIDI file (BinaryContentFile):
/// ToolError "<path>: <what>: Midi Failed to Load!: <cause>".
void RequireMidiFile(std::string_view bytes, const std::string& path, const std::string& what);

/// The whole file, at most `maxBytes` long (an input_limit), or ToolError naming it: a missing
/// file, a folder, a larger file or an endless device such as /dev/zero.
std::string ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

/// Writes `bytes` to `path` through a temporary file synced and renamed over it (engine::AtomicFile), so
/// a failed write leaves the old file whole; a file that already holds exactly these bytes is left
/// untouched (builds then see nothing new). True when the file was written; ToolError on failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Parses the command line and runs the chosen subcommand; the exit status: 0, 1 for a failure (a
/// ToolError or any other error), 2 for a usage error (the parser's, or a UsageError).
int RunTool(int argc, const char* const* argv, Streams streams);

}  // namespace rr::tool
