#pragma once

// The elements of the list views (ElementSet.h): scene components on the root of a list's template. An element
// that shows a value derives from ElementFor<T>, draws the value in OnSetUp and answers a click (a tap on its
// object, which needs a raycast target graphic) in OnClicked; the owner hears of clicks through OnClick:
//
//     class LanguageButton : public ElementFor<LanguageView> {
//     public:
//         Platform::ObjectPtr<Platform::Text> label;
//     protected:
//         void OnSetUp(const LanguageView& view) override { label->SetText(view.name); }
//         void OnClicked() override {}
//     };

#include <utility>

#include "platform/base/Event.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"

namespace OrvaneFramework {

class Element : public Platform::Behaviour {
public:
    using RequiredComponent = Platform::RectTransform;

    // Looked up on first use, and again once the kept one is gone.
    Platform::RectTransform* RectTransform();

    // Nothing calls it; an element class may use it to let go of what it shows.
    virtual void Clear() {}
    // Once, on each copy a set makes, before its first binding.
    virtual void Init() {}
    // Activate and deactivate the element's object.
    virtual void Show();
    virtual void Hide();

protected:
    Element() = default;
    Element(const Element& other) : Behaviour(other) {}

private:
    Platform::ObjectPtr<Platform::RectTransform> rectTransform_;
};

template <class T>
class ElementFor : public Element, public Platform::IPointerClickHandler {
public:
    using ValueType = T;

    // Raised after OnClicked with the clicked element, only while it is interactable.
    Platform::Event<void(ElementFor<T>*)> OnClick;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    const T& Value() const { return value_; }

    // Stores the value, then draws it.
    void SetUp(T value) {
        value_ = std::move(value);
        OnSetUp(value_);
    }

    void OnPointerClick(Platform::PointerEventData& eventData) override {
        (void)eventData;
        if (!interactable_) return;
        OnClicked();
        OnClick.Invoke(this);
    }

protected:
    ElementFor() = default;
    // A copy starts without click handlers.
    ElementFor(const ElementFor& other) : Element(other), interactable_(other.interactable_), value_(other.value_) {}

    virtual void OnClicked() = 0;
    virtual void OnSetUp(const T& value) = 0;

private:
    bool interactable_ = true;
    T value_{};
};

}  // namespace OrvaneFramework
