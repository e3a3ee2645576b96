/*
 * Normalizes display names with ICU and refuses those that would mislead a reader.
 * DisplayNameProblem walks a name one code point at a time through Next and returns at the first
 * problem, while NfcName and NameSearchKey share Normalized and differ only in the ICU form they
 * pass. Nothing here validates UTF-8, so that must happen before.
 */
#include "DisplayName.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <stdexcept>

namespace board {
namespace {

// The next code point of valid UTF-8, advancing `at`.
std::uint32_t Next(std::string_view s, size_t& at) {
  const auto b = static_cast<unsigned char>(s[at]);
  // The lead byte gives the number of bytes that follow, and the mask drops its length bits. For
  // C3 A9, extra is 1, C3 & 1F is 3, and 3 << 6 | 29 gives E9, the code point of é.
  const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  std::uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  // The size test keeps a sequence cut short from reading past the end; `at` may then land beyond
  // the size, which the caller's `<` loop handles.
  for (int i = 1; i <= extra && at + size_t(i) < s.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[at + size_t(i)]) & 0x3F);
  at += size_t(extra) + 1;
  return cp;
}

// The ranges take in the zero-width joiner (200D) and the variation selectors (FE00 to FE0F), so
// an emoji built with either is refused.
bool IsInvisible(std::uint32_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) ||
         (c >= 0xE0000 && c <= 0xE007F) || (c >= 0xFE00 && c <= 0xFE0F);
}

bool IsCombining(std::uint32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
         (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

std::string Normalized(const icu::Normalizer2* (*instance)(UErrorCode&), std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  // ICU owns the instance it returns, so it is not deleted here.
  const icu::Normalizer2* form = instance(status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("icu: ") + u_errorName(status));
  const icu::UnicodeString in = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), int32_t(name.size())));
  const icu::UnicodeString out = form->normalize(in, status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("icu: ") + u_errorName(status));
  std::string utf8;
  out.toUTF8String(utf8);
  return utf8;
}

}  // namespace

std::string NfcName(std::string_view name) { return Normalized(&icu::Normalizer2::getNFCInstance, name); }

std::string NameSearchKey(std::string_view name) {
  return Normalized(&icu::Normalizer2::getNFKCCasefoldInstance, name);
}

std::string DisplayNameProblem(std::string_view name) {
  int run = 0;
  bool visible = false;
  for (size_t at = 0; at < name.size();) {
    const std::uint32_t c = Next(name, at);
    // This comes before the count below, so a zero-width character cannot be used to break up a
    // long row of marks.
    if (IsInvisible(c)) return "name holds an invisible or direction-changing character";
    // Any other character resets the count: a letter with three marks passes, a fourth mark is
    // refused.
    run = IsCombining(c) ? run + 1 : 0;
    if (run > kMaxCombiningInARow) return "name has more than 3 combining marks in a row";
    visible |= c != ' ' && !IsCombining(c);
  }
  // True for an empty name, where the loop never runs, and for one of only spaces and combining
  // marks.
  if (!visible) return "name has nothing to see";
  return {};
}

}  // namespace board
