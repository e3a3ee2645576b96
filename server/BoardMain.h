#pragma once

namespace board {

// brinewick-board's whole command line: an HTTP server, or with --worker a verifier.
int BoardMain(int argc, char** argv);

}  // namespace board
