/*
 * Keeps the reward layer's state in one replaceable State object and forwards the static
 * operations to the modules of KlemborApp. Init moves that state from idle through initializing to
 * initialized, or back to idle on failure, and OnBootSucceeded and OnBootFailed settle the callers
 * that queued up meanwhile. Most other operations fetch their module at the time of the call and
 * fall back to a rejection or a neutral value when it is missing. Handlers that answer later reach
 * the state through S() again instead of keeping a reference, because ResetStatics replaces the
 * object.
 */
#include "rewards/sdk/Klembor.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/app/App.h"
#include "core/app/AppBoot.h"
#include "core/modules/IAdsManager.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/modules/ICloudScriptManager.h"
#include "core/modules/INotificationsManager.h"
#include "core/modules/IOfferWallReceiver.h"
#include "core/modules/IRateUsManager.h"
#include "core/modules/IWalletManager.h"
#include "core/services/ILocalizationManager.h"
#include "core/services/IWindowsManager.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/base/TypeName.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/json/Json.h"
#include "rewards/progress/ProgressTrackerWindow.h"
#include "rewards/sdk/KlemborApp.h"
#include "rewards/wheel/FortuneWheelWindow.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/widgets/AndroidUtils.h"

namespace KlemborSDK {

using namespace OrvaneFramework;

namespace {

// A caller of Init that waits for the boot under way.
struct Waiting {
    // Matches the id in the caller's InitTicket; CancelInit finds the entry by it.
    std::uint64_t ticket = 0;
    // Shared with the OnInitialize handler, so that the same callback can be run either by the
    // event or directly by OnBootSucceeded for a late caller.
    std::shared_ptr<const Klembor::SuccessCallback> success;
    // The handler of OnInitialize that calls it.
    Platform::EventToken onInitialize;
    Klembor::ErrorCallback error;
};

struct State {
    // The two flags are never both true: idle is false/false, a boot under way sets only
    // initializing, and success swaps them. A failed boot returns to false/false, which is what
    // lets a later Init start again.
    bool initialized = false;
    bool initializing = false;
    std::int32_t interstitialAfterRewardRefusedCounter = 0;
    std::int32_t interstitialAfterRewardWatchedCounter = 0;
    // Empty until Config is first called, which fills it with the loaded asset or with a default
    // instance.
    Platform::ObjectPtr<KlemborConfig> config;
    std::function<bool()> adsAreRemoved;
    StatefulEvent<bool> connected{false};
    Platform::Event<void()> onInitialize;
    Platform::Event<void()> onAchievementOrQuestUpdated;

    // The caller that started the boot under way.
    std::uint64_t bootTicket = 0;
    Klembor::SuccessCallback bootSuccess;
    Klembor::ErrorCallback bootError;
    std::vector<Waiting> waiting;
    // Raised before use, so the first ticket is 1 and 0 stays free to mean an empty InitTicket. It
    // is not lowered after a failed boot, so an old ticket cannot match a newer caller.
    std::uint64_t lastTicket = 0;

    // IsLive repeats the tracker's cell, so that its subscribers can leave it whenever they go, also after the
    // tracker (a scene object) is gone.
    StatefulEvent<bool> live{false};
    // Compared only by address, to tell whether live already follows the current tracker; it is
    // not dereferenced.
    IProgressTracker* liveSource = nullptr;
    // What the operations answer without their module; nothing ever sets them.
    StatefulEvent<bool> noBanner{false};
    StatefulEvent<int> noCredits{0};
};

// Never destroyed: scene objects that leave the events at exit may outlive static destruction.
std::unique_ptr<State>& Holder() {
    static auto* const holder = new std::unique_ptr<State>(std::make_unique<State>());
    return *holder;
}

// The reference holds until the next ResetStatics. Code that runs later, such as a promise or
// event handler, must call this again and not capture the State.
State& S() { return *Holder(); }

KlemborApp& Main() { return KlemborApp::Main(); }

template <class I>
std::exception_ptr MissingModule() {
    return Platform::MakeError<Platform::InvalidOperationException>("There is no " + Platform::TypeName<I>() +
                                                                    " module");
}

std::exception_ptr NotInitialized() {
    return Platform::MakeError<Platform::InvalidOperationException>(std::string(Klembor::NOT_INITIALIZED_ERROR));
}

// Only an absent placement becomes the default; an empty string that the caller did pass goes
// through unchanged.
std::string PlacementOf(const std::optional<std::string>& placement) {
    return placement ? *placement : std::string(Klembor::DefaultPlacement);
}

// A guarded pass-through to the progress tracker.
template <class F>
IPromise<> WithTracker(F call) {
    // This check stands before Main(), which throws while there is no application. In this order
    // the caller gets a rejected promise and not an exception.
    if (!App<>::Initialized()) return Promise<>::Rejected(NotInitialized());
    IProgressTracker* tracker = Main().Progress();
    if (!tracker) return Promise<>::Rejected(MissingModule<IProgressTracker>());
    return call(*tracker);
}

}  // namespace

InitTicket Klembor::Init(SuccessCallback successCallback, ErrorCallback errorCallback) {
    State& s = S();
    // After a boot nothing is left to withdraw, so the callback runs within the call and the
    // ticket returned is empty.
    if (s.initialized) {
        if (successCallback) successCallback();
        return {};
    }
    const std::uint64_t ticket = ++s.lastTicket;
    // A boot is under way, so the success callback joins OnInitialize while the error callback
    // stays in the waiting entry. Both are held under one ticket, and an empty success callback is
    // accepted and skipped when the event is raised.
    if (s.initializing) {
        auto success = std::make_shared<const SuccessCallback>(std::move(successCallback));
        const Platform::EventToken handler = s.onInitialize.Add([success] {
            if (*success) (*success)();
        });
        s.waiting.push_back({ticket, std::move(success), handler, std::move(errorCallback)});
        return InitTicket(ticket);
    }
    Platform::Application::SetSleepTimeout(-1);
    Platform::Application::SetTargetFrameRate(BootFrameRate);
    // The flag, the ticket and both callbacks must be in place before BootUp, since a boot that
    // settles within the call runs OnBootSucceeded or OnBootFailed at once and these read them.
    s.initializing = true;
    s.bootTicket = ticket;
    s.bootSuccess = std::move(successCallback);
    s.bootError = std::move(errorCallback);
    AppBoot<>::BootUp<KlemborAppBoot>().Then(&Klembor::OnBootSucceeded, &Klembor::OnBootFailed);
    // The boot may have settled within the call.
    return S().bootTicket == ticket ? InitTicket(ticket) : InitTicket();
}

bool Klembor::CancelInit(InitTicket ticket) {
    State& s = S();
    // An empty ticket must be turned away first: its id is 0, and so is bootTicket once the boot
    // has settled, so the next comparison would match and report a withdrawal that never happened.
    if (!ticket) return false;
    // Withdrawing the booting caller drops only its callbacks. The boot goes on, initializing
    // stays true, and the waiting callers are still answered.
    if (ticket.id_ == s.bootTicket) {
        s.bootTicket = 0;
        s.bootSuccess = nullptr;
        s.bootError = nullptr;
        return true;
    }
    const auto it = std::find_if(s.waiting.begin(), s.waiting.end(),
                                 [&](const Waiting& waiting) { return waiting.ticket == ticket.id_; });
    if (it == s.waiting.end()) return false;
    // The handler leaves the event before the entry is erased, because its token is stored in that
    // entry. Without this the withdrawn success callback would still run when the event is raised.
    s.onInitialize.Remove(it->onInitialize);
    s.waiting.erase(it);
    return true;
}

void Klembor::OnBootSucceeded() {
    State& s = S();
    KlemborApp& app = Main();
    // Both handlers capture nothing and look the state up when raised, so an update after
    // ResetStatics reaches the new State and not the destroyed one.
    if (IProgressTracker* tracker = app.Progress()) {
        tracker->OnAchievementUpdated().Add([](const AchievementData&) { S().onAchievementOrQuestUpdated.Invoke(); });
        tracker->OnQuestUpdated().Add([](const QuestData&) { S().onAchievementOrQuestUpdated.Invoke(); });
    }
    // The waiting callers run now, before Initialized is set; their handlers leave OnInitialize once it was raised.
    const std::vector<Waiting> waiting = std::exchange(s.waiting, {});
    s.onInitialize.Invoke();
    for (const Waiting& caller : waiting) s.onInitialize.Remove(caller.onInitialize);

    // Set before the late callers are answered, so an Init made from one of their callbacks takes
    // the path for a finished boot and does not join a list that is no longer read.
    s.initialized = true;
    s.initializing = false;
    // A caller that called Init from an OnInitialize handler missed the event: it is answered as after the boot.
    for (const Waiting& late : std::exchange(s.waiting, {})) {
        s.onInitialize.Remove(late.onInitialize);
        if (*late.success) (*late.success)();
    }
    if (ICloudAuthentication* auth = app.Auth()) {
        // Follows the login module first and then copies its present value, so a connection made
        // during the boot is taken over as well. This comes after the waiting callers have run but
        // before the booting caller's callback, which therefore sees the current value.
        auth->Connected().AddOnValueChanged([](const bool& connected) { S().connected.SetValue(connected); });
        s.connected.SetValue(auth->Connected().Value());
    }
    // The callback is moved out and the boot fields are cleared before it runs, so a CancelInit
    // from inside it finds nothing to withdraw and returns false.
    const SuccessCallback success = std::exchange(s.bootSuccess, nullptr);
    s.bootError = nullptr;
    s.bootTicket = 0;
    if (success) success();
}

void Klembor::OnBootFailed(const std::exception_ptr& error) {
    State& s = S();
    s.connected.SetValue(false);
    // From here to the first error callback the state is brought back to idle. An error callback
    // may call Init again, and the new boot's ticket and callbacks would be lost if these fields
    // were cleared after it.
    s.initializing = false;
    std::vector<Waiting> waiting = std::exchange(s.waiting, {});
    // The waiting success handlers have to leave the event, or they would run when a later boot
    // succeeds although their callers were already told of a failure.
    for (const Waiting& caller : waiting) s.onInitialize.Remove(caller.onInitialize);
    ErrorCallback bootError = std::exchange(s.bootError, nullptr);
    s.bootSuccess = nullptr;
    s.bootTicket = 0;
    for (const Waiting& caller : waiting) {
        if (caller.error) caller.error(error);
    }
    if (bootError) bootError(error);
}

bool Klembor::Initialized() { return S().initialized; }

Platform::Event<void()>& Klembor::OnInitialize() { return S().onInitialize; }

IStatefulEvent<bool>& Klembor::Connected() { return S().connected; }

void Klembor::Reconnect() {
    // Tested before Main() is called, so a call made too early gets this message and not the error
    // of the missing application.
    if (!Initialized()) throw Platform::Exception("Cannot reconnect. Klembor is not initialized");
    ICloudAuthentication* auth = Main().Auth();
    if (!auth) return;
    auth->LoginWithDeviceId().Done(
        [](CloudActionResult result) { S().connected.SetValue(result == CloudActionResult::Success); });
}

IStatefulEvent<bool>& Klembor::IsLive() {
    IProgressTracker* tracker = Main().Progress();
    State& s = S();
    if (!tracker) return s.live;
    // Subscribes once for each tracker: repeated calls with the same one skip this block, while a
    // new tracker at another address is followed in its turn. The first value is copied without
    // notifying, so just asking for the cell does not look like a change to those already
    // subscribed.
    if (s.liveSource != tracker) {
        s.liveSource = tracker;
        tracker->IsAppLive().AddOnValueChanged([](const bool& live) { S().live.SetValue(live); });
        s.live.SetValueWithoutNotify(tracker->IsAppLive().Value());
    }
    return s.live;
}

Platform::Event<void()>& Klembor::OnAchievementOrQuestUpdated() { return S().onAchievementOrQuestUpdated; }

KlemborConfig& Klembor::Config() {
    State& s = S();
    // An empty pointer covers the first use. The default instance is stored as well, so the error
    // line is not written again on each call while that instance lives.
    if (!s.config) {
        s.config = Platform::Resources::Load<KlemborConfig>(KlemborConfig::Path);
        if (!s.config) {
            Platform::Debug::LogError(std::string(KlemborConfig::Path) +
                                      " not found; the interstitials follow the default settings");
            s.config = Platform::ScriptableObject::CreateInstance<KlemborConfig>();
        }
    }
    return *s.config;
}

IStatefulEvent<int>& Klembor::Zindels() {
    if (!App<>::Initialized()) throw Platform::InvalidOperationException(std::string(NOT_INITIALIZED_ERROR));
    IWalletManager* wallet = Main().Wallet();
    return wallet ? wallet->Credits() : S().noCredits;
}

IPromise<bool> Klembor::SpendZindels(std::int32_t amount) {
    // Fetched before the amount is looked at, so even an amount of 0 needs the application.
    KlemborApp& app = Main();
    if (amount <= 0) return Promise<bool>::Resolved(false);
    ICloudScriptManager* script = app.Script();
    if (!script || !app.Wallet()) return Promise<bool>::Resolved(false);
    auto result = Promise<bool>::Create();
    const std::string request = Platform::Json::ToJson(SpendZindelsRequest{amount});
    script->ExecuteCloudScript<SpendZindelsResponse>("SpendZindels", request, true, false)
        .Done([result](const CloudScriptResult<SpendZindelsResponse>& answer) {
            const auto& [response, code] = answer;
            IWalletManager* wallet = Main().Wallet();
            // Two codes must agree: the call's own result has to be OK and the code inside the
            // answer has to be 200. An answer that arrived properly but carries another code
            // therefore counts as not spent.
            const bool spent = code == CloudScriptResponseCode::OK && response.code == 200 && wallet;
            // The wallet takes the new balance before the promise resolves, so a caller told true
            // finds it already updated.
            if (spent) wallet->ForceRefresh(response.wallet.rubyCredits);
            result.Resolve(spent);
        });
    return result;
}

void Klembor::RefreshZindelsAmount() {
    if (IWalletManager* wallet = Main().Wallet()) wallet->Refresh();
}

IPromise<bool> Klembor::ShowRewardedAd(std::optional<std::string> placement, bool showInterstitialAfter) {
    auto result = Promise<bool>::Create();
    IAdsManager* ads = Main().Ads();
    if (!ads) {
        result.Resolve(false);
        return result;
    }
    // Copied on purpose: the getter returns a reference into the config object, while the advert's
    // answer comes later, when that object may have been replaced.
    const KlemborConfig::InterstitialsConfig settings = GetInterstitialsConfig();
    // PlacementOf has made its own string before the handler is built, so moving placement into
    // the handler afterwards does not affect the advert's placement. The handler needs the
    // optional for the interstitial.
    ads->ShowRewardedWithLoadingWindow(PlacementOf(placement))
        .Done([result, placement = std::move(placement), showInterstitialAfter, settings](bool success) {
            if (showInterstitialAfter && settings.adFrequencyAfterRewardedAd > 0) {
                State& s = S();
                ++s.interstitialAfterRewardWatchedCounter;
                // With a frequency of 3, calls 1 and 2 answer directly and call 3 shows the
                // interstitial, after which the counter returns to 0. If that interstitial fails
                // the counter stays at 3, the next call makes it 4, and the comparison with >=
                // tries again.
                if (s.interstitialAfterRewardWatchedCounter >= settings.adFrequencyAfterRewardedAd) {
                    const IPromise<> interstitial = ShowInterstitial(placement);
                    interstitial.Done([result, success] {
                        S().interstitialAfterRewardWatchedCounter = 0;
                        result.Resolve(success);
                    });
                    // The interstitial's error is dropped, for example when adverts are removed.
                    // The caller asked about the rewarded advert, so success is passed on
                    // unchanged in both outcomes.
                    interstitial.Catch([result, success](const std::exception_ptr&) { result.Resolve(success); });
                    return;
                }
            }
            result.Resolve(success);
        });
    return result;
}

IPromise<> Klembor::ShowInterstitial(std::optional<std::string> placement) {
    // The predicate is asked before the ads module is fetched, so with adverts removed the
    // rejection is the same whether or not that module exists.
    if (AdsAreRemoved()) return Promise<>::Rejected(Platform::MakeError<Platform::Exception>("Ads are removed!"));
    IAdsManager* ads = Main().Ads();
    if (!ads) return Promise<>::Rejected(MissingModule<IAdsManager>());
    return ads->ShowInterstitial(PlacementOf(placement));
}

IPromise<> Klembor::ShowInterstitialAfterRewardedAdRefused(std::optional<std::string> placement) {
    auto result = Promise<>::Create();
    const std::int32_t frequency = GetInterstitialsConfig().adFrequencyAfterRewardedAdRefused;
    // Zero or less switches the feature off and returns before the counter is touched, so refusals
    // made meanwhile do not add up.
    if (frequency <= 0) {
        result.Reject(Platform::MakeError<Platform::Exception>("Frequency counter is zero. Skipping..."));
        return result;
    }
    // With a frequency of 2, the first refusal is rejected with "1/2" and the second goes on to
    // the interstitial. Only a shown interstitial sets the counter to 0; after a failed one it
    // stays at 2, and the next refusal, counted as 3, tries again.
    const std::int32_t counter = ++S().interstitialAfterRewardRefusedCounter;
    if (counter < frequency) {
        result.Reject(Platform::MakeError<Platform::Exception>(
            Platform::Format("Frequency counter is in progress. {0}/{1}. Skipping...", counter, frequency)));
        return result;
    }
    const IPromise<> interstitial = ShowInterstitial(std::move(placement));
    interstitial.Done([result] {
        S().interstitialAfterRewardRefusedCounter = 0;
        result.Resolve();
    });
    interstitial.Catch([result](const std::exception_ptr& error) { result.Reject(error); });
    return result;
}

bool Klembor::IsRewardedReady() {
    // Keeps the call from reaching Main() before a boot has succeeded, so asking early gives false
    // and does not throw.
    if (!Initialized()) return false;
    IAdsManager* ads = Main().Ads();
    return ads && ads->IsRewardedReady();
}

bool Klembor::IsInterstitialReady() {
    IAdsManager* ads = Main().Ads();
    return ads && ads->IsInterstitialReady();
}

void Klembor::SetBannerShown(bool shown) {
    IAdsManager* ads = Main().Ads();
    if (!ads) return;
    // A request to show while adverts are removed is turned into a request to hide, not ignored,
    // so a banner already on screen goes away. For a request to hide, the predicate is not asked.
    ads->SetBannerShown(shown && !AdsAreRemoved());
}

IStatefulEvent<bool>& Klembor::IsBannerShown() {
    IAdsManager* ads = Main().Ads();
    return ads ? ads->BannerShown() : S().noBanner;
}

void Klembor::SetAdsRemoved(std::function<bool()> adsAreRemoved) {
    if (!adsAreRemoved) throw Platform::ArgumentNullException("adsAreRemoved");
    // Stored before it is asked, so a later SetBannerShown or ShowInterstitial already follows the
    // new predicate.
    S().adsAreRemoved = std::move(adsAreRemoved);
    if (S().adsAreRemoved()) SetBannerShown(false);
}

bool Klembor::AdsAreRemoved() {
    const auto& adsAreRemoved = S().adsAreRemoved;
    // Until the game has set a predicate, adverts count as not removed. Once set it is asked anew
    // each time, so a change in its answer takes effect at the next call.
    return adsAreRemoved && adsAreRemoved();
}

const KlemborConfig::InterstitialsConfig& Klembor::GetInterstitialsConfig() {
    const KlemborConfig& config = Config();
    if (IWalletManager* wallet = Main().Wallet()) {
        const std::optional<std::string> country = wallet->Country();
        // The custom settings need a wallet, a known country and an exact match in
        // customCountries; if any of these is missing the default settings apply. The reference
        // returned points into the config object, so a caller that needs it later must copy it.
        if (country && std::ranges::find(config.customCountries, *country) != config.customCountries.end()) {
            return config.customInterstitialsConfig;
        }
    }
    return config.defaultInterstitialsConfig;
}

bool Klembor::IsPembleInstalled() {
    // The cheap checks that need no application come first. With the client app installed or in
    // the editor, the function returns before Main(), which would throw without an application.
    if (AndroidUtils::IsAppInstalled(PembleBundleId)) return true;
    if (Platform::Application::isEditor()) return true;
    KlemborApp& app = Main();
    if (IWalletManager* wallet = app.Wallet(); wallet && wallet->Credits().Value() > 0) return true;
    IProgressTracker* tracker = app.Progress();
    return tracker && tracker->AtLeastOneAchievementCompleted();
}

void Klembor::OpenInterface() {
    if (!IsPembleInstalled()) return;
    KlemborApp& app = Main();
    IProgressTracker* tracker = app.Progress();
    IWindowsManager* windows = app.WindowsManager();
    if (!tracker || !windows) return;
    windows->Show<ProgressTrackerWindow, IProgressTracker*>(tracker);
}

void Klembor::OpenWebsite() {
    if (!IsPembleInstalled()) return;
    if (ICloudAuthentication* auth = Main().Auth()) auth->OpenWebInterface();
}

IPromise<> Klembor::ShowMessage(std::string localizationKey) {
    IWindowsManager* windows = Main().WindowsManager();
    // A missing windows manager and a window that was not created both end as a null popUp, so one
    // check below covers the two.
    IWindow* popUp = windows ? windows->Show<PopUpWindow, std::string>(std::move(localizationKey)) : nullptr;
    if (!popUp) return Promise<>::Rejected(MissingModule<IWindowsManager>());
    return popUp->HidePromise();
}

void Klembor::ShowRateUsWindow() {
    if (!Initialized()) return;
    if (IRateUsManager* rateUs = Main().RateUs()) rateUs->TryToRateUs();
}

void Klembor::ShowFortuneWheel() {
    // Goes through App<>::Core() and not Main(), so without an application it does nothing instead
    // of throwing.
    IApp* core = App<>::Core();
    IWindowsManager* windows = core ? core->WindowsManager() : nullptr;
    if (windows) windows->Show<FortuneWheelWindow>();
}

IPromise<> Klembor::IncrementAchievement(std::string_view id, std::int32_t amount) {
    // Capturing id and amount by reference works because WithTracker runs the lambda before it
    // returns and does not store it. The three operations below rely on the same.
    return WithTracker([&](IProgressTracker& tracker) { return tracker.IncrementAchievement(id, amount); });
}

IPromise<> Klembor::IncrementQuest(std::string_view id, std::int32_t amount) {
    return WithTracker([&](IProgressTracker& tracker) { return tracker.IncrementQuest(id, amount); });
}

IPromise<> Klembor::ClaimAchievementReward(std::string_view id) {
    return WithTracker([&](IProgressTracker& tracker) { return tracker.ClaimAchievementReward(id); });
}

IPromise<> Klembor::ClaimQuestReward(std::string_view id) {
    return WithTracker([&](IProgressTracker& tracker) { return tracker.ClaimQuestReward(id); });
}

IPromise<> Klembor::CompleteOfferWallAction(std::string offerId) {
    // The same order as in WithTracker, application first and module second, written out here
    // because the module is the offer-wall receiver.
    if (!App<>::Initialized()) return Promise<>::Rejected(NotInitialized());
    IOfferWallReceiver* receiver = Main().OfferWallReceiver();
    if (!receiver) return Promise<>::Rejected(MissingModule<IOfferWallReceiver>());
    return receiver->CompleteOffer(std::move(offerId));
}

Platform::TimeSpan Klembor::GetQuestCooldown(std::string_view id) {
    IProgressTracker* tracker = Main().Progress();
    // Without a tracker the answer is a zero time span, which a caller cannot tell from a cooldown
    // that has run out.
    return tracker ? tracker->GetQuestCooldown(id) : Platform::TimeSpan();
}

AchievementProgress Klembor::GetAchievementProgress(std::string_view id) {
    IProgressTracker* tracker = Main().Progress();
    return tracker ? tracker->GetAchievementProgress(id) : AchievementProgress{};
}

ItemProgress Klembor::GetQuestProgress(std::string_view id) {
    IProgressTracker* tracker = Main().Progress();
    return tracker ? tracker->GetQuestProgress(id) : ItemProgress{};
}

void Klembor::SetLanguage(Platform::SystemLanguage language) {
    if (ILocalizationManager* local = Main().Local()) local->SetLanguage(ToLanguageId(language));
}

std::vector<LanguageId> Klembor::GetAvailableLanguages() {
    ILocalizationManager* local = Main().Local();
    return local ? local->GetAvailableLanguages() : std::vector<LanguageId>{};
}

void Klembor::ScheduleNotification(const ILink& notificationLink, std::int64_t delayInSeconds) {
    if (INotificationsManager* notifications = Main().Notifications()) {
        notifications->Schedule(notificationLink, delayInSeconds);
    }
}

void Klembor::ScheduleNotification(std::string_view titleKey, std::string_view descKey, std::int64_t delayInSeconds) {
    if (INotificationsManager* notifications = Main().Notifications()) {
        notifications->ScheduleDefault(titleKey, descKey, delayInSeconds);
    }
}

// Assigning a new State destroys the old one together with its handlers, waiting callers and
// cells. The ticket count starts again too, so a ticket kept from before could match a new caller
// and should be dropped.
void Klembor::ResetStatics() { Holder() = std::make_unique<State>(); }

}  // namespace KlemborSDK
