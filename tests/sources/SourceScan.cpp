/*
 * Lists the tree's sources, reads them whole and blanks their comments, so that rules can be
 * matched against code alone. SourceFiles gives paths relative to SourceRoot, ReadText takes such
 * a path back, and CodeLines works on the resulting text. The blanking is one pass over a copy,
 * with a state that says which kind of text the current character belongs to.
 */
#include "sources/SourceScan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace source_scan {
namespace fs = std::filesystem;

fs::path SourceRoot() { return fs::path(BRINEWICK_SOURCE_DIR); }

std::vector<std::string> SourceFiles(const std::vector<std::string>& folders) {
  std::vector<std::string> out;
  for (const std::string& folder : folders) {
    // Throws when a folder does not exist, so a wrong root does not pass as an empty list.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(SourceRoot() / folder)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
        out.push_back(fs::relative(entry.path(), SourceRoot()).generic_string());
    }
  }
  // Directory iteration has no set order.
  std::sort(out.begin(), out.end());
  return out;
}

std::string ReadText(const std::string& relativePath) {
  // A file that cannot be opened reads as empty text.
  std::ifstream in(SourceRoot() / relativePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> CodeLines(const std::string& text) {
  std::string code = text;
  enum class In { Code, LineComment, BlockComment, String, Char, RawString };
  In in = In::Code;
  std::string rawEnd;  // )delimiter" of the raw literal being read
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    const char next = i + 1 < code.size() ? code[i + 1] : '\0';
    switch (in) {
      case In::Code:
        if (c == '/' && next == '/') {
          in = In::LineComment;
          code[i] = ' ';
        } else if (c == '/' && next == '*') {
          in = In::BlockComment;
          code[i] = ' ';
          code[++i] = ' ';
        } else if (c == 'R' && next == '"' && (i == 0 || !(std::isalnum(static_cast<unsigned char>(code[i - 1])) || code[i - 1] == '_'))) {
          const size_t open = code.find('(', i + 2);
          // Without a parenthesis this is no raw literal: the state stays Code and the quote that
          // follows opens an ordinary string.
          if (open == std::string::npos) break;
          // For R"x(a)x" this gives )x" as the end to look for.
          rawEnd = ")" + code.substr(i + 2, open - i - 2) + "\"";
          in = In::RawString;
          i = open;
        } else if (c == '"') {
          in = In::String;
        } else if (c == '\'' && !(i > 0 && std::isdigit(static_cast<unsigned char>(code[i - 1])))) {
          in = In::Char;  // after a digit it is a digit separator
        }
        break;
      case In::LineComment:
        // Newlines are kept and other characters replaced one for one, so line numbers and columns
        // still match the source.
        if (c == '\n') in = In::Code;
        else code[i] = ' ';
        break;
      case In::BlockComment:
        if (c == '*' && next == '/') {
          code[i] = ' ';
          code[++i] = ' ';
          in = In::Code;
        } else if (c != '\n') {
          code[i] = ' ';
        }
        break;
      case In::String:
      case In::Char:
        // Skipping the character after a backslash keeps \" from ending the string. A bare newline
        // ends it too, so a stray quote does not swallow the rest of the text.
        if (c == '\\') ++i;
        else if (c == (in == In::String ? '"' : '\'') || c == '\n') in = In::Code;
        break;
      case In::RawString:
        if (code.compare(i, rawEnd.size(), rawEnd) == 0) {
          // Stops on the closing quote, and the loop's own increment moves past it.
          i += rawEnd.size() - 1;
          in = In::Code;
        }
        break;
    }
  }
  std::vector<std::string> lines;
  std::istringstream stream(code);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace source_scan
