#pragma once

// A one-line text entry. A click focuses it; while focused, typed text (EventSystem::SendText) goes in at the end,
// "\b" takes the last character away, "\n" ends the edit; focus lost ends it too. The text never holds more than
// characterLimit UTF-16 units (0: no limit): what would pass the limit is cut, keeping whole characters.
//
//     field->SetText(original);
//     field->SetCharacterLimit(16);
//     field->onEndEdit().AddListener([](const std::string& text) { ... });

#include <string>
#include <string_view>

#include "platform/engine/ui/EngineEvent.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"

namespace Platform {

class InputField final : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    InputField() = default;
    // A copy starts without focus.
    InputField(const InputField& other)
        : Selectable(other),
          text_(other.text_),
          characterLimit_(other.characterLimit_),
          textComponent_(other.textComponent_),
          placeholder_(other.placeholder_) {}

    const std::string& text() const noexcept { return text_; }
    // Cut at the limit; raises onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const noexcept { return characterLimit_; }
    // Cuts the current text to the new limit.
    void SetCharacterLimit(int limit);

    // The label that shows the text (with markup off) and the graphic shown while the text is empty.
    TextBase* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(TextBase* label);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* placeholder);

    EngineEvent<const std::string&>& onValueChanged() noexcept { return onValueChanged_; }
    EngineEvent<const std::string&>& onEndEdit() noexcept { return onEndEdit_; }

    bool isFocused() const noexcept { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view typed) override;

    // The longest start of `text` within `limit` UTF-16 units that ends between characters (0: no limit).
    static std::string Truncate(std::string_view text, int limit);

protected:
    void OnDisable() override;

private:
    void Apply(std::string text, bool notify);
    void UpdateLabel();

    std::string text_;
    int characterLimit_ = 0;
    ObjectPtr<TextBase> textComponent_;
    ObjectPtr<Graphic> placeholder_;
    EngineEvent<const std::string&> onValueChanged_;
    EngineEvent<const std::string&> onEndEdit_;
    bool focused_ = false;
};

}  // namespace Platform
