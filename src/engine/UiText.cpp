/*
 * Keeps a label's source text and its parsed form in step by parsing again whenever the text or
 * the rich text switch really changes.
 */
#include "engine/UiText.h"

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
  // Link ranges are half open: the offset at end is already outside.
  for (const RichTextLink& link : parsed_.links)
    if (offset >= link.begin && offset < link.end) return &link;
  return nullptr;
}

void UiText::Parse() {
  if (richText_) {
    parsed_ = ParseRichText(text_);
    return;
  }
  parsed_ = {};
  parsed_.plain = text_;
  if (text_.empty()) return;
  // Plain text becomes one run covering everything; empty text has no runs.
  RichTextRun whole;
  whole.end = text_.size();
  parsed_.runs.push_back(whole);
}

}  // namespace eng
