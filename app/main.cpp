#include "App.h"

int main(int argc, char** argv) { return brinewick::RunApp(argc, argv); }
