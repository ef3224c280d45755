// rr-tool: the developer and content command line (`rr-tool --help`).

#include "tools/Tool.h"

#include <iostream>

int main(int argc, char** argv) { return rr::tool::RunTool(argc, argv, {std::cout, std::cerr}); }
