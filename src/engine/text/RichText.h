#pragma once
// Rich-text markup of labels.
//
// Rules:
// - Tags: <b> <i> <u> <s> <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|name> <size=N|N%>
//   <link="id"> (quotes optional, single or double), each closed by </name>; <br> is a
//   line break.
// - A tag that is not one of these, or whose value does not parse, or that is longer than
//   256 bytes, stays as literal text.
// - Parsing is linear in the length of the markup, whatever it holds.
// - A closing tag with nothing open is dropped; tags still open at the end close there.
// - Links do not nest: a new <link> closes the open one.
// - Offsets are byte offsets into the plain text (UTF-8), half-open [begin, end).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct RichTextRun {
  size_t begin = 0, end = 0;
  bool bold = false, italic = false, underline = false, strikethrough = false;
  std::optional<Color> color;  // none: the label's colour
  float fontSize = 0;          // 0: the label's size
  float fontScale = 1;         // from percentage sizes, on top of fontSize
  int link = -1;               // index into links, -1 outside any link
};

struct RichTextLink {
  std::string id;
  size_t begin = 0, end = 0;
  bool operator==(const RichTextLink&) const = default;
};

struct RichText {
  std::string plain;
  std::vector<RichTextRun> runs;  // cover plain, in order, without gaps
  std::vector<RichTextLink> links;
};

RichText ParseRichText(std::string_view markup);

// A colour written as #RGB, #RGBA, #RRGGBB, #RRGGBBAA or one of the usual names.
std::optional<Color> ParseRichTextColor(std::string_view text);

}  // namespace eng
