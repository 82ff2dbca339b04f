/*
 * Picks one language when the scene component awakes and serves its texts and fonts to labels. The
 * current localizer is held in one file-wide pointer, which Awake sets and OnDestroy clears. Both
 * the localizer's own lookups and LocalizatorHelper go through Chosen, which throws when no
 * language was picked, and both style labels through Fill. Awake must therefore have run before a
 * text is asked for; the helper does its work in Start for that reason.
 */
#include "game/Localizator.h"

#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Text.h"

TOWER_ASSET_CLASS(TowerGame::LocalizationLanguageConfig)

namespace TowerGame {

using Platform::GameObject;
using Platform::ObjectPtr;

namespace {

ObjectPtr<Localizator> current;

constexpr std::string_view kNoText = "No Text ";

// Gives the label the language's style and the font when asked; false when the holder has no label.
bool Fill(GameObject& holder, const LocalizationLanguageConfig& language, const std::string* text, bool withFont) {
    const auto style = language.Bold ? Platform::FontStyle::Bold : Platform::FontStyle::Normal;
    // The rich-text label wins when the holder has both kinds, and each kind takes its own font
    // from the language.
    Platform::TextBase* label = holder.GetComponent<Platform::RichText>();
    Platform::Font* font = nullptr;
    if (label) {
        font = language.RichTextFont.Value();
    } else if ((label = holder.GetComponent<Platform::Text>())) {
        font = language.Font.Value();
    } else {
        return false;
    }
    // A null text leaves the label's words alone, for callers that set them themselves.
    if (text) label->SetText(*text);
    if (withFont) {
        label->SetFontStyle(style);
        label->SetFont(font);
    }
    return true;
}

const LocalizationLanguageConfig& Chosen(const Localizator& localizator) {
    const LocalizationLanguageConfig* language = localizator.Localized();
    if (!language) throw Platform::NullReferenceException("The localizer has no language");
    return *language;
}

}  // namespace

std::string LocalizationLanguageConfig::GetText(int textid) const {
    if (textid < 0 || static_cast<std::size_t>(textid) >= Text.size()) return "Err";
    return Text[static_cast<std::size_t>(textid)];
}

Localizator* Localizator::Instance() { return current.get(); }

void Localizator::Awake() {
    // A second localizer leaves before it touches current or chooses a language, so the first
    // one's choice stands.
    if (current && current.get() != this) {
        Destroy(gameObject());
        return;
    }
    DontDestroyOnLoad(gameObject());
    current = this;
    const Platform::SystemLanguage system = Platform::Application::systemLanguage();
    Localization = nullptr;
    for (const auto& language : Languages) {
        if (language && language->Lang == system) {
            Localization = language;
            break;
        }
    }
    // This is tested before the fallback and replaces even a match that the loop found.
    if (system == Platform::SystemLanguage::Ukrainian && !Languages.empty()) {
        Localization = Languages.front();
    } else if (!Localization) {
        Localization = DefaultLang;
    }
}

void Localizator::OnDestroy() {
    // A duplicate that destroys itself also gets here, and must not clear the pointer to the
    // localizer still in use.
    if (current.get() == this) current = nullptr;
}

std::string Localizator::GetText(int textIndex) const { return Chosen(*this).GetText(textIndex); }

std::string Localizator::GetLocalizedTextAndUpdateFont(int textId, GameObject* TextAndFontHolder) const {
    const LocalizationLanguageConfig& language = Chosen(*this);
    if (!TextAndFontHolder || !Fill(*TextAndFontHolder, language, nullptr, true)) Platform::Debug::LogError(kNoText);
    return language.GetText(textId);
}

void LocalizatorHelper::Start() {
    GameObject* holder = TextAndFontHolder ? TextAndFontHolder.get() : gameObject();
    Localizator* localizator = Localizator::Instance();
    if (!localizator) throw Platform::NullReferenceException("There is no localizer");
    const LocalizationLanguageConfig& language = Chosen(*localizator);
    const std::string text = language.GetText(textId);
    if (!Fill(*holder, language, &text, LocalizationType == LocalizationTypes::LangAndFont)) {
        Platform::Debug::LogError(kNoText);
    }
}

}  // namespace TowerGame
