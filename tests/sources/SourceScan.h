#pragma once
// The game's own sources read as code: every .h and .cpp under a few top folders of the
// tree, each line with its comments blanked (string literals kept, as they say what a
// call does: a file's open mode). What the tree's rules are checked against.
#include <filesystem>
#include <string>
#include <vector>

namespace source_scan {

// The checkout the tests were built from.
std::filesystem::path SourceRoot();

// Every .h and .cpp under the given folders of the checkout, as paths relative to it
// ("src/engine/core/SafeFile.cpp"), in a stable order.
std::vector<std::string> SourceFiles(const std::vector<std::string>& folders);

// The text's lines with // and /* */ comments replaced by spaces; "..." and R"(...)"
// literals stay as they are, so a comment marker inside one is no comment.
std::vector<std::string> CodeLines(const std::string& text);

std::string ReadText(const std::string& relativePath);

}  // namespace source_scan
