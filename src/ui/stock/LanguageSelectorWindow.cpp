/*
 * Shows the languages as rows and switches between them. UpdateContnent does the work both on
 * showing and after each tap: it rebuilds the views from the localization module, hands them to
 * the element set and resizes the panel. The element set reports taps to OnLanguageButtonClick,
 * and OnSetUp fills a row from its view. The template at the end builds the panel and the one row
 * that serves as the pattern.
 */
#include "ui/stock/LanguageSelectorWindow.h"

#include <string>

#include "platform/base/Enum.h"
#include "platform/base/Exception.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "ui/stock/StockStyle.h"
#include "ui/windows/WindowTemplate.h"

namespace OrvaneFramework {

void LanguageButton::OnSetUp(const LanguageView& view) {
    if (icon) icon->SetSprite(view.Icon);
    languageName->SetText(std::string(Platform::EnumName(view.Language)));
    selectionFrame->SetActive(view.IsCurrentLanguage);
}

void LanguageSelectorWindow::OnStartShowing(ILocalizationManager* const& localization) {
    WindowWithArgs::OnStartShowing(localization);
    UpdateContnent();
}

void LanguageSelectorWindow::UpdateContnent() {
    ILocalizationManager* localization = Arguments();
    if (!localization) throw Platform::NullReferenceException("LanguageSelectorWindow has no localization module");
    // Built afresh each time, since a change of language alters the current flag of two rows.
    languageViews.clear();
    const LanguageId current = localization->CurrentLanguage();
    for (const LanguageId language : localization->GetAvailableLanguages()) {
        languageViews.push_back({language, localization->GetLanguageIcon(language), language == current});
    }
    languageButtonSet->SetUp<LanguageButton>(languageViews, this, &LanguageSelectorWindow::OnLanguageButtonClick);
    if (panel) {
        // With the template's sizes, three rows add 3 * 164 = 492 to a base that is already 24
        // short, which leaves 468 for the list: three rows of 140 and two spacings of 24.
        const float height = panelBaseHeight + heightPerRow * static_cast<float>(languageViews.size());
        panel->SetSizeDelta({panel->sizeDelta().x, height});
    }
}

void LanguageSelectorWindow::OnLanguageButtonClick(ElementFor<LanguageView>* button) {
    // The language is set before the rebuild, which reads CurrentLanguage again to place the
    // frame.
    Arguments()->SetLanguage(button->Value().Language);
    UpdateContnent();
}

namespace {

using namespace StockStyle;
using Platform::RectTransform;
using Platform::TextAnchor;

constexpr float kRowHeight = 140;
constexpr float kRowSpacing = 24;
constexpr float kListTop = kTitleBottom + kGap;

// A grey row with its name, framed in blue when it is the current language.
LanguageButton* MakeRow(RectTransform* list) {
    RectTransform* row = MakeRect(list, "Language", {0, 1}, {0, 1}, {kContentWidth, kRowHeight});
    RectTransform* frame = MakeStretched(row, "Selected");
    AddRounded(frame, kPrimary, 36);
    RectTransform* fill = MakeStretched(row, "Fill");
    // The fill lies over the frame and is 6 units smaller on each side, so the frame shows only as
    // a border. Its corner radius is smaller too, 32 against 36, to follow the outer curve.
    fill->SetOffsetMin({6, 6});
    fill->SetOffsetMax({-6, -6});
    AddRounded(fill, kSecondary, 32);
    RectTransform* name = MakeStretched(row, "Name");
    name->SetOffsetMin({kPadding, 0});
    name->SetOffsetMax({-kPadding, 0});
    Platform::Text* label = AddLabel(name, kButtonTextSize, kSecondaryText, TextAnchor::MiddleLeft, true);
    // The icon is left empty here, and OnSetUp then skips it.
    return row->gameObject()->AddComponent<LanguageButton>([&](LanguageButton& button) {
        button.languageName = label;
        button.selectionFrame = frame->gameObject();
    });
}

[[maybe_unused]] const auto registered =
    RegisterWindowTemplate<LanguageSelectorWindow>([](LanguageSelectorWindow& window) {
        // The panel's height follows the rows: from the list's top to the bottom margin, less one spacing.
        window.panelBaseHeight = kListTop + kPadding - kRowSpacing;
        window.heightPerRow = kRowHeight + kRowSpacing;
        // Three rows are only the starting height; UpdateContnent replaces it with the height for
        // the real number of languages.
        RectTransform* panel = MakePopUp(window, window.panelBaseHeight + 3 * window.heightPerRow);
        window.panel = panel;
        MakeTitle(panel, "#language");
        window.closeButton = MakeCloseButton(panel);
        // Down to the bottom margin, however tall the panel grows.
        auto* list = Platform::GameObject::Create("Languages", panel)->AddComponent<RectTransform>();
        list->SetAnchors({0, 0}, {1, 1});
        list->SetOffsetMin({kPadding, kPadding});
        list->SetOffsetMax({-kPadding, -kListTop});
        auto* layout = list->gameObject()->AddComponent<Platform::VerticalLayoutGroup>();
        layout->SetSpacing(kRowSpacing);
        LanguageButton* row = MakeRow(list);
        // This row is only the pattern given to the element set, so it is kept inactive and does
        // not appear as a language itself.
        row->gameObject()->SetActive(false);
        window.languageButtonSet =
            list->gameObject()->AddComponent<ElementSet>([&](ElementSet& set) { set.element = row; });
    });

}  // namespace

}  // namespace OrvaneFramework
