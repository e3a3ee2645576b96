/*
 * Turns markup such as <b>, <color=...> and <link=...> into plain text, a list of styled runs over
 * it and a list of links, with positions as byte offsets into the plain text. Parser walks the
 * markup once: tags change the current Style, and text is appended under whatever style then
 * holds, starting a new run only when the look differs from the last run's. Anything that is not
 * an understood tag stays in the text as written, so parsing never fails.
 */
#include "engine/text/RichText.h"

#include <cctype>
#include <charconv>

#include "engine/core/FloatChars.h"

namespace eng {
namespace {

// The tags open at the current point. Each kind has its own counter or stack, so nested tags of
// one kind need as many closings, and different kinds may close in any order, as in
// <b><i></b></i>. link is an index into the result's links, -1 outside a link.
struct Style {
  int bold = 0, italic = 0, underline = 0, strike = 0;
  std::vector<Color> colors;
  struct Size {
    float size, scale;
  };
  std::vector<Size> sizes;
  int link = -1;
};

// Must compare everything RunFor copies. A field missing here would let text with a different look
// join the previous run. Exact float comparison works because the run's values were copied from
// the same style.
bool SameLook(const RichTextRun& r, const Style& s) {
  float size = s.sizes.empty() ? 0 : s.sizes.back().size;
  float scale = s.sizes.empty() ? 1 : s.sizes.back().scale;
  bool sameColor = s.colors.empty() ? !r.color.has_value() : (r.color.has_value() && *r.color == s.colors.back());
  return r.bold == (s.bold > 0) && r.italic == (s.italic > 0) && r.underline == (s.underline > 0) &&
         r.strikethrough == (s.strike > 0) && sameColor && r.fontSize == size && r.fontScale == scale &&
         r.link == s.link;
}

// The run starts empty at the given offset; Append then moves its end.
RichTextRun RunFor(const Style& s, size_t at) {
  RichTextRun r;
  r.begin = r.end = at;
  r.bold = s.bold > 0;
  r.italic = s.italic > 0;
  r.underline = s.underline > 0;
  r.strikethrough = s.strike > 0;
  if (!s.colors.empty()) r.color = s.colors.back();
  if (!s.sizes.empty()) {
    r.fontSize = s.sizes.back().size;
    r.fontScale = s.sizes.back().scale;
  }
  r.link = s.link;
  return r;
}

// Only a matching pair is removed: "red' keeps both marks, and so does a lone quote.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// The whole text must be a number, so "12px" is refused. The test is written as !(out > 0) so that
// NaN is refused along with zero and negatives.
std::optional<float> ParseNumber(std::string_view v) {
  float out = 0;
  auto [end, ec] = eng::FloatFromChars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || end != v.data() + v.size() || !(out > 0)) return std::nullopt;
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  c = char(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Good for a single Run, which moves the result out. It keeps only a view, so the markup must
// outlive it.
class Parser {
 public:
  explicit Parser(std::string_view markup) : in_(markup) {}

  // For "a<b>c" this appends "a", lets Tag raise the bold count, then appends "c": the plain text
  // is "ac", with runs 0..1 and 1..2.
  RichText Run() {
    size_t i = 0;
    while (i < in_.size()) {
      size_t open = in_.find('<', i);
      if (open == std::string_view::npos) open = in_.size();
      if (open > i) Append(in_.substr(i, open - i));
      if (open == in_.size()) break;
      // The next '>' is searched once for all the '<' before it, and a tag is never long,
      // so text full of '<' parses in one pass.
      if (close_ != std::string_view::npos && close_ <= open) close_ = in_.find('>', open + 1);
      const size_t close = close_;
      if (close != std::string_view::npos && close - open - 1 <= kMaxTagBytes &&
          Tag(in_.substr(open + 1, close - open - 1))) {
        i = close + 1;
      } else {
        // Only the '<' itself becomes text and scanning resumes right after it, so in "<<b>" the
        // second '<' still opens a tag.
        Append("<");
        i = open + 1;
      }
    }
    // A link left open runs to the end of the text.
    CloseLink();
    return std::move(out_);
  }

 private:
  // Runs are created only here, so they follow each other without gaps, and a pair like <b></b>
  // with nothing inside leaves none.
  void Append(std::string_view text) {
    if (out_.runs.empty() || !SameLook(out_.runs.back(), style_))
      out_.runs.push_back(RunFor(style_, out_.plain.size()));
    out_.plain.append(text);
    out_.runs.back().end = out_.plain.size();
  }

  void CloseLink() {
    if (style_.link < 0) return;
    out_.links[size_t(style_.link)].end = out_.plain.size();
    style_.link = -1;
  }

  // A closing tag with nothing to close changes nothing, yet Tag still accepts it, so it does not
  // appear in the text.
  static void Pop(int& depth) {
    if (depth > 0) --depth;
  }
  template <class T>
  static void Pop(std::vector<T>& stack) {
    if (!stack.empty()) stack.pop_back();
  }

  // True when the text between < and > is a tag we understand (and it took effect).
  bool Tag(std::string_view tag) {
    // Names match exactly: <B> or <b > is not a tag and stays visible.
    if (tag == "b") ++style_.bold;
    else if (tag == "i") ++style_.italic;
    else if (tag == "u") ++style_.underline;
    else if (tag == "s") ++style_.strike;
    else if (tag == "/b") Pop(style_.bold);
    else if (tag == "/i") Pop(style_.italic);
    else if (tag == "/u") Pop(style_.underline);
    else if (tag == "/s") Pop(style_.strike);
    else if (tag == "/color") Pop(style_.colors);
    else if (tag == "/size") Pop(style_.sizes);
    else if (tag == "/link") CloseLink();
    else if (tag == "br") Append("\n");
    else return ValueTag(tag);
    return true;
  }

  // Returning false must leave the style untouched, since the caller then prints the tag as text;
  // values are therefore checked before anything is pushed.
  bool ValueTag(std::string_view tag) {
    size_t eq = tag.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = tag.substr(0, eq);
    std::string_view value = Unquote(tag.substr(eq + 1));
    if (name == "color") {
      std::optional<Color> c = ParseRichTextColor(value);
      if (!c) return false;
      style_.colors.push_back(*c);
      return true;
    }
    if (name == "size") {
      bool percent = !value.empty() && value.back() == '%';
      std::optional<float> v = ParseNumber(percent ? value.substr(0, value.size() - 1) : value);
      if (!v) return false;
      Style::Size outer = style_.sizes.empty() ? Style::Size{0, 1} : style_.sizes.back();
      // A percentage multiplies the enclosing scale and an absolute size resets it:
      // <size=20><size=50%><size=50%> gives size 20 at scale 0.25.
      style_.sizes.push_back(percent ? Style::Size{outer.size, outer.scale * *v / 100} : Style::Size{*v, 1});
      return true;
    }
    if (name == "link") {
      // Links do not nest: a new one ends the one before. Its end equals its start until CloseLink
      // sets it.
      CloseLink();
      style_.link = int(out_.links.size());
      out_.links.push_back({std::string(value), out_.plain.size(), out_.plain.size()});
      return true;
    }
    return false;
  }

  static constexpr size_t kMaxTagBytes = 256;

  std::string_view in_;
  // Starting at 0 makes the first '<' trigger a search. Once it is npos no further search is made.
  size_t close_ = 0;  // the first '>' after the current '<' (npos: none left)
  Style style_;
  RichText out_;
};

}  // namespace

// Takes a lower-case name or # with 3, 4, 6 or 8 hex digits; alpha is 1 unless the fourth channel
// is given.
std::optional<Color> ParseRichTextColor(std::string_view text) {
  struct Named {
    std::string_view name;
    unsigned rgb;
  };
  static constexpr Named kNames[] = {{"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},
                                     {"green", 0x00FF00}, {"blue", 0x0000FF},   {"yellow", 0xFFFF00},
                                     {"orange", 0xFF8000}, {"purple", 0xA020F0}};
  for (const Named& n : kNames)
    if (text == n.name) return Color::Hex(n.rgb);
  if (text.empty() || text[0] != '#') return std::nullopt;
  std::string_view hex = text.substr(1);
  size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  bool shortForm = n <= 4;
  float channels[4] = {1, 1, 1, 1};
  size_t count = shortForm ? n : n / 2;
  for (size_t c = 0; c < count; ++c) {
    int value;
    if (shortForm) {
      int d = HexDigit(hex[c]);
      if (d < 0) return std::nullopt;
      // Times 17 repeats the digit, as in 8 to 0x88 (136), so f reaches the full 255.
      value = d * 17;
    } else {
      int hi = HexDigit(hex[2 * c]), lo = HexDigit(hex[2 * c + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      value = hi * 16 + lo;
    }
    channels[c] = float(value) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

RichText ParseRichText(std::string_view markup) { return Parser(markup).Run(); }

}  // namespace eng
