/*
 * Runs the program for a command line and returns its exit code.
 */
#pragma once

namespace brinewick {
int RunApp(int argc, char** argv);
}
