/*
 * Checks a window that lists languages as rows and switches the localization manager when one is
 * tapped. Each test shows it with the fixture's manager as its argument. List turns the rows into
 * strings with the framed one in brackets, so order and selection are compared in one step. The
 * effect of a tap is read from the manager, the list and the title.
 */
#include "ui/stock/LanguageSelectorWindow.h"

#include "StockTestSupport.h"

namespace StockTesting {
namespace {

class LanguageSelectorWindowTest : public StockTest {
protected:
    LanguageSelectorWindow& window() { return Get<LanguageSelectorWindow>(); }
    // Asked for anew on each use, so no test holds row pointers across a language change.
    std::vector<LanguageButton*> Rows() { return window().languageButtonSet->GetActiveElements<LanguageButton>(); }
    // Each row's name, the framed one in brackets.
    Strings List() {
        Strings names;
        for (LanguageButton* row : Rows()) {
            const std::string& name = row->languageName->text();
            names.push_back(row->selectionFrame->activeSelf() ? "[" + name + "]" : name);
        }
        return names;
    }
    // Takes the first Text the search finds, so another text placed ahead of the title would break
    // the title checks.
    Platform::Text* Title() { return window().GetComponentInChildren<Platform::Text>(); }
};

TEST_F(LanguageSelectorWindowTest, ListsTheOfferedLanguagesInOrderWithTheCurrentOneFramed) {
    windows().Show<LanguageSelectorWindow, ILocalizationManager*>(&local());
    Settle();
    EXPECT_EQ(List(), (Strings{"[English]", "Russian", "German"}));
    EXPECT_EQ(window().languageViews.size(), 3u);
    EXPECT_EQ(Title()->text(), "Language");
}

TEST_F(LanguageSelectorWindowTest, ATapSwitchesTheLanguageTheTextsFollowAndTheWindowStays) {
    int changes = 0;
    local().OnLanguageChanged().Add([&] { ++changes; });
    windows().Show<LanguageSelectorWindow, ILocalizationManager*>(&local());
    Settle();
    EXPECT_TRUE(Click(Platform::ObjectPtr<LanguageButton>(Rows()[1])));
    Step();
    EXPECT_EQ(local().CurrentLanguage(), LanguageId::Russian);
    EXPECT_EQ(List(), (Strings{"English", "[Russian]", "German"}));
    EXPECT_EQ(Title()->text(), "Язык");
    EXPECT_EQ(Stack(), Strings{"LanguageSelectorWindow"});

    // The language already chosen is chosen again.
    EXPECT_TRUE(Click(Platform::ObjectPtr<LanguageButton>(Rows()[1])));
    Step();
    // Two taps give two notifications although the second changes nothing, so listeners have to
    // accept a repeat of the current language.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(List(), (Strings{"English", "[Russian]", "German"}));
}

TEST_F(LanguageSelectorWindowTest, ItsCloseButtonAndTheBackKeyCloseIt) {
    for (const bool backKey : {false, true}) {
        windows().Show<LanguageSelectorWindow, ILocalizationManager*>(&local());
        Settle();
        if (backKey) {
            headless().PressKey(Platform::KeyCode::Escape);
        } else {
            EXPECT_TRUE(Click(window().closeButton));
        }
        Settle();
        EXPECT_FALSE(window().IsShown());
    }
}

}  // namespace
}  // namespace StockTesting
