#pragma once
// The session's frame as it stands, drawn offscreen on the software renderer at its own
// screen size and read back. BW_KEEP_SHOTS=1 keeps a copy in /tmp for looking at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/sdl/SdlTestKit.h"
#include "session/Session.h"
#include "window/WindowRunner.h"

namespace app_test {

inline sdl_test::Picture SessionShot(brinewick::Session& session, const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name + ".png";
  brinewick::ScreenshotOptions o;
  o.renderer = "software";
  o.width = session.engine().screen().width;
  o.height = session.engine().screen().height;
  EXPECT_TRUE(brinewick::RenderScreenshot(session, 0, path, o));
  if (std::getenv("BW_KEEP_SHOTS"))
    std::filesystem::copy_file(path, "/tmp/" + name + ".png", std::filesystem::copy_options::overwrite_existing);
  return sdl_test::Picture(path);
}

}  // namespace app_test
