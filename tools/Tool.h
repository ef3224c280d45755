#pragma once
// What every rr-tool subcommand shares: where it writes, and how it fails.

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

/// The streaming-assets folder a command reads: `given` (an --assets-dir option) or, when empty, the
/// built one beside the tool (build/<preset>/assets). ToolError when it is not a folder.
std::filesystem::path StreamingAssetsDir(const std::string& given);

/// The whole file, or ToolError naming it.
std::string ReadWholeFile(const std::filesystem::path& path);

/// Writes `bytes` to `path` through a temporary file synced and renamed over it (engine::AtomicFile), so
/// a failed write leaves the old file whole; a file that already holds exactly these bytes is left
/// untouched (builds then see nothing new). True when the file was written; ToolError on failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Parses the command line and runs the chosen subcommand; the exit status.
int RunTool(int argc, const char* const* argv, Streams streams);

}  // namespace rr::tool
