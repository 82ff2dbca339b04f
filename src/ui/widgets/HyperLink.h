#pragma once

// Clickable links of a rich-text label (<link="id">...</link>): a click on a link raises OnLinkClicked with its id
// and, while openLinkOnClick is on, opens the id as an address (Application::OpenURL: http and https only).

#include <string>

#include "platform/base/Event.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Text.h"

namespace OrvaneFramework {

class HyperLink : public Platform::Behaviour, public Platform::IPointerClickHandler {
public:
    HyperLink() = default;
    // A copy has no handlers.
    HyperLink(const HyperLink& other) : Behaviour(other), openLinkOnClick(other.openLinkOnClick), text(other.text) {}

    bool openLinkOnClick = true;
    Platform::Event<void(const std::string& linkId)> OnLinkClicked;

    // The one set, else the one on the same object, looked up once and kept.
    Platform::RichText* Text();
    void SetText(Platform::RichText* label) { text = label; }

    void OnPointerClick(Platform::PointerEventData& eventData) override;

private:
    Platform::ObjectPtr<Platform::RichText> text;
};

}  // namespace OrvaneFramework
