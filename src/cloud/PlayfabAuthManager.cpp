/*
 * Logs the player in to the backend and keeps the resulting profile. GetInitPromise restores the
 * stored profile, sets the title id, waits for the privacy consent and starts a device login.
 * LoginWithDeviceId picks an id through LoginId and sends it with LoginWithCustomId;
 * ProcessPlayerInfo then stores the profile, sets connected_ and settles the promise. Callers
 * share one running device login and stop waiting after kLoginTimeout, while a late answer is
 * still processed. Backend callbacks that touch the manager check a weak alive_ token first, since
 * it may be gone when they run.
 */
#include "cloud/PlayfabAuthManager.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "core/app/App.h"
#include "core/modules/IInstallReferrerProvider.h"
#include "core/services/ISerializator.h"
#include "core/services/ITimer.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LogText.h"
#include "platform/base/Enum.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"

namespace OrvaneFramework {

TOWER_MODULE(PlayfabAuthManager, ICloudAuthentication)

namespace {

namespace Backend = Platform::Backend;
using Backend::BackendError;

// The player information every login asks for: the player profile and the account, nothing else.
const Backend::GetPlayerCombinedInfoRequestParams kPlayerInfo{.GetPlayerProfile = true, .GetUserAccountInfo = true};

Backend::IBackendClient& Client() { return Backend::Backend::Client(); }

// The custom id as a log line may show it: its first 4 characters and "…".
std::string Masked(std::string_view id) {
    // Counts characters, not bytes, so the cut cannot fall inside a multi-byte one. "device-12345"
    // becomes "devi…"; four two-byte characters move `end` to 8. An id shorter than four
    // characters is shown whole.
    std::size_t end = 0;
    for (int characters = 0; characters < 4 && end < id.size(); ++characters) Platform::DecodeUtf8(id, end);
    return std::string(id.substr(0, end)) + "\u2026";
}

// A device whose user turned ad tracking off answers an identifier of zeros, the same on every such device.
bool IsUsableAdvertisingId(std::string_view id) { return id.find_first_not_of("0-") != std::string_view::npos; }

}  // namespace

PlayfabAuthManager::PlayfabAuthManager(ModuleConfigLink config) : Module(std::move(config)) {}

// Throws when there is no configuration, so callers can use the reference without a check.
const PlayfabConfig& PlayfabAuthManager::Config() const {
    const auto* config = GetModuleConfig<PlayfabConfig>();
    if (!config) throw Platform::InvalidOperationException("PlayfabAuthManager has no PlayfabConfig");
    return *config;
}

std::string PlayfabAuthManager::TitleId() const { return Config().TitleId(); }

void PlayfabAuthManager::Info(const std::string& line) const { Log("PLAYFAB: " + line); }

// Resolves once the first login attempt is over, whatever its result, and rejects only when the
// title id is missing. If the player refuses consent it stays pending.
IPromise<> PlayfabAuthManager::GetInitPromise() {
    auto init = Promise<>::Create();
    ISerializator* store = app()->Serializator();
    // Restored before any login, so that a start without the backend still knows the player. It
    // does not set connected_, and Login() therefore still goes to the backend.
    if (store->Exists<PlayfabProfile>()) {
        if (auto stored = store->Deserialize<PlayfabProfile>()) profile_ = std::make_shared<PlayfabProfile>(*stored);
    }
    const PlayfabConfig& config = Config();
    host_ = config.host;
    titleId_ = config.TitleId();
    // Nothing further is set up without a title id: no request, no consent question, no wait for
    // the modules.
    if (titleId_.empty()) {
        LogError("You need to specify Playfab Title Id in the PlayfabConfig");
        init.Reject(Platform::MakeError<Platform::InvalidOperationException>("PlayfabAuthManager is not configured"));
        return init;
    }
    // Must come before the login below, the first request of this start.
    Client().SetTitleId(titleId_);

    IPromise<bool> consent;
    if (auto* privacy = app()->GetModule<IPrivacyPolicyProvider>()) {
        consent = privacy->Comply();
    } else {
        // Without a privacy module there is nobody to ask, and consent counts as given.
        consent = Promise<bool>::Resolved(true);
        if (config.useAdvertisementdIdForAuth) {
            Platform::Debug::LogError("Using advertisement id without IPrivacyPolicyProvider. Consider adding it!");
        }
    }
    const std::weak_ptr<int> alive = alive_;
    // Registered independently of consent and login, so the advert subscriptions do not depend on
    // how either ends.
    App<>::WaitForState(AppState::ModulesInitialized, [this, alive] {
        if (!alive.expired()) OnModulesInitialized();
    });
    consent.Done([this, alive, init](bool accepted) {
        if (alive.expired()) return;
        // The start then never ends: the application is on its way out.
        if (!accepted) {
            Platform::Application::Quit();
            return;
        }
        // A failed or timed-out login resolves too: the game starts without the backend and can
        // log in later.
        LoginWithDeviceId().Always([init](CloudActionResult) { init.Resolve(); });
    });
    return init;
}

IPromise<CloudActionResult> PlayfabAuthManager::Login() {
    // All three are needed. The profile may come from the local store, connected_ turns false
    // after a failed login, and the client may have lost its credentials.
    if (profile_ && connected_.Value() && Client().IsClientLoggedIn()) {
        return Promise<CloudActionResult>::Resolved(CloudActionResult::Success);
    }
    return LoginWithDeviceId();
}

// Runs one device login at a time. `answer` is the backend's reply, however late; `outcome` is
// what the callers get, which may be Timeout before that. If the time-out passes with no reply,
// deviceLogin_ stays, and the next call races the same answer again without sending a second
// request.
IPromise<CloudActionResult> PlayfabAuthManager::LoginWithDeviceId() {
    if (deviceLogin_) {
        // Once the callers so far have had Timeout, a later one waits for the same answer with a time-out of its own.
        if (deviceLogin_->outcome.CurrentState() == PromiseState::Pending) return deviceLogin_->outcome;
        return RaceTimeout(deviceLogin_->answer);
    }
    auto answer = Promise<CloudActionResult>::Create();
    auto outcome = Promise<CloudActionResult>::Create();
    // Set before the id is asked for, because LoginId may resolve at once and a caller arriving
    // meanwhile must find this login.
    deviceLogin_ = DeviceLogin{answer, outcome};
    const std::weak_ptr<int> alive = alive_;
    // First on the answer, so that whoever hears of it can start a new login.
    answer.Always([this, alive, id = answer.Id()](CloudActionResult) {
        if (!alive.expired() && deviceLogin_ && deviceLogin_->answer.Id() == id) deviceLogin_.reset();
    });
    LoginId().Done([this, alive, answer, outcome](const std::string& id) {
        if (alive.expired()) return;
        // The time-out starts here, after the id is known. Waiting for an advertising id has its
        // own, so callers may wait up to twice kLoginTimeout.
        const IPromise<CloudActionResult> raced = LoginWithCustomId(id, true, answer);
        raced.Done([outcome](CloudActionResult result) { outcome.Resolve(result); });
        raced.Catch([outcome](const std::exception_ptr& error) { outcome.Reject(error); });
    });
    return outcome;
}

// Has no path that rejects: when the advertising id is not wanted, unusable or too slow, the
// device id takes its place.
IPromise<std::string> PlayfabAuthManager::LoginId() {
    const PlayfabConfig& config = Config();
    const std::string deviceId = Platform::SystemInfo::deviceUniqueIdentifier();
    if (!config.useAdvertisementdIdForAuth || Platform::Application::isEditor()) {
        // The debug id counts only in the editor, so one left in the configuration has no effect
        // on a device.
        const bool debugId = Platform::Application::isEditor() && !config.debugEditorDeviceId.empty();
        return Promise<std::string>::Resolved(debugId ? config.debugEditorDeviceId : deviceId);
    }
    auto advertised = Promise<std::string>::Create();
    const std::weak_ptr<int> alive = alive_;
    const bool asked = Platform::Application::RequestAdvertisingIdentifierAsync(
        [this, alive, advertised, deviceId](const std::string& id, bool, const std::string& error) {
            // "00000000-0000" has nothing besides zeros and dashes and is refused, as is an empty
            // id. Used for login, an all-zero id would put every such device into the same
            // account.
            if (IsUsableAdvertisingId(id)) {
                advertised.Resolve(id);
                return;
            }
            const std::string reason = !error.empty() ? error : id.empty() ? "none given" : "it is all zeros";
            if (!alive.expired()) Info("Cannot get Advertising Identifier: " + reason);
            advertised.Resolve(deviceId);
        });
    // The request was not accepted, so the device id is used at once and not after the time-out.
    if (!asked) advertised.Resolve(deviceId);
    auto timeout = Promise<std::string>::Create();
    // The time-out resolves with the device id and does not reject. An advertising id that arrives
    // later loses the race and is ignored.
    app()->Timer()->WaitForUnscaled(kLoginTimeout).Done([timeout, deviceId] { timeout.Resolve(deviceId); });
    return Promise<std::string>::Race(std::array<IPromise<std::string>, 2>{advertised, timeout});
}

// The caller supplies `answer`, which settles with the backend's reply; the returned promise is
// that answer raced against the time-out.
IPromise<CloudActionResult> PlayfabAuthManager::LoginWithCustomId(const std::string& id, bool createAccount,
                                                                  Promise<CloudActionResult> answer) {
    onLoginAttempt_.Invoke();
    Info(Platform::Format("Trying to log into playfab with id '{0}'...Create account: {1}", Masked(id), createAccount));
    Backend::LoginWithCustomIDRequest request{
        .CustomId = id, .CreateAccount = createAccount, .InfoRequestParameters = kPlayerInfo, .TitleId = titleId_};
    const std::weak_ptr<int> alive = alive_;
    try {
        Client().LoginWithCustomID(
            std::move(request),
            [this, alive, id, answer](const Backend::LoginResult& result) {
                if (alive.expired()) return;
                // Set before ProcessPlayerInfo, whose events may lead listeners to code that needs
                // the id, such as AccountPageAddress. This also runs for a reply after the
                // time-out, so the player can become connected after callers were told Timeout.
                loggedInCustomId_ = id;
                ProcessPlayerInfo(result.InfoResultPayload, answer);
                Info(Platform::Format("Logged in using custom device id: new account: {0}, '{1}'. json: {2}",
                                      result.NewlyCreated, Masked(id), Backend::LogText(result)));
            },
            [this, alive, answer](const BackendError& error) {
                if (alive.expired()) return;
                Info(Platform::Format("Login using custom device id failed: {0}", error.error));
                connected_.SetValue(false);
                // A missing and a deleted account give the same result, so a caller that passed
                // createAccount as false can tell them from other failures.
                const bool noAccount = error.errorCode == Backend::ErrorCodes::AccountNotFound ||
                                       error.errorCode == Backend::ErrorCodes::AccountDeleted;
                answer.Resolve(noAccount ? CloudActionResult::AccountNotFound : CloudActionResult::UnknownError, true);
            });
    } catch (...) {
        answer.Reject(std::current_exception());
    }
    return RaceTimeout(answer);
}

// The time-out settles just the returned promise. The answer stays pending, so a late reply still
// reaches its handlers.
IPromise<CloudActionResult> PlayfabAuthManager::RaceTimeout(const IPromise<CloudActionResult>& answer) {
    auto timeout = Promise<CloudActionResult>::Create();
    app()->Timer()->WaitForUnscaled(kLoginTimeout).Done([timeout, answer] {
        // If the answer has settled, the race is already decided and this promise is left
        // unresolved.
        if (answer.CurrentState() == PromiseState::Pending) timeout.Resolve(CloudActionResult::Timeout);
    });
    return Promise<CloudActionResult>::Race(std::array<IPromise<CloudActionResult>, 2>{timeout, answer});
}

// The common end of device and external logins. The order matters: listeners of onLogin_ find the
// new profile but connected_ not yet updated, while whoever waits on the promise finds the profile
// stored and connected_ true.
void PlayfabAuthManager::ProcessPlayerInfo(const std::optional<PlayfabProfile::Payload>& payload,
                                           Promise<CloudActionResult> promise) {
    if (!payload) {
        Info("ProcessPlayerInfo failed! Empty payload");
        promise.Reject(Platform::MakeError<Platform::InvalidOperationException>("PLAYFAB: Empty payload!"));
        return;
    }
    // A new object, not a change to the old one: holders of the former pointer keep the former
    // player's data.
    profile_ = std::make_shared<PlayfabProfile>(*payload, app()->Net());
    onLogin_.Invoke();
    StoreProfile();
    if (Config().validateProductionBundleId) StartBuildGate();
    connected_.SetValue(true);
    promise.Resolve(CloudActionResult::Success, true);
    if (app()->GetModule<IInstallReferrerProvider>()) ReportInstallReferrer();
}

void PlayfabAuthManager::StoreProfile() {
    if (profile_) app()->Serializator()->Serialize(*profile_, true);
}

void PlayfabAuthManager::ProcessExternalLogin(std::any payload, Promise<CloudActionResult> promise) {
    // The pointer form of any_cast gives null for a payload of another type and does not throw.
    // ProcessPlayerInfo then rejects it as empty.
    const auto* info = std::any_cast<PlayfabProfile::Payload>(&payload);
    ProcessPlayerInfo(info ? std::optional<PlayfabProfile::Payload>(*info) : std::nullopt, std::move(promise));
}

// Calls exactly one of the two functions once the login settles. When already connected, the
// callback runs before this returns. A login that ends without Success goes to `reject` with the
// result's name as its message, for example "Timeout".
void PlayfabAuthManager::CheckLogin(std::function<void()> callback,
                                    std::function<void(const std::exception_ptr&)> reject) {
    if (LoggedIn() && connected_.Value()) {
        callback();
        return;
    }
    const IPromise<CloudActionResult> login = Login();
    login.Done([callback, reject](CloudActionResult result) {
        if (result == CloudActionResult::Success) {
            callback();
        } else {
            reject(Platform::MakeError<Platform::Exception>(std::string(Platform::EnumName(result))));
        }
    });
    login.Catch(reject);
}

void PlayfabAuthManager::Logout() {
    Client().ForgetAllCredentials();
    // With no profile, Login() cannot take its shortcut and starts a new login.
    profile_.reset();
    app()->Serializator()->Delete<PlayfabProfile>();
    // At once: a crash must not bring the profile back at the next start.
    Platform::PlayerPrefs::Save();
    onLogout_.Invoke();
}

// Rejects when not connected or when the client throws. An error answered by the backend resolves
// as UnknownError instead, so callers must look at the value as well.
IPromise<SetDisplayNameResult> PlayfabAuthManager::SetDisplayName(std::string name) {
    if (!connected_.Value()) {
        return Promise<SetDisplayNameResult>::Rejected(
            Platform::MakeError<Platform::InvalidOperationException>("Not connected"));
    }
    auto result = Promise<SetDisplayNameResult>::Create();
    const std::weak_ptr<int> alive = alive_;
    try {
        Client().UpdateUserTitleDisplayName(
            {std::move(name)},
            [this, alive, result](const Backend::UpdateUserTitleDisplayNameResult& renamed) {
                if (!alive.expired()) {
                    Info("DisplayName changed: " + Backend::LogText(renamed));
                    // This copy keeps the profile alive through the event, even if a listener logs
                    // the player out and resets profile_.
                    if (const std::shared_ptr<PlayfabProfile> profile = profile_) {
                        // Takes the name from the backend's answer, not the one that was asked
                        // for.
                        profile->SetName(renamed.DisplayName);
                        // Kept, so that a start without the backend shows the new name.
                        StoreProfile();
                        onProfileChanged_.Invoke(*profile);
                    }
                }
                result.Resolve(SetDisplayNameResult::Success);
            },
            [this, alive, result](const BackendError& error) {
                if (!alive.expired()) Info(Platform::Format("Error trying to set DisplayName: {0}", error.error));
                result.Resolve(SetDisplayNameResult::UnknownError);
            });
    } catch (...) {
        result.Reject(std::current_exception());
    }
    return result;
}

IPromise<> PlayfabAuthManager::LinkCustomId(std::string customId) {
    auto result = Promise<>::Create();
    const std::weak_ptr<int> alive = alive_;
    try {
        Client().LinkCustomID(
            {.CustomId = customId},
            [this, alive, result, customId](const Backend::LinkCustomIDResult&) {
                // From now on the advert reports and the account page address use the linked id.
                if (!alive.expired()) loggedInCustomId_ = customId;
                result.Resolve();
            },
            [result](const BackendError& error) {
                result.Reject(Platform::MakeError<Platform::Exception>(error.errorMessage));
            });
    } catch (...) {
        result.Reject(std::current_exception());
    }
    return result;
}

IPromise<std::optional<Platform::Backend::PlayerProfileModel>> PlayfabAuthManager::GetPlayerProfile(
    std::string playerId) {
    auto result = Promise<std::optional<Backend::PlayerProfileModel>>::Create();
    Backend::GetPlayerProfileRequest request;
    // An empty id is left unset and not sent as an empty string.
    if (!playerId.empty()) request.PlayFabId = std::move(playerId);
    try {
        // The callbacks use the promise and not the manager, so no alive token is needed.
        Client().GetPlayerProfile(
            request, [result](const Backend::GetPlayerProfileResult& answer) { result.Resolve(answer.PlayerProfile); },
            [result](const BackendError& error) {
                result.Reject(Platform::MakeError<Platform::Exception>(error.errorMessage));
            });
    } catch (...) {
        result.Reject(std::current_exception());
    }
    return result;
}

}  // namespace OrvaneFramework
