// Every stock window drawn by the desktop's renderer, in English, Russian and German, to PNG files in the build tree
// (stock/<window>-<language>.png) for a person to look at, over a stand-in for the game (a sky above the ground),
// each checked at two pixels: the white panel in the middle, and the sky dimmed by the backdrop.

#include <functional>
#include <string>
#include <vector>

#include "StockTestSupport.h"
#include "platform/engine/Resources.h"
#include "support/PromiseExpectations.h"
#include "ui/stock/AdLoadingWindow.h"
#include "ui/stock/AppRedirectWindow.h"
#include "ui/stock/DialogWindow.h"
#include "ui/stock/EnterTextWindow.h"
#include "ui/stock/LanguageSelectorWindow.h"
#include "ui/stock/LoadingScreen.h"
#include "ui/stock/PopUpMessage.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/stock/PrivacyPolicyWindow.h"
#include "ui/stock/ProcessWindow.h"
#include "ui/stock/RateUsWindow.h"

namespace StockTesting {
namespace {

// Long enough to wrap over several lines and with styled links, so that the picture shows how the
// window lays out a real text.
const std::string kPrivacyEnglish =
    "We keep your progress and purchases on our servers and show adverts that may use your device's advertising id. "
    "Please read our <link=\"https://example.org/privacy\"><color=#2670EE><b>Privacy Policy</b></color></link> "
    "and the <link=\"https://example.org/terms\"><color=#2670EE><b>Terms of Use</b></color></link> before you go on.";
// The body is passed in by the caller and not looked up in the localization table, so a
// translation has to be supplied here.
const std::string kPrivacyRussian =
    "Мы храним ваш прогресс и покупки на наших серверах и показываем рекламу, которая может использовать рекламный "
    "идентификатор устройства. Прочитайте нашу <link=\"https://example.org/privacy\"><color=#2670EE><b>политику "
    "конфиденциальности</b></color></link> и <link=\"https://example.org/terms\"><color=#2670EE><b>условия "
    "использования</b></color></link>, прежде чем продолжить.";

class StockScreenshotTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        MakeStandInGame();
    }
};

TEST_F(StockScreenshotTest, EveryStockWindowInEnglishRussianAndGerman) {
    // The name becomes part of the file name. The flag passed to open matters to the privacy scene
    // alone; the others take their texts from the localization table or need none.
    struct Scene {
        std::string name;
        std::function<void(bool russian)> open;
        // Over the whole screen, without a panel in the middle.
        bool panel = true;
    };
    // Kept outside the scenes, so that the promise outlives the call that opens the window.
    Promise<> failed;
    // Set by the loading screen's scene alone; the loop uses it to tell that there is a screen to
    // hide, and clears it afterwards.
    LoadingScreen* loading = nullptr;
    const Scene scenes[] = {
        {"popup", [&](bool) { windows().Show<PopUpWindow, std::string>("generic_error"); }},
        {"popup-confirm",
         [&](bool) { dynamic_cast<PopUpWindow*>(windows().Show<PopUpWindow, std::string>("#logout"))->OnOkay([] {}); }},
        {"popup-message", [&](bool) { windows().Show<PopUpMessage, std::string>("#too_short"); }, false},
        {"enter-text",
         [&](bool) {
             windows().Show<EnterTextWindow, EnterTextArgs, std::string>({"#enter_name", 12, 3, "Hero"});
         }},
        {"ad-loading",
         [&](bool) {
             windows().Show<AdLoadingWindow, AdLoadingWindow::Args, bool>({"spin", 2, 5, &ads()});
         }},
        {"privacy",
         [&](bool russian) {
             windows().Show<PrivacyPolicyWindow, PrivacyPolicyWindow::Args, bool>(
                 {false, russian ? kPrivacyRussian : kPrivacyEnglish});
         }},
        {"app-redirect", [&](bool) { Get<AppRedirectWindow>().Show(); }},
        {"dialog",
         [&](bool) {
             Get<DialogWindow>().ShowDialog("#logout", "#yes", "#cancel");
             Get<DialogWindow>().Show();
         }},
        {"process", [&](bool) { windows().Show<ProcessWindow, IPromise<>>(Promise<>::Create()); }},
        {"process-error",
         [&](bool) {
             // Rejected after the window is up, so the picture shows it after it has gone from
             // waiting to the error.
             failed = Promise<>::Create();
             windows().Show<ProcessWindow, IPromise<>>(failed);
             failed.Reject(TestSupport::Error("offline"));
         }},
        {"language", [&](bool) { windows().Show<LanguageSelectorWindow, ILocalizationManager*>(&local()); }},
        {"rate-us", [&](bool) { windows().Show<RateUsWindow>(); }},
        {"loading-screen",
         [&](bool) {
             auto* original = Platform::Resources::Load<Platform::GameObject>(LoadingScreenPath);
             loading = Platform::Object::Instantiate(original)->GetComponent<LoadingScreen>();
             loading->SetVersion("1.0.0");
             loading->Show();
             // Has to come after Show(), which starts the bar at 0; the frames before the picture
             // then bring it close to 0.62.
             loading->SetLoadProgress(0.62f);
         },
         false},
    };
    // With 13 scenes this makes 39 pictures, from popup-en.png to loading-screen-de.png.
    const std::pair<LanguageId, std::string> languages[] = {
        {LanguageId::English, "en"}, {LanguageId::Russian, "ru"}, {LanguageId::German, "de"}};
    for (const auto& [language, suffix] : languages) {
        // Switched before a scene opens, so that its windows are filled with texts of the new
        // language from the start.
        local().SetLanguage(language);
        for (const Scene& scene : scenes) {
            SCOPED_TRACE(scene.name + "-" + suffix);
            // German gets the English privacy text, since there are just two bodies.
            scene.open(language == LanguageId::Russian);
            // The show animation's frames, and not a second more: the message goes by itself after one.
            Step(6);
            const std::string path = Screenshot(scene.name + "-" + suffix);
            // Row 640 is half way down the picture, and column 70 is near the left edge, so every
            // scene marked with a panel has to be wide enough to cover that point and leave it
            // blank.
            if (scene.panel) ExpectPanelOverDimmedSky(path, 70, 640);
            // The loading screen is instantiated directly and is not one of the manager's windows,
            // so HideAll() does not reach it and it would cover the next scene.
            if (loading) {
                loading->Hide();
                loading = nullptr;
            }
            // Clears the stack and waits for the hide to end, so that no window is left in the
            // next picture.
            windows().HideAll();
            Settle();
        }
    }
}

}  // namespace
}  // namespace StockTesting
