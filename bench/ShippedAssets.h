#pragma once
// The built streaming-assets folder a benchmark reads: build/<preset>/assets, beside the bench/
// folder the benchmark binary lives in.

#include <filesystem>
#include <system_error>

namespace rr::bench {

inline std::filesystem::path ShippedAssets() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path() / "assets";
}

}  // namespace rr::bench
