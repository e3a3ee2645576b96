#pragma once
// A text label. With richText on, the markup is parsed once when the text is set: the
// plain text, its styled runs and its link spans are what the renderer and link
// hit tests read (see RichText.h for the tags).
#include <string>
#include <vector>

#include "engine/text/DrawTextRun.h"
#include "engine/text/RichText.h"
#include "engine/text/UiAlignment.h"
#include "engine/ui/UiGraphic.h"

namespace eng {

class UiText : public UiGraphic {
 public:
  std::string fontName;
  float fontSize = 40;
  UiAlignment alignment = UiAlignment::UpperLeft;
  bool wordWrap = true;
  bool ellipsis = false;  // a line too wide for the box ends in an ellipsis
  float lineSpacing = 1;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  bool richText() const { return richText_; }
  void SetRichText(bool on);

  // What is drawn: the text without its tags (the text itself when rich text is off).
  const std::string& plainText() const { return parsed_.plain; }
  const std::vector<RichTextRun>& runs() const { return parsed_.runs; }
  const std::vector<RichTextLink>& links() const { return parsed_.links; }
  // The link covering this byte of the plain text, nullptr outside links.
  const RichTextLink* LinkAt(size_t offset) const;

 private:
  void Parse();

  std::string text_;
  bool richText_ = true;
  RichText parsed_;
};

// A label's run as drawn: its colour and size resolved against the label's.
DrawTextRun DrawTextRunOf(const RichTextRun& run, const UiText& text);

}  // namespace eng
