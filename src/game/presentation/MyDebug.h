#pragma once
// The development log. Writes the text unchanged, and only while development logging is
// on (dev builds, or --log dev); the colour variants are the same call.
#include <string_view>

class MyDebug {
 public:
  static void Log(std::string_view logString);
  static void LogRed(std::string_view logString) { Log(logString); }
  static void LogBlue(std::string_view logString) { Log(logString); }
  static void LogGreen(std::string_view logString) { Log(logString); }
  static void LogWhite(std::string_view logString) { Log(logString); }
  static void LogGray(std::string_view logString) { Log(logString); }
};
