// Two generators for the command-line test of the shared generator main: each leaves a file
// named after itself in the output folder.
#include <fstream>

#include "assets/generator.h"

ASSET_GENERATOR(first) { std::ofstream(outDir / "first.txt") << "first\n"; }
ASSET_GENERATOR(second) { std::ofstream(outDir / "second.txt") << "second\n"; }
