#include <cstdio>
#include <exception>

#include "cli/App.h"

// Every expected failure is handled where it happens; this is the last net, so that even
// a surprise ends with one line and a status instead of an abort.
int main(int argc, char** argv) {
  try {
    return brinewick::RunApp(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brinewick: unexpected error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "brinewick: unexpected error\n");
  }
  return 1;
}
