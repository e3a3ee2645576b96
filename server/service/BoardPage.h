#pragma once
// The page served at "/": every board's best 100, refreshed every 15 seconds. Names are
// put in as text nodes only, never as markup.
#include <string_view>

namespace board {

extern const std::string_view kBoardPageHtml;

}  // namespace board
