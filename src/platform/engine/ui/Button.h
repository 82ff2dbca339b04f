#pragma once

// A control that raises onClick when it is clicked while it is interactable.
//
//     auto* ok = GameObject::Create("Ok", window->transform())->AddComponent<Image>();
//     ok->gameObject()->AddComponent<Button>()->onClick().AddListener(this, &PopUpWindow::OnOkay);

#include "platform/engine/ui/EngineEvent.h"
#include "platform/engine/ui/Selectable.h"

namespace Platform {

class Button final : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button&) = default;

    EngineEvent<>& onClick() noexcept { return onClick_; }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    EngineEvent<> onClick_;
};

}  // namespace Platform
