#pragma once
// The page served at "/": every board's best 100, refreshed every 15 seconds, and a Daily
// tab (`/?tab=daily` opens on it): the day's top 100 with characters, yesterday's winner,
// the time left and the day's fixed rules. Names are put in as text nodes only, never as
// markup. A board that serves the browser build shows a link to /play.
#include <string>
#include <string_view>

namespace board {

extern const std::string_view kBoardPageHtml;
std::string BoardPageHtml(bool withPlay);

}  // namespace board
