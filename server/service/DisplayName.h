#pragma once
// What the board adds to the game's own check of a display name (svc::IsValidDisplayName):
// no invisible or direction-changing characters (bidi overrides and isolates, zero-width
// ones, a BOM, soft hyphens, tags) and no more than a few combining marks in a row, so a
// name on the page is what it looks like.
#include <string>
#include <string_view>

namespace board {

inline constexpr int kMaxCombiningInARow = 3;

// Empty when the name may stand on the board; otherwise why not. Expects valid UTF-8.
std::string DisplayNameProblem(std::string_view name);

// The name in NFC, so a composed and a decomposed "é" are one name on the board. Expects
// valid UTF-8 (ICU would replace bad bytes).
std::string NfcName(std::string_view name);
// What a search by name compares: NFKC with case folded, so "ÉLAN" finds "élan".
std::string NameSearchKey(std::string_view name);

}  // namespace board
