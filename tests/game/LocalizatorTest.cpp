/*
 * Checks how a language is picked from the system language, how texts are fetched by number, and
 * how labels receive text, style and font. Most tests build a Localizator by hand from small
 * configs; the last one loads the game's own prefab and checks its assets. The choice is made
 * while the component is being added, so the system language and the list must be in place before
 * that. The localizer is reached through a single instance, which is why tests that try several
 * languages start a new engine for each.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Localizator.h"
#include "game/TowerTemplates.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Text.h"
#include "support/HeadlessEngine.h"

namespace TowerGame {
namespace {

using Platform::GameObject;
using Platform::LogType;
using Platform::SystemLanguage;
using Platform::Testing::HeadlessEngine;
using Platform::Testing::HeadlessOptions;

// The language goes in through the options because the engine has to report it from the moment it
// starts.
HeadlessOptions SpeakingIn(SystemLanguage language) {
    HeadlessOptions options;
    options.engine.systemLanguage = language;
    return options;
}

// The config is named after its enumerator, so a test can tell which one was chosen by comparing
// name() with a word such as "English".
LocalizationLanguageConfig* Language(SystemLanguage lang, std::vector<std::string> texts = {}) {
    auto* config = Platform::ScriptableObject::CreateInstance<LocalizationLanguageConfig>();
    config->Lang = lang;
    config->SetName(std::string(boost::describe::enum_to_string(lang, "?")));
    config->Text = std::move(texts);
    return config;
}

// Fills the fields in the setup callback, not after AddComponent returns: callers read Localized()
// straight away without running a frame, so the choice has already been made by then.
Localizator* MakeLocalizator(std::vector<SystemLanguage> languages, SystemLanguage fallback) {
    return GameObject::Create("Localizator")->AddComponent<Localizator>([&](Localizator& l) {
        for (const SystemLanguage lang : languages) l.Languages.emplace_back(Language(lang));
        l.DefaultLang = Language(fallback);
    });
}

TEST(LocalizatorTest, ChoosesTheSystemLanguageTheUkrainianWayOrTheDefault) {
    using L = SystemLanguage;
    struct Case {
        L system;
        std::vector<L> languages;
        std::string chosen;
    };
    // German is the default and is in none of the lists, so "German" as a result can only come
    // from the fallback. The Ukrainian rows swap the order of the list to show that position
    // decides, even when Ukrainian itself is listed second; with an empty list there is no first
    // entry and the default is used.
    const Case cases[] = {
        {L::English, {L::English, L::Russian}, "English"},
        {L::Russian, {L::English, L::Russian, L::Russian}, "Russian"},
        // Ukrainian takes the first entry, whatever matched.
        {L::Ukrainian, {L::English, L::Ukrainian}, "English"},
        {L::Ukrainian, {L::Russian, L::English}, "Russian"},
        {L::French, {L::English, L::Russian}, "German"},
        {L::Ukrainian, {}, "German"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(boost::describe::enum_to_string(c.system, "?")) + " of " +
                     std::to_string(c.languages.size()));
        // One engine per case, gone at the end of the pass, so the instance of the previous case
        // cannot answer for this one.
        HeadlessEngine headless(SpeakingIn(c.system));
        Localizator* localizator = MakeLocalizator(c.languages, L::German);
        EXPECT_EQ(Localizator::Instance(), localizator);
        ASSERT_NE(localizator->Localized(), nullptr);
        EXPECT_EQ(localizator->Localized()->name(), c.chosen);
    }
}

TEST(LocalizatorTest, ASecondLocalizerGoesWithItsObjectAndTheFirstStaysAcrossScenes) {
    // Static, so the scene is registered once per process even if the test is run repeatedly; the
    // check below also accepts a name that was already registered.
    static const bool registered = Platform::SceneManager::Register(
        "LocalizedScene", [] { MakeLocalizator({SystemLanguage::English}, SystemLanguage::English); });
    ASSERT_TRUE(registered || Platform::SceneManager::IsRegistered("LocalizedScene"));
    HeadlessOptions options;
    options.firstScene = "LocalizedScene";
    HeadlessEngine headless(options);
    Localizator* first = Localizator::Instance();
    ASSERT_NE(first, nullptr);
    // The first scene has made one localizer already; loading the scene again runs the same
    // builder and makes a second, which has to give way.
    Platform::SceneManager::LoadScene("LocalizedScene");
    headless.Frames(2);
    EXPECT_EQ(Localizator::Instance(), first);
    EXPECT_EQ(Platform::Object::FindObjectsOfType<Localizator>().size(), 1u);
    EXPECT_NE(first->Localized(), nullptr);
}

TEST(LocalizatorTest, TextsByNumberAndErrPastTheEnd) {
    HeadlessEngine headless;
    Localizator* localizator = MakeLocalizator({}, SystemLanguage::English);
    // With no languages listed, the default config is the one in use, so its texts can be replaced
    // in place.
    localizator->Localization->Text = {"Best", "Version", "New best"};
    // Three texts give the valid ids 0 to 2; 3 is the first one past the end, and -1 checks that a
    // negative id is caught too.
    const std::pair<int, std::string> table[] = {{0, "Best"}, {2, "New best"}, {3, "Err"}, {4, "Err"}, {-1, "Err"}};
    for (const auto& [id, text] : table) {
        EXPECT_EQ(localizator->GetText(id), text) << id;
        EXPECT_EQ(localizator->Localized()->GetText(id), text) << id;
    }
}

// Gives each label test a bold language with two texts and separate font paths for rich and plain
// labels. The fonts behind the paths exist only after RegisterFonts, and TearDown removes them
// again so that they do not reach other tests.
class LabelTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        localizator = MakeLocalizator({}, SystemLanguage::English);
        LocalizationLanguageConfig& language = *localizator->Localization;
        language.Text = {"Best", "Level"};
        language.Bold = true;
        language.RichTextFont.Path = "Tests/RichFont";
        language.Font.Path = "Tests/PlainFont";
    }
    void TearDown() override {
        for (const auto id : registrations) Platform::Resources::Unregister(id);
        EngineTest::TearDown();
    }
    // The two fonts carry different names, so a test can see which path a label's font was loaded
    // from.
    void RegisterFonts() {
        registrations.push_back(
            Platform::Resources::Register("Tests/RichFont", [] { return std::make_unique<Platform::Font>("rich"); }));
        registrations.push_back(
            Platform::Resources::Register("Tests/PlainFont", [] { return std::make_unique<Platform::Font>("plain"); }));
    }

    Localizator* localizator = nullptr;
    std::vector<Platform::Resources::RegistrationId> registrations;
};

TEST_F(LabelTest, TheLanguageGivesItsStyleAndItsFontToTheLabel) {
    RegisterFonts();
    auto* rich = GameObject::Create("Rich")->AddComponent<Platform::RichText>();
    auto* plain = GameObject::Create("Plain")->AddComponent<Platform::Text>();
    GameObject* bare = GameObject::Create("Bare");

    // The lookup styles the label but only returns the text, so the label stays empty until the
    // caller assigns it.
    EXPECT_EQ(localizator->GetLocalizedTextAndUpdateFont(1, rich->gameObject()), "Level");
    EXPECT_EQ(rich->fontStyle(), Platform::FontStyle::Bold);
    ASSERT_NE(rich->font(), nullptr);
    EXPECT_EQ(rich->font()->name(), "rich");
    EXPECT_EQ(rich->text(), "") << "the caller sets the text";

    // Id 7 is past the two texts, yet the label still gets its style and font along with "Err".
    EXPECT_EQ(localizator->GetLocalizedTextAndUpdateFont(7, plain->gameObject()), "Err");
    EXPECT_EQ(plain->fontStyle(), Platform::FontStyle::Bold);
    EXPECT_EQ(plain->font()->name(), "plain");

    // An object without a label still yields its text; the missing label is only reported as an
    // error in the log.
    EXPECT_EQ(localizator->GetLocalizedTextAndUpdateFont(0, bare), "Best");
    EXPECT_EQ(log().Messages(LogType::Error), std::vector<std::string>{"No Text "});
}

TEST_F(LabelTest, HelpersFillTheirLabelWhenTheyStart) {
    RegisterFonts();
    auto* textOnly = GameObject::Create("TextOnly")->AddComponent<Platform::Text>();
    textOnly->gameObject()->AddComponent<LocalizatorHelper>([](LocalizatorHelper& h) {
        // This type fills in the text alone, so the label keeps its normal style and null font
        // although the language is bold.
        h.LocalizationType = LocalizationTypes::Lang;
        h.textId = 1;
    });
    // The helper on one object fills another's label.
    auto* holder = GameObject::Create("Holder")->AddComponent<Platform::RichText>();
    GameObject::Create("Filler")->AddComponent<LocalizatorHelper>(
        [&](LocalizatorHelper& h) { h.TextAndFontHolder = holder->gameObject(); });
    // Has neither a label of its own nor a holder, and accounts for the one error expected below.
    GameObject::Create("Nothing")->AddComponent<LocalizatorHelper>();
    Frame();
    EXPECT_EQ(textOnly->text(), "Level");
    EXPECT_EQ(textOnly->fontStyle(), Platform::FontStyle::Normal);
    EXPECT_EQ(textOnly->font(), nullptr);
    EXPECT_EQ(holder->text(), "Best");
    EXPECT_EQ(holder->fontStyle(), Platform::FontStyle::Bold);
    EXPECT_EQ(holder->font()->name(), "rich");
    EXPECT_EQ(log().Messages(LogType::Error), std::vector<std::string>{"No Text "});
}

TEST(LocalizatorTest, TheGamesLanguagesAreChosenFromTheirAssets) {
    using L = SystemLanguage;
    // Ukrainian gets "Best" as the first entry is English, and Thai gets it through the default.
    const std::pair<L, std::string> table[] = {
        {L::English, "Best"}, {L::Russian, "Рекорд"}, {L::German, "Rekord"}, {L::Ukrainian, "Best"}, {L::Thai, "Best"}};
    // Kept across all the engines, so the languages are compared with each other and between runs.
    // The first language seen sets the number.
    std::size_t texts = 0;
    for (const auto& [system, best] : table) {
        HeadlessEngine headless(SpeakingIn(system));
        auto* made = Platform::Object::Instantiate(Platform::Resources::Load<GameObject>(TowerTemplates::kLocalizator));
        ASSERT_NE(made, nullptr);
        Localizator* localizator = Localizator::Instance();
        ASSERT_NE(localizator, nullptr);
        EXPECT_EQ(localizator->GetText(0), best);
        // Every language has a text for every id.
        for (const auto& language : localizator->Languages) {
            if (texts == 0) texts = language->Text.size();
            EXPECT_EQ(language->Text.size(), texts) << language->name();
            ASSERT_NE(language->RichTextFont.Value(), nullptr);
            ASSERT_NE(language->Font.Value(), nullptr);
        }
        // Ukrainian players get the first entry, so reordering the list in the asset would change
        // their language.
        EXPECT_EQ(localizator->Languages.front()->Lang, L::English);
    }
    // Also catches assets whose text lists agree only because they are all empty.
    EXPECT_GE(texts, 20u);
}

}  // namespace
}  // namespace TowerGame
