/*
 * Parses the label again whenever its text or rich text switch changes, so readers use a stored
 * result; setting an equal value costs no parse.
 */
#include "engine/ui/UiText.h"

namespace eng {

void UiText::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Parse();
}

void UiText::SetRichText(bool on) {
  if (on == richText_) return;
  richText_ = on;
  Parse();
}

const RichTextLink* UiText::LinkAt(size_t offset) const {
  // The end is exclusive: a link with begin 3 and end 8 covers bytes 3 to 7.
  for (const RichTextLink& link : parsed_.links)
    if (offset >= link.begin && offset < link.end) return &link;
  return nullptr;
}

void UiText::Parse() {
  if (richText_) {
    parsed_ = ParseRichText(text_);
    return;
  }
  // Without markup the whole text is one default run, and empty text has none.
  parsed_ = {};
  parsed_.plain = text_;
  if (text_.empty()) return;
  RichTextRun whole;
  whole.end = text_.size();
  parsed_.runs.push_back(whole);
}

DrawTextRun DrawTextRunOf(const RichTextRun& run, const UiText& text) {
  DrawTextRun r;
  r.begin = uint32_t(run.begin);
  r.end = uint32_t(run.end);
  r.color = run.color ? *run.color : text.color();
  if (run.color) r.color.a *= text.color().a;  // a label's fade also fades its coloured words
  float size = run.fontSize > 0 ? run.fontSize : text.fontSize;
  // A run of size 60 in a label of size 40 with fontScale 0.5 gets 0.75.
  r.sizeScale = size / text.fontSize * run.fontScale;
  r.bold = run.bold;
  r.italic = run.italic;
  r.underline = run.underline;
  r.strikethrough = run.strikethrough;
  return r;
}

}  // namespace eng
