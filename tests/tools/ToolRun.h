#pragma once
// Runs rr-tool in-process, as from a shell, and keeps what it printed.

#include "tools/Tool.h"

#include <sstream>
#include <string>
#include <vector>

namespace rr::tool {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

/// `args` without the program name.
inline ToolRun RunWith(std::vector<std::string> args) {
    args.insert(args.begin(), "rr-tool");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = RunTool(static_cast<int>(argv.size()), argv.data(), {out, err});
    return {status, out.str(), err.str()};
}

}  // namespace rr::tool
