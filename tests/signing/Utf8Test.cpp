/*
 * Runs a table of byte strings through svc::IsValidUtf8 and compares each verdict with the
 * expected one.
 */
#include <gtest/gtest.h>

#include "signing/Utf8.h"

namespace {

TEST(Utf8, AcceptsWellFormedTextAndRejectsEveryKindOfBadSequence) {
  struct Case {
    const char* name;
    std::string_view text;
    bool valid;
  };
  // The highest code point and one above the limit are both listed, so a bound that is too tight
  // or too loose fails. The last text is split in two because a hex escape would take the
  // following "a" as another digit.
  const Case cases[] = {
      {"empty", "", true},
      {"ascii", "Brinewick", true},
      {"two, three and four bytes", "\xc3\xa9 \xe2\x80\x99 \xf0\x9f\xa6\x88", true},
      {"highest code point", "\xf4\x8f\xbf\xbf", true},
      {"stray continuation", "\x80", false},
      {"truncated", "\xe2\x80", false},
      {"overlong slash", "\xc0\xaf", false},
      {"overlong three bytes", "\xe0\x80\xaf", false},
      {"surrogate", "\xed\xa0\x80", false},
      {"above U+10FFFF", "\xf4\x90\x80\x80", false},
      {"invalid lead", "\xff", false},
      {"lead then ascii",
       "\xc3"
       "a",
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(svc::IsValidUtf8(c.text), c.valid) << c.name;
}

}  // namespace
