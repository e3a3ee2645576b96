#pragma once
// Where on a label's text a screen point falls. The label is laid out by the rules the
// renderer draws with (TextLayout.h), in the same layout pixels (its rect at canvas
// scale), with the font measures of MeasurerForFont, so a hit agrees with what is drawn
// as far as those measures do.
#include <cstddef>
#include <optional>

#include "engine/core/Math.h"

namespace eng {

class UiText;

// The byte offset into the label's plain text of the character under the point;
// nullopt outside the label's rect or beside the text.
std::optional<size_t> TextOffsetAt(const UiText& label, Vec2 screen);

// The index into label.links() of the link under the point, -1 when there is none.
int FindIntersectingLink(const UiText& label, Vec2 screen);

}  // namespace eng
