#pragma once

// The list of the languages offered to the player, the current one framed; a tap makes that language current
// (the texts that follow the language change at once) and redraws the list, and the window stays open.
//
//     windows->Show<LanguageSelectorWindow, ILocalizationManager*>(app.Local());

#include <vector>

#include "core/services/ILocalizationManager.h"
#include "core/services/LanguageId.h"
#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/lists/Element.h"
#include "ui/lists/ElementSet.h"
#include "ui/windows/WindowWithArgs.h"

namespace OrvaneFramework {

struct LanguageView {
    LanguageId Language = LanguageId::English;
    Platform::Sprite* Icon = nullptr;
    bool IsCurrentLanguage = false;
};

// One row of the list: the language's name as LanguageId spells it ("English", "Russian"; not localized).
class LanguageButton : public ElementFor<LanguageView> {
public:
    // May be empty.
    Platform::ObjectPtr<Platform::Image> icon;
    Platform::ObjectPtr<Platform::Text> languageName;
    Platform::ObjectPtr<Platform::GameObject> selectionFrame;

    LanguageButton() = default;
    LanguageButton(const LanguageButton& other)
        : ElementFor(other), icon(other.icon), languageName(other.languageName), selectionFrame(other.selectionFrame) {}

protected:
    void OnClicked() override {}
    void OnSetUp(const LanguageView& view) override;
};

class LanguageSelectorWindow : public WindowWithArgs<ILocalizationManager*> {
public:
    Platform::ObjectPtr<ElementSet> languageButtonSet;
    std::vector<LanguageView> languageViews;
    // May be empty: the panel that grows with the list, and its height without rows and with each row.
    Platform::ObjectPtr<Platform::RectTransform> panel;
    float panelBaseHeight = 0;
    float heightPerRow = 0;

    LanguageSelectorWindow() = default;
    // The copy starts with an empty list.
    LanguageSelectorWindow(const LanguageSelectorWindow& other)
        : WindowWithArgs(other),
          languageButtonSet(other.languageButtonSet),
          panel(other.panel),
          panelBaseHeight(other.panelBaseHeight),
          heightPerRow(other.heightPerRow) {}

    // Rebuilds the list from the localization module's languages, in its order.
    void UpdateContnent();
    void OnLanguageButtonClick(ElementFor<LanguageView>* button);

protected:
    void OnStartShowing(ILocalizationManager* const& localization) override;
};

}  // namespace OrvaneFramework
