#pragma once

// The tower game's own texts: one asset per language (assets/Resources/Game/Languages/<Language>.json) with a list
// of texts addressed by number, a bold flag and two fonts, and the scene component that chooses one language when
// it is created and hands out its texts. Apart from the framework's localization table.
//
//     label->SetText(Localizator::Instance()->GetLocalizedTextAndUpdateFont(bestScoreTextId, label->gameObject()));

#include <string>
#include <vector>

#include "core/app/Link.h"
#include "platform/engine/Application.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Font.h"
#include "platform/json/Json.h"

namespace TowerGame {

using FontLink = OrvaneFramework::LinkTo<Platform::Font>;

class LocalizationLanguageConfig : public Platform::ScriptableObject {
public:
    static constexpr std::string_view Folder = "Game/Languages";

    // The system language this one serves.
    Platform::SystemLanguage Lang = Platform::SystemLanguage::English;
    // Labels in this language use the bold style.
    bool Bold = false;
    FontLink RichTextFont;
    FontLink Font;
    // A text id is an index into this list.
    std::vector<std::string> Text;

    // Text[textid], or "Err" for an id past the end (or below 0).
    std::string GetText(int textid) const;
};
BOOST_DESCRIBE_STRUCT(LocalizationLanguageConfig, (), (Lang, Bold, RichTextFont, Font, Text))

// Kept across scene changes; the first one made is current, and a later one destroys its own object.
class Localizator : public Platform::Behaviour {
public:
    Localizator() = default;
    Localizator(const Localizator& other)
        : Behaviour(other), Languages(other.Languages), DefaultLang(other.DefaultLang) {}

    std::vector<Platform::ObjectPtr<LocalizationLanguageConfig>> Languages;
    // The language when none of Languages serves the system's.
    Platform::ObjectPtr<LocalizationLanguageConfig> DefaultLang;
    // The chosen language.
    Platform::ObjectPtr<LocalizationLanguageConfig> Localization;

    // The current localizer; null when there is none.
    static Localizator* Instance();

    LocalizationLanguageConfig* Localized() const { return Localization.get(); }
    // The chosen language's text; NullReferenceException when no language was chosen.
    std::string GetText(int textIndex) const;
    // Gives the holder's label (its rich-text label, else its plain one) the chosen language's style and font, or
    // logs "No Text " when it has neither; answers the text either way (the caller sets it).
    std::string GetLocalizedTextAndUpdateFont(int textId, Platform::GameObject* TextAndFontHolder) const;

protected:
    // Chooses the language: the first of Languages that serves the system language; for Ukrainian, the first
    // of Languages whatever it serves; else DefaultLang.
    void Awake() override;
    void OnDestroy() override;
};

enum class LocalizationTypes { Lang = 0, LangAndFont = 1 };
BOOST_DESCRIBE_ENUM(LocalizationTypes, Lang, LangAndFont)

// Fills a label with a text of the current localizer when its object starts.
class LocalizatorHelper : public Platform::Behaviour {
public:
    LocalizatorHelper() = default;
    LocalizatorHelper(const LocalizatorHelper&) = default;

    // Lang sets the text only; LangAndFont also the bold style and the font.
    LocalizationTypes LocalizationType = LocalizationTypes::LangAndFont;
    int textId = 0;
    // The object whose label is filled; its own object when not set.
    Platform::ObjectPtr<Platform::GameObject> TextAndFontHolder;

protected:
    void Start() override;
};

}  // namespace TowerGame
