#pragma once
// The game's main run in this process, as a shell would start it, with what it printed.

#include "app/GameMain.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rr::test {

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

/// Runs rhythm-runner with `args` (without the program name), capturing its standard output and error.
inline ProgramRun RunProgram(std::vector<std::string> args) {
    args.insert(args.begin(), "rhythm-runner");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = rr::app::RunGame(static_cast<int>(argv.size()), argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    return {status, std::move(out), testing::internal::GetCapturedStderr()};
}

}  // namespace rr::test
