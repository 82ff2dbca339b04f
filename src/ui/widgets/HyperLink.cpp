/*
 * Turns a pointer click into a link id by asking the label which link lies at the pointer's
 * position; a click that hits no link does nothing.
 */
#include "ui/widgets/HyperLink.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

namespace OrvaneFramework {

Platform::RichText* HyperLink::Text() {
    if (!text) text = GetComponent<Platform::RichText>();
    return text.get();
}

void HyperLink::OnPointerClick(Platform::PointerEventData& eventData) {
    Platform::RichText* label = Text();
    if (!label) return;
    const auto linkId = label->FindIntersectingLink(eventData.position);
    if (!linkId) return;
    // Listeners run before the address opens, so one that clears openLinkOnClick stops the opening
    // for this same click.
    OnLinkClicked.Invoke(*linkId);
    if (openLinkOnClick) Platform::Application::OpenURL(*linkId);
}

}  // namespace OrvaneFramework
