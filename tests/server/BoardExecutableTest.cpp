// What brinewick-board is made of: the session library and its own code. No window, no
// network client, no desktop bus and no bot may reach it, not even as an unused library.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

namespace {

std::string Output(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 65536> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  EXPECT_EQ(WEXITSTATUS(pclose(p)), 0) << command;
  return out;
}

TEST(BoardExecutable, LinksNoSdlCurlDbusOrBot) {
  const std::string libraries = Output(std::string("ldd '") + BOARD_EXE + "'");
  const std::string symbols = Output(std::string("nm -C '") + BOARD_EXE + "'");
  // Both listings must be real for their absences to mean anything.
  ASSERT_NE(libraries.find("libhiredis"), std::string::npos) << libraries;
  ASSERT_NE(symbols.find(" T board::BoardMain("), std::string::npos);

  struct Forbidden {
    const char* what;
    const char* library;  // in a line of ldd
    const char* prefix;   // of a symbol's name
  };
  const Forbidden forbidden[] = {
      {"SDL", "libSDL2", "SDL_"}, {"SDL_image", "libSDL2_image", "IMG_"}, {"SDL_ttf", "libSDL2_ttf", "TTF_"},
      {"SDL_mixer", "libSDL2_mixer", "Mix_"}, {"libcurl", "libcurl", "curl_"}, {"D-Bus", "libdbus", "dbus_"},
      {"the bot", nullptr, "brinewick::Bot"},
  };
  for (const Forbidden& f : forbidden) {
    if (f.library) {
      EXPECT_EQ(libraries.find(f.library), std::string::npos) << f.what << ":\n" << libraries;
    }
  }
  // nm's lines: 16 columns of address (blank when undefined), the type, then the name.
  std::istringstream lines(symbols);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() <= 19) continue;
    const std::string_view name = std::string_view(line).substr(19);
    for (const Forbidden& f : forbidden) EXPECT_FALSE(name.starts_with(f.prefix)) << f.what << ": " << line;
  }
}

}  // namespace
