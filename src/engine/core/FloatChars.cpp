/*
 * Converts float and double to and from text, through the standard library where it can and
 * through printf and strtod otherwise. The choice is made at compile time in ToChars and
 * FromChars; the Portable functions go straight to ShortestToChars and ScanFromChars. Both
 * directions work on a [first, last) range without a terminator and report through the standard's
 * result types.
 */
#include "engine/core/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <strings.h>
#include <string>

namespace eng {
namespace {

// libc++ before 17 has no floating-point charconv; libstdc++ 11 and later has it.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
constexpr bool kStandardFloatChars = false;
#else
constexpr bool kStandardFloatChars = true;
#endif

template <class T>
T ReadBack(const char* text) {
  // strtof rounds the decimal text once, straight to float; going through double would round twice
  // and could land on a neighbouring float.
  if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, nullptr);
  else return std::strtod(text, nullptr);
}

template <class T>
std::to_chars_result Put(char* first, char* last, const std::string& text) {
  // A result that does not fit writes nothing at all; no terminator is added when it does.
  if (last - first < std::ptrdiff_t(text.size())) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

template <class T>
std::to_chars_result ShortestToChars(char* first, char* last, T value) {
  if (std::isnan(value)) return Put<T>(first, last, std::signbit(value) ? "-nan" : "nan");
  if (std::isinf(value)) return Put<T>(first, last, value < 0 ? "-inf" : "inf");
  // signbit rather than value < 0, so that negative zero comes out as "-0".
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return Put<T>(first, last, sign + "0");
  // The fewest significant digits that read back to the same value; printf rounds to
  // the nearest, so that is also the closest of that many digits.
  const int maxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
  // Nine significant digits identify any float and seventeen any double, so the loop's last round
  // needs no read-back. The precision is digits - 1 because %e puts one digit before the point.
  char buf[64];
  for (int digits = 1; digits <= maxDigits; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, double(std::fabs(value)));
    if (ReadBack<T>(buf) == std::fabs(value) || digits == maxDigits) break;
  }
  // buf: d[.ddd]e[+-]xx
  const char* e = std::strchr(buf, 'e');
  std::string d(1, buf[0]);
  // With one digit there is no point: "1e-01" gives d = "1", while "1.5e-04" gives "15".
  if (buf[1] == '.') d.append(static_cast<const char*>(buf) + 2, e);
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  const int exp = std::atoi(e + 1);
  const int n = int(d.size());

  std::string fixed;
  // The point goes after exp + 1 digits: 1234.5 has d = "12345" and exp = 3, giving "1234" + "." +
  // "5".
  if (exp >= 0) {
    // An integer wider than its shortest digits is written exactly, as the standard's
    // fixed form does (2^60 is 1152921504606846976, not 1152921504606847000).
    if (n <= exp + 1) {
      // The largest double has 309 digits before the point, so 400 bytes hold any value.
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", double(std::fabs(value)));
      fixed = whole;
    }
    else fixed = d.substr(0, size_t(exp + 1)) + "." + d.substr(size_t(exp + 1));
  } else {
    // For 0.00015, d = "15" and exp = -4, so three zeros follow the point.
    fixed = "0." + std::string(size_t(-exp - 1), '0') + d;
  }
  std::string sci = d.substr(0, 1);
  if (n > 1) sci += "." + d.substr(1);
  const int absExp = exp < 0 ? -exp : exp;
  // The exponent has a sign and at least two digits. 10000 ties with "1e+04" at five characters
  // and stays fixed; 100000 is longer than "1e+05" and turns scientific.
  sci += std::string("e") + (exp < 0 ? "-" : "+") + (absExp < 10 ? "0" : "") + std::to_string(absExp);
  return Put<T>(first, last, sign + (fixed.size() <= sci.size() ? fixed : sci));
}

// The span from_chars would read: [-]digits[.digits][e[+-]digits] (no exponent when
// fixed), at least one digit in the mantissa.
template <class T>
std::from_chars_result ScanFromChars(const char* first, const char* last, T& value, std::chars_format fmt) {
  // Finds the end of the number first, then converts just that span. On an error value is left as
  // it was.
  const char* p = first;
  if (p < last && *p == '-') ++p;
  // "infinity" is tried before "inf", which would otherwise match its start and leave "inity"
  // unread.
  for (const char* word : {"infinity", "inf", "nan"}) {
    const size_t len = std::strlen(word);
    if (size_t(last - p) >= len && strncasecmp(p, word, len) == 0) {
      const T magnitude = word[0] == 'n' ? std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::infinity();
      value = p > first ? -magnitude : magnitude;
      return {p + len, std::errc()};
    }
  }
  int digits = 0;
  while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
  if (p < last && *p == '.') {
    ++p;
    while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  if (fmt != std::chars_format::fixed && p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    const char* expDigits = q;
    while (q < last && *q >= '0' && *q <= '9') ++q;
    // An exponent without digits is not consumed: "1e+" reads as 1 and the returned pointer stays
    // on the 'e'. Only the scientific format, which demands an exponent, rejects it.
    if (q > expDigits) p = q;
    else if (fmt == std::chars_format::scientific) return {first, std::errc::invalid_argument};
  } else if (fmt == std::chars_format::scientific) {
    return {first, std::errc::invalid_argument};
  }
  // strtof and strtod need a terminated string and would read past last, so they get a copy.
  const std::string text(first, p);
  // A successful conversion does not reset errno, so an old ERANGE would be taken for this one's.
  errno = 0;
  const T v = ReadBack<T>(text.c_str());
  // ERANGE may also be set for a subnormal result, which is still usable; only overflow to
  // infinity and underflow to zero fail.
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {p, std::errc::result_out_of_range};
  value = v;
  return {p, std::errc()};
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
  // In a template the branch not taken is never instantiated, so the std::to_chars call does no
  // harm where the library lacks it.
  if constexpr (kStandardFloatChars) return std::to_chars(first, last, value);
  else return ShortestToChars(first, last, value);
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value, std::chars_format fmt) {
  if constexpr (kStandardFloatChars) return std::from_chars(first, last, value, fmt);
  else return ScanFromChars(first, last, value, fmt);
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, double value) { return ToChars(first, last, value); }
std::to_chars_result FloatToChars(char* first, char* last, float value) { return ToChars(first, last, value); }
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value, std::chars_format fmt) {
  return FromChars(first, last, value, fmt);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value, std::chars_format fmt) {
  return FromChars(first, last, value, fmt);
}

std::to_chars_result PortableToChars(char* first, char* last, double value) { return ShortestToChars(first, last, value); }
std::to_chars_result PortableToChars(char* first, char* last, float value) { return ShortestToChars(first, last, value); }
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value, std::chars_format fmt) {
  return ScanFromChars(first, last, value, fmt);
}
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value, std::chars_format fmt) {
  return ScanFromChars(first, last, value, fmt);
}

}  // namespace eng
