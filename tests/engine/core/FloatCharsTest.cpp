/*
 * Compares eng::PortableToChars and eng::PortableFromChars with std::to_chars and std::from_chars
 * over one shared set of samples. Written text must match as exact strings. Parsing must match in
 * error code, stop position and value, and must also read the standard's text for each double
 * sample back to the same number.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/FloatChars.h"

// The browser build's float text must be the native build's, byte for byte: the
// fallback is checked here against libstdc++'s own charconv.
namespace {

template <class T>
std::string Standard(T v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

template <class T>
std::string Portable(T v) {
  char buf[64];
  auto [end, ec] = eng::PortableToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(ec, std::errc());
  return std::string(buf, end);
}

template <class T>
std::vector<T> Samples() {
  std::vector<T> values = {T(0), -T(0), T(1), T(-1), T(0.1), T(0.5), T(1) / T(3), T(100), T(1e7), T(1e-7),
                           T(123456789), T(0.000123), T(1e21), T(1e22), T(1.5e-5), T(9.999),
                           std::numeric_limits<T>::max(), std::numeric_limits<T>::min(),
                           std::numeric_limits<T>::denorm_min(), std::numeric_limits<T>::epsilon(),
                           std::numeric_limits<T>::infinity(), -std::numeric_limits<T>::infinity()};
  // The fixed seed repeats the same samples on each run, so a failing value can be reproduced.
  std::mt19937_64 rng(7);
  using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  for (int i = 0; i < 20000; ++i) {
    Bits bits = Bits(rng());
    T v;
    std::memcpy(&v, &bits, sizeof v);
    // NaN is unequal to itself, so bit patterns that decode to it are dropped: the read-back check
    // compares with == and could not pass on one.
    if (v == v) values.push_back(v);
  }
  std::uniform_real_distribution<double> everyday(-2000, 2000);
  // Rounded to three decimals, so 1234.56789 becomes 1234.568: short everyday text, which random
  // bit patterns hardly produce.
  for (int i = 0; i < 20000; ++i) values.push_back(T(std::round(everyday(rng) * 1000) / 1000));
  return values;
}

TEST(FloatChars, FallbackWritesWhatTheStandardWrites) {
  for (double v : Samples<double>()) ASSERT_EQ(Portable(v), Standard(v)) << "double";
  for (float v : Samples<float>()) ASSERT_EQ(Portable(v), Standard(v)) << "float";
}

TEST(FloatChars, FallbackReadsWhatTheStandardReads) {
  const char* texts[] = {"0", "-0", "1.5", "-2.25", "3.", ".5", "1e3", "1E-3", "2.5e", "7e+", "1.5x",
                         "+1", " 1", "", "-", ".", "e5", "0x10", "123456789.123456789", "1e400", "1e-400"};
  for (std::chars_format fmt : {std::chars_format::general, std::chars_format::fixed}) {
    for (const char* t : texts) {
      const char* last = t + std::strlen(t);
      double a = -99, b = -99;
      auto sa = std::from_chars(t, last, a, fmt);
      auto sb = eng::PortableFromChars(t, last, b, fmt);
      EXPECT_EQ(sa.ec, sb.ec) << '"' << t << '"';
      EXPECT_EQ(sa.ptr - t, sb.ptr - t) << '"' << t << '"';
      // The value counts only where the standard accepts the text. "1e400" is out of range, so
      // there just the error code and the stop position are compared.
      if (sa.ec == std::errc()) EXPECT_EQ(a, b) << '"' << t << '"';
    }
  }
  for (double v : Samples<double>()) {
    const std::string text = Standard(v);
    double back = 0;
    auto r = eng::PortableFromChars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(r.ec, std::errc()) << text;
    ASSERT_EQ(back, v) << text;
  }
}

}  // namespace
