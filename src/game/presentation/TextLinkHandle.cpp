/*
 * Finds the label on its own object in Awake, then on each press asks the hit test which link lies
 * under the pointer and raises the click event with that link's data. Without a label the
 * component stays idle.
 */
#include "game/presentation/TextLinkHandle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextHitTest.h"

void TextLinkHandle::Awake() {
  m_TextComponent = gameObject().GetComponent<eng::UiText>();
  if (!m_TextComponent) {
    eng::Log::Warning("TextLinkHandle on '" + gameObject().name() + "': no text label, no links to tap");
    return;
  }
  // Our canvases all draw as screen overlays: no camera maps the press.
  if (eng::RectTransform* rt = m_TextComponent->rectTransform()) m_Canvas = rt->canvas();
}

void TextLinkHandle::OnPointerDown(const eng::PointerEventData& e) {
  eng::UiText* label = m_TextComponent.Get();
  if (!label || !label->isActiveAndEnabled()) return;
  int index = eng::FindIntersectingLink(*label, e.position);
  // A negative index means that the press hit no link.
  if (index < 0) return;
  const eng::RichTextLink& link = label->links()[size_t(index)];
  // A link's begin and end index into the plain text with end exclusive, so begin 4 and end 9 give
  // five characters.
  std::string text = label->plainText().substr(link.begin, link.end - link.begin);
  SendOnLinkSelection(link.id, text, index);
}

void TextLinkHandle::SendOnLinkSelection(const std::string& linkID, const std::string& linkText, int linkIndex) {
  _mOnLinkClick.Invoke(linkID, linkText, linkIndex);
}
