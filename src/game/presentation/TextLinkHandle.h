#pragma once
// Makes the links of a rich-text label on the same object tappable: a press on a link
// raises onLinkClick with the link's id, its visible text and its index.
//
// Rules:
// - Only the press counts, not the release: a press beside the links and a release on
//   one raises nothing.
// - The press is the one the UI event system hands this label, so a panel drawn over the
//   label, or a key or gamepad tap, never opens a link.
// - Where the text lies comes from eng::FindIntersectingLink, laid out as the renderer
//   lays the label out.
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventHandlers.h"
#include "engine/ui/UiText.h"

class TextLinkHandle : public eng::Component, public eng::UiPointerHandler {
 public:
  // Link id, link text, link index.
  using LinkClickEvent = eng::Event<const std::string&, const std::string&, int>;

  LinkClickEvent& onLinkClick() { return _mOnLinkClick; }
  void SetOnLinkClick(LinkClickEvent event) { _mOnLinkClick = std::move(event); }

  void SendOnLinkSelection(const std::string& linkID, const std::string& linkText, int linkIndex);

  eng::UiText* textComponent() const { return m_TextComponent.Get(); }
  eng::Canvas* canvas() const { return m_Canvas.Get(); }

  void Awake() override;
  void OnPointerDown(const eng::PointerEventData& e) override;

 private:
  LinkClickEvent _mOnLinkClick;
  eng::Ref<eng::UiText> m_TextComponent;
  eng::Ref<eng::Canvas> m_Canvas;
};
