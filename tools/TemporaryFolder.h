#pragma once
// A fresh folder for one run of a command (a new player's data folder), removed when it goes.

#include "tools/Tool.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace rr::tool {

class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix = "rr-simulate") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw ToolError("cannot make a temporary player folder");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace rr::tool
