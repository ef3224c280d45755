/*
 * Asks for help at the top level, on command groups and on single commands, expecting status 0 and
 * a usage text on standard output; a run without arguments must fail.
 */
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

namespace rr::tool {
namespace {

TEST(Tool, EverySubcommandHasHelp) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"song", "--help"}, {"song", "dump", "--help"},
                                                   {"audio", "--help"}, {"audio", "play", "--help"}}) {
        const ToolRun run = RunWith(args);
        EXPECT_EQ(run.status, 0) << args.back();
        EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
    }
    EXPECT_NE(RunWith({}).status, 0);  // a subcommand is required
}

}  // namespace
}  // namespace rr::tool
