/*
 * Hands the command line to board::BoardMain and returns its result as the exit code.
 */
#include "BoardMain.h"

int main(int argc, char** argv) { return board::BoardMain(argc, argv); }
