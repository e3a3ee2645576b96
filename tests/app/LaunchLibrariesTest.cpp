// What the loader maps before the game's main: libcurl and the TLS, Kerberos and LDAP
// libraries behind it cost every launch about 5 ms, so the fetcher opens it at its first
// request (the daily runs' tests fetch through it from a loopback board).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

TEST(LaunchLibraries, TheGameStartsWithoutLibcurl) {
  FILE* p = popen((std::string("ldd '") + BRINEWICK_EXE + "'").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string libraries;
  std::array<char, 65536> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) libraries.append(buf.data(), n);
  ASSERT_EQ(WEXITSTATUS(pclose(p)), 0);
  ASSERT_NE(libraries.find("libSDL2-2.0"), std::string::npos) << "not a real listing:\n" << libraries;
  EXPECT_EQ(libraries.find("libcurl"), std::string::npos) << libraries;
}

}  // namespace
