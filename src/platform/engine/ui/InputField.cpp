/*
 * Keeps the text of an entry field, its label and placeholder, and its focus in step. Text changes
 * pass through Apply, which cuts, stores, shows and then notifies. Focus follows the event
 * system's selection: selecting activates the field, and deselecting or disabling it ends the
 * edit.
 */
#include "platform/engine/ui/InputField.h"

#include "platform/base/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace Platform {

std::string InputField::Truncate(std::string_view text, int limit) {
    if (limit <= 0) return std::string(text);
    std::size_t units = 0, pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const char32_t c = DecodeUtf8(text, next);
        // Characters above U+FFFF take two UTF-16 units. With a limit of 2, "a" followed by an
        // emoji counts 1, then 3, so only "a" is kept.
        units += c > 0xFFFF ? 2 : 1;
        if (units > static_cast<std::size_t>(limit)) break;
        pos = next;
    }
    return std::string(text.substr(0, pos));
}

void InputField::SetText(std::string text) { Apply(std::move(text), true); }

void InputField::SetTextWithoutNotify(std::string text) { Apply(std::move(text), false); }

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    Apply(text_, true);
}

void InputField::Apply(std::string text, bool notify) {
    text = Truncate(text, characterLimit_);
    const bool changed = text != text_;
    text_ = std::move(text);
    // The label and placeholder are refreshed before listeners hear of the change.
    UpdateLabel();
    if (changed && notify) onValueChanged_.Invoke(text_);
}

void InputField::SetTextComponent(TextBase* label) {
    textComponent_ = label;
    if (label) label->SetRichText(false);
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (TextBase* label = textComponent_.get()) label->SetText(text_);
    if (Graphic* placeholder = placeholder_.get()) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Set before selecting, because selection calls OnSelect, which re-enters this method; by then
    // the object is already selected and the chain ends.
    focused_ = true;
    if (EventSystem::currentSelectedGameObject() != gameObject()) EventSystem::SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    // Several paths can end one edit; this check makes onEndEdit fire once.
    if (!focused_) return;
    focused_ = false;
    onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnTextInput(std::string_view typed) {
    if (!focused_ || !IsInteractable()) return;
    std::string text = text_;
    for (std::size_t pos = 0; pos < typed.size();) {
        const std::size_t start = pos;
        // Decoding moves pos past the character. A genuine U+FFFD takes three bytes, so one read
        // from a single byte marks malformed input.
        const char32_t c = DecodeUtf8(typed, pos);
        // Bytes that make no valid character are dropped rather than kept in the text.
        const bool malformed = c == 0xFFFD && pos - start == 1;
        if (c == U'\b') {
            // The last character goes, all its bytes.
            std::size_t last = 0;
            // UTF-8 is walked from the start to find where the last character begins; empty text
            // stays empty.
            for (std::size_t at = 0; at < text.size();) {
                last = at;
                DecodeUtf8(text, at);
            }
            text.resize(last);
        } else if (c == U'\n' || c == U'\r') {
            Apply(std::move(text), true);
            // Deselecting normally ends the edit through OnDeselect; the direct call after it
            // covers a focused field that was not the selected object. Input after the line break
            // is discarded.
            EventSystem::SetSelectedGameObject(nullptr);
            DeactivateInputField();
            return;
        } else if (c >= 0x20 && c != 0x7F && !malformed) {
            const std::string longer = text + std::string(typed.substr(start, pos - start));
            // A character that does not fit whole is skipped, not cut. With a limit of 3 and "ab"
            // present, an emoji is refused but a following "c" still goes in.
            if (Truncate(longer, characterLimit_).size() == longer.size()) text = longer;
        }
    }
    Apply(std::move(text), true);
}

}  // namespace Platform
