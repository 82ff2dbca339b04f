/*
 * Connects the test screen's buttons and keys to the reward SDK and shows or logs the answers.
 * Start binds the buttons, subscribes to the connection state and then calls Init, which
 * retryButton can call again after a failed boot. The boot's two outcomes and later connection
 * changes then decide which objects are visible. Callbacks that need the screen hold an ObjectPtr
 * and test it, and OnDestroy uses the stored tokens and source pointers to unsubscribe.
 */
#include "game/ExampleGame.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/json/Json.h"
#include "rewards/lottery/Lottery.h"

namespace TowerGame {

using KlemborSDK::Klembor;
using KlemborSDK::Lottery;
using Platform::Debug;
using Self = Platform::ObjectPtr<ExampleGame>;

namespace {

void SetActive(const Platform::ObjectPtr<Platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// For a component the whole object it sits on is switched, so hiding retryButton takes its visuals
// away too.
template <class C>
void SetActive(const Platform::ObjectPtr<C>& component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

// Runs the action on a click while the screen exists.
void Bind(const Platform::ObjectPtr<Platform::Button>& button, ExampleGame* screen, void (*action)(ExampleGame&)) {
    if (!button) return;
    // The action is a plain function pointer, so it cannot capture the screen; it receives it as
    // an argument after the test that the screen still exists.
    button->onClick().AddListener([self = Self(screen), action] {
        if (self) action(*self);
    });
}

void ShowErrorMessage(const std::exception_ptr& error) { Klembor::ShowMessage(Platform::Describe(error).message); }

}  // namespace

void ExampleGame::Start() {
    Bind(incrementQuestButton, this, [](ExampleGame& screen) { screen.IncrementTestQuests(); });
    Bind(incrementAchievementButton, this, [](ExampleGame& screen) { screen.IncrementTestAchievement(); });
    Bind(showProgressButton, this, [](ExampleGame&) { Klembor::OpenInterface(); });
    Bind(watchRewardedAdButton, this, [](ExampleGame&) {
        Klembor::ShowRewardedAd(std::nullopt, true).Done([](bool rewarded) {
            Klembor::ShowMessage(Platform::Format("rewarded: {0}", rewarded));
        });
    });
    // An interstitial that is not due yet is the facade's rejection, which the screen ignores.
    Bind(watchInterstitialAdButton, this, [](ExampleGame&) {
        Klembor::ShowInterstitialAfterRewardedAdRefused(std::nullopt).Done([] {
            Klembor::ShowMessage("interstitial shown").Catch(&ShowErrorMessage);
        });
    });
    Bind(toggleBanner, this, [](ExampleGame& screen) { screen.ToggleBanner(); });
    // After a failed boot there is no login to repeat: the retry boots again.
    Bind(retryButton, this, [](ExampleGame& screen) {
        if (Klembor::Initialized()) {
            Klembor::Reconnect();
        } else {
            screen.Init();
        }
    });
    Bind(showRateUs, this, [](ExampleGame&) { Klembor::ShowRateUsWindow(); });
    Bind(spendZindel, this, [](ExampleGame&) {
        Klembor::SpendZindels(1).Done([](bool spent) { Debug::Log(Platform::Format("spent: {0}", spent)); });
    });

    // Subscribed here and not in Init, because Init can run again and would add a second handler.
    // It also comes before the boot, so no change during it is missed; the handler itself ignores
    // those that arrive before initialization.
    connectedSource_ = &Klembor::Connected();
    connected_ = connectedSource_->AddOnValueChanged([self = Self(this)](const bool& connected) {
        if (self) self->Connected_OnValueChanged(connected);
    });
    Init();
}

void ExampleGame::Update() {
    // GetKeyDown answers true just in the frame the key goes down, so holding it enrols once.
    if (Platform::Input::GetKeyDown(Platform::KeyCode::Space)) Enroll("test3");
    if (Platform::Input::GetKeyDown(Platform::KeyCode::A)) Enroll("test");
}

void ExampleGame::OnDestroy() {
    // Cancels through the ticket of the latest Init, since each attempt overwrites init_.
    Klembor::CancelInit(init_);
    if (connectedSource_) connectedSource_->RemoveOnValueChanged(connected_);
    // Still null when no boot has succeeded, as the balance is subscribed to in
    // OnKlemborInitialized.
    if (zindelsSource_) zindelsSource_->RemoveOnValueChanged(zindels_);
    KlemborSDK::InstantLotteryHandler::OnInstantLotteryChanged().Remove(lotteryChanged_);
}

void ExampleGame::Init() {
    // Clears what a failed attempt left on screen, since this is also the retry path.
    SetActive(retryButton, false);
    SetActive(mainScreen, false);
    SetActive(errorText, false);
    SetActive(loadingObject, true);
    init_ = Klembor::Init(
        [self = Self(this)] {
            if (self) self->OnKlemborInitialized();
        },
        [self = Self(this)](const std::exception_ptr& error) {
            if (self) self->OnKlemborFailed(error);
        });
    // The lotteries start on their own promise, without waiting for the outcome of the boot above.
    Lottery::Init().Done([self = Self(this)] {
        if (!self) return;
        // A retry reaches this point again, so the earlier handler goes first; otherwise one
        // change would be logged twice. On the first pass the token is still the default one.
        KlemborSDK::InstantLotteryHandler::OnInstantLotteryChanged().Remove(self->lotteryChanged_);
        self->lotteryChanged_ = KlemborSDK::InstantLotteryHandler::OnInstantLotteryChanged().Add(
            [self](const KlemborSDK::InstantLotteryState& state) {
                if (self) self->InstantLotteryHandler_OnInstantLotteryChanged(state);
            });
    });
}

void ExampleGame::IncrementTestQuests() {
    Increment(incrementQuestButton.get(), Klembor::IncrementQuest("test_quest", 1), "Quest incremented!");
}

void ExampleGame::IncrementTestAchievement() {
    Increment(incrementAchievementButton.get(), Klembor::IncrementAchievement("test_achievement", 1),
              "Achievement incremented!");
}

void ExampleGame::Increment(Platform::Button* button, OrvaneFramework::IPromise<> increment, const char* success) {
    // The answer may come after the button is gone, so the raw pointer is wrapped before any
    // callback keeps it.
    const Platform::ObjectPtr<Platform::Button> control(button);
    if (control) control->SetInteractable(false);
    // Only the pointer to the text is captured, so it must stay valid until the promise answers;
    // both callers pass string literals.
    increment.Done([success] { Debug::Log(success); });
    increment.Catch([](const std::exception_ptr& error) { Debug::LogException(error); });
    // Runs after success and failure alike; enabling the button in Done alone would leave it dead
    // after an error.
    increment.Always([control] {
        if (control) control->SetInteractable(true);
    });
}

void ExampleGame::ToggleBanner() { Klembor::SetBannerShown(!Klembor::IsBannerShown().Value()); }

void ExampleGame::Connected_OnValueChanged(bool connected) {
    // Until a boot has succeeded its own outcome decides what shows: a failed boot's error stays, though the
    // lotteries' start boots again and fails as well.
    if (!Klembor::Initialized()) return;
    // A lost connection swaps the main screen for the error text and retry button, and a restored
    // one swaps them back. The loading object goes in both cases.
    SetActive(loadingObject, false);
    SetActive(errorText, !connected);
    SetActive(retryButton, !connected);
    SetActive(mainScreen, connected);
    if (!connected && errorText) errorText->SetText("Disconnected");
}

void ExampleGame::OnKlemborInitialized() {
    SetActive(loadingObject, false);
    SetActive(mainScreen, true);
    zindelsSource_ = &Klembor::Zindels();
    // The current balance is written directly, so the text does not depend on a later change to be
    // filled.
    ShowBalance(zindelsSource_->Value());
    zindels_ = zindelsSource_->AddOnValueChanged([self = Self(this)](const int& zindels) {
        if (self) self->ShowBalance(zindels);
    });
    Debug::Log("KLEMBOR: Initialized successfully!");
}

void ExampleGame::OnKlemborFailed(const std::exception_ptr& e) {
    // Described once, because the same text goes to the screen and to the log.
    const std::string message = Platform::Describe(e).message;
    SetActive(mainScreen, false);
    SetActive(loadingObject, false);
    SetActive(errorText, true);
    if (errorText) errorText->SetText(message);
    SetActive(retryButton, true);
    Debug::LogError("KLEMBOR: Intialization failed: " + message);
}

void ExampleGame::InstantLotteryHandler_OnInstantLotteryChanged(const KlemborSDK::InstantLotteryState& obj) {
    Debug::Log("changed: " + Platform::Json::ToJson(obj));
}

void ExampleGame::Enroll(const char* lottery) {
    Lottery::Instant().Enroll(lottery).Done([](const KlemborSDK::LotteryResult& result) {
        Debug::Log(Platform::Format("{0} {1}", result.type, result.rewardAmount));
        // Filled in by IsLocked through the reference and read only when it answers true.
        KlemborSDK::LockProgress progress;
        // The lottery asked about is fixed: after Space has enrolled "test3", the lock reported is
        // still that of "test".
        if (Lottery::Instant().IsLocked("test", progress)) {
            Debug::LogError(Platform::Format("locked: {0}, {1}", progress.first, progress.second));
        } else {
            Debug::LogError("not locked");
        }
    });
}

// Serves both the first display after the boot and each later change of the balance.
void ExampleGame::ShowBalance(int zindels) {
    if (zindelsAmountText) zindelsAmountText->SetText(std::to_string(zindels));
}

}  // namespace TowerGame
