/*
 * Joins a Facebook profile to a cloud account by sending its access token to the backend and
 * mirroring the outcome in the cloud profile. Login and LinkAccount work in the same two stages: a
 * private step asks the Facebook client to log in when it has no profile yet, then calls itself
 * again with the profile it got and goes on to the backend. The caller's promise travels along the
 * callbacks until the last step settles it. GetInitPromise sets both module pointers, so it has to
 * run first. Callbacks hold a weak copy of alive_ and test it before they touch members.
 */
#include "cloud/PlayfabFacebookManager.h"

#include <any>
#include <exception>
#include <string>
#include <utility>

#include "cloud/PlayfabProfile.h"
#include "core/app/IApp.h"
#include "core/app/ModuleRegistry.h"
#include "core/services/ISerializator.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LogText.h"
#include "platform/base/Enum.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/engine/Application.h"

namespace OrvaneFramework {

TOWER_MODULE(PlayfabFacebookManager, IFacebookCloudAuthentication)

namespace {

namespace Backend = Platform::Backend;
using Backend::BackendError;

// What the Facebook login asks to get back about the player: the player profile and the account, nothing else.
const Backend::GetPlayerCombinedInfoRequestParams kPlayerInfo{.GetPlayerProfile = true, .GetUserAccountInfo = true};

// These texts serve both the error log line and the exception of the refused promise.
constexpr const char* kNoFacebook = "IFacebookProfile Module not found";
constexpr const char* kNoCloudLogin = "ICloudAuthentication Module not found";

Backend::IBackendClient& Client() { return Backend::Backend::Client(); }

std::exception_ptr Failure(const std::string& message) { return Platform::MakeError<Platform::Exception>(message); }

std::string MessageOf(const std::exception_ptr& error) { return Platform::Describe(error).message; }

}  // namespace

PlayfabFacebookManager::PlayfabFacebookManager(ModuleConfigLink config) : Module(std::move(config)) {}

// Either lookup may give null. Initialisation still succeeds then, and the public calls test the
// pointers themselves.
IPromise<> PlayfabFacebookManager::GetInitPromise() {
    facebook_ = app()->GetModule<IFacebookProfile>();
    auth_ = app()->GetModule<ICloudAuthentication>();
    return Promise<>::Resolved();
}

// Reads the Facebook profile attached to the cloud profile, not the one the Facebook client holds,
// so it stays null until the account is linked there. It is also null without a cloud login module
// or a cloud profile.
std::shared_ptr<FacebookProfile> PlayfabFacebookManager::Profile() {
    ICloudProfile* cloud = auth_ ? auth_->Profile() : nullptr;
    return cloud ? cloud->FacebookProfile() : nullptr;
}

// A cloud profile that says it is linked counts only while the player is logged in; a missing
// module or profile gives false.
bool PlayfabFacebookManager::IsLinked() {
    if (!auth_ || !auth_->LoggedIn()) return false;
    ICloudProfile* cloud = auth_->Profile();
    return cloud && cloud->LinkedToFacebook();
}

IPromise<CloudActionResult> PlayfabFacebookManager::Login() {
    // When both modules are missing the message names the Facebook one. The failure is a resolved
    // result, not a rejection, so callers of Login have to look at the value.
    if (!facebook_ || !auth_) {
        LogError(std::string("Cannot use Facebook. ") + (facebook_ ? kNoCloudLogin : kNoFacebook));
        return Promise<CloudActionResult>::Resolved(CloudActionResult::UnknownError);
    }
    auto promise = Promise<CloudActionResult>::Create();
    LoginWithFacebook(facebook_->Profile(), promise);
    return promise;
}

// Runs at most twice for one login: the second call comes from the Facebook login's answer and
// always has a profile, so it goes straight to the backend.
void PlayfabFacebookManager::LoginWithFacebook(const FacebookProfilePtr& profile, Promise<CloudActionResult> promise) {
    const std::weak_ptr<int> alive = alive_;
    if (!profile) {
        Log("Facebook profile not found. Logging in...");
        const IPromise<FacebookAuthResult> login = facebook_->Login();
        login.Done([this, alive, promise](const FacebookAuthResult& result) {
            if (alive.expired()) return;
            // The profile alone decides here; an answer without one counts as failed and its error
            // text is logged.
            if (result.Profile()) {
                Log("Logged in to Facebook. Proceeding...");
                LoginWithFacebook(result.Profile(), promise);
                return;
            }
            Log("Logging to Facebook failed: " + result.Error());
            promise.Resolve(CloudActionResult::UnknownError);
        });
        login.Catch([this, alive, promise](const std::exception_ptr& error) {
            if (alive.expired()) return;
            Log("Logging to Facebook failed: " + MessageOf(error));
            promise.Resolve(CloudActionResult::UnknownError);
        });
        return;
    }
    Log("Logging to Facebook using access token...");
    const auto* config = GetModuleConfig<PlayfabConfig>();
    // An empty title id is filled in with the client's.
    Backend::LoginWithFacebookRequest request{.AccessToken = profile->AccessToken(),
                                              .InfoRequestParameters = kPlayerInfo,
                                              .TitleId = config && !config->titleId.empty() ? config->TitleId() : ""};
    Client().LoginWithFacebook(
        std::move(request),
        [this, alive, promise](const Backend::LoginResult& result) {
            if (alive.expired()) return;
            Log("Logged to Facebook. Getting player info...");
            std::any payload;
            // An answer without player information passes on an empty std::any, which the receiver
            // has to expect.
            if (result.InfoResultPayload) payload = *result.InfoResultPayload;
            // The promise is handed over together with the payload and is not resolved here.
            // onLogin_ fires as soon as this call returns, without waiting for that promise.
            auth_->ProcessExternalLogin(std::move(payload), promise);
            onLogin_.Invoke();
            // A device that cannot be linked, for instance because the application runs on a
            // desktop platform, costs only a log line and leaves the login's result alone.
            LinkDevice().Catch([this, alive](const std::exception_ptr& error) {
                if (!alive.expired()) Log(MessageOf(error));
            });
        },
        [this, alive, promise](const BackendError& error) {
            if (alive.expired()) return;
            Log("Logging to Facebook using access token failed! " + error.errorMessage);
            // A backend error of whatever kind is reported as AccountNotFound, while a failed
            // login at the Facebook client gives UnknownError, so the result tells which of the
            // two stages stopped.
            promise.Resolve(CloudActionResult::AccountNotFound);
        });
}

IPromise<std::shared_ptr<FacebookProfile>> PlayfabFacebookManager::LinkAccount() {
    Log("Trying to link Facebook account...");
    // The exception type tells the causes apart: NotImplementedException for a missing Facebook
    // client, InvalidOperationException for a missing cloud login.
    if (!facebook_) {
        LogError(std::string("Cannot use Facebook. ") + kNoFacebook);
        return Promise<FacebookProfilePtr>::Rejected(
            Platform::MakeError<Platform::NotImplementedException>(kNoFacebook));
    }
    if (!auth_) {
        LogError(std::string("Cannot use Facebook. ") + kNoCloudLogin);
        return Promise<FacebookProfilePtr>::Rejected(
            Platform::MakeError<Platform::InvalidOperationException>(kNoCloudLogin));
    }
    auto promise = Promise<FacebookProfilePtr>::Create();
    Link(facebook_->Profile(), promise);
    return promise;
}

// Like LoginWithFacebook, it calls itself once more when a Facebook login has to come first. The
// profile is captured by value, so it stays alive while CheckLogin waits for the cloud login.
void PlayfabFacebookManager::Link(const FacebookProfilePtr& profile, Promise<FacebookProfilePtr> promise) {
    const std::weak_ptr<int> alive = alive_;
    if (!profile) {
        const IPromise<FacebookAuthResult> login = facebook_->Login();
        login.Done([this, alive, promise](const FacebookAuthResult& result) {
            if (alive.expired()) return;
            if (result.Success() && result.Profile()) {
                Link(result.Profile(), promise);
            } else {
                // The rejection carries an empty message, so a caller that shows error texts needs
                // one of its own for this case.
                promise.Reject(Failure({}));
            }
        });
        login.Catch([promise](const std::exception_ptr& error) { promise.Reject(error); });
        return;
    }
    auth_->CheckLogin(
        [this, alive, profile, promise] {
            if (!alive.expired()) SendLink(profile, promise);
        },
        promise);
}

void PlayfabFacebookManager::SendLink(const FacebookProfilePtr& profile, Promise<FacebookProfilePtr> promise) {
    const std::weak_ptr<int> alive = alive_;
    // The client can refuse a call by throwing at once instead of answering later; the catch turns
    // that into a rejection, so that the caller has one way to learn of failure.
    try {
        Client().LinkFacebookAccount(
            {.AccessToken = profile->AccessToken()},
            [this, alive, profile, promise](const Backend::LinkFacebookAccountResult& result) {
                if (alive.expired()) return;
                Log("Facebook account linked: " + Backend::LogText(result));
                // The cloud profile is fetched anew, since it may have changed while the request
                // was under way. It is linked before it is stored, or the saved record would miss
                // the link, and the promise resolves last, so its handlers find IsLinked up to
                // date.
                if (ICloudProfile* cloud = auth_->Profile()) cloud->LinkFacebookProfile(profile);
                StoreCloudProfileWhenNamed(profile);
                promise.Resolve(profile);
            },
            [this, alive, promise](const BackendError& error) {
                if (!alive.expired()) Log("Facebook account linking failed: " + error.errorMessage);
                // Only the log line needs the module, so the promise is rejected even when the
                // module is already gone.
                promise.Reject(Failure(error.errorMessage));
            });
    } catch (...) {
        promise.Reject(std::current_exception());
    }
}

IPromise<> PlayfabFacebookManager::UnlinkAccount() {
    if (!facebook_ || !auth_) {
        LogError(std::string("Cannot use Facebook. ") + (facebook_ ? kNoCloudLogin : kNoFacebook));
        return Promise<>::Rejected(facebook_ ? Platform::MakeError<Platform::InvalidOperationException>(kNoCloudLogin)
                                             : Platform::MakeError<Platform::NotImplementedException>(kNoFacebook));
    }
    // The connection is tested before the link, so an offline player gets the "Not connected!"
    // message whether or not the account is linked.
    if (!auth_->Connected().Value())
        return Promise<>::Rejected(Failure("Cannot unlink facebook account! Not connected!"));
    if (!IsLinked()) return Promise<>::Rejected(Failure("Facebook account not linked!"));
    Log("Trying to unlink Facebook account...");
    auto promise = Promise<>::Create();
    const std::weak_ptr<int> alive = alive_;
    try {
        Client().UnlinkFacebookAccount(
            {},
            [this, alive, promise](const Backend::UnlinkFacebookAccountResult&) {
                if (alive.expired()) return;
                // The profile has to be unlinked before it is stored, otherwise the next start
                // would read back a linked account. The Facebook logout waits for the backend's
                // consent, so a failed unlink leaves the player logged in to Facebook.
                if (ICloudProfile* cloud = auth_->Profile()) cloud->UnlinkFacebookProfile();
                StoreCloudProfile();
                facebook_->Logout();
                promise.Resolve();
                Log("Facebook account unlinked!");
            },
            [this, alive, promise](const BackendError& error) {
                promise.Reject(Failure(error.errorMessage));
                if (!alive.expired()) Log("Error trying to unlink Facebook account! " + error.errorMessage);
            });
    } catch (...) {
        promise.Reject(std::current_exception());
    }
    return promise;
}

// The platform is tested before a request is made, so desktop and editor runs get their rejection
// without a backend call.
IPromise<> PlayfabFacebookManager::LinkDevice() {
    const Platform::RuntimePlatform platform = Platform::Application::platform();
    const bool android = platform == Platform::RuntimePlatform::Android;
    if (!android && platform != Platform::RuntimePlatform::IPhonePlayer) {
        return Promise<>::Rejected(Platform::MakeError<Platform::NotSupportedException>(Platform::Format(
            "PLAYFAB: {0} platform not supported for linking device id.", Platform::EnumName(platform))));
    }
    auto promise = Promise<>::Create();
    const std::weak_ptr<int> alive = alive_;
    const std::string device = android ? "Android" : "IOS";
    // Both handlers are built once and moved into whichever of the two platform calls runs; the
    // device word only tells their log lines apart.
    auto linked = [this, alive, promise, device](const Backend::EmptyResult& result) {
        if (!alive.expired()) Log(device + " device linked: " + Backend::LogText(result));
        promise.Resolve();
    };
    auto failed = [this, alive, promise, device](const BackendError& error) {
        if (!alive.expired()) Log(Platform::Format("{0} device linking failed: {1}", device, error.error));
        promise.Reject(Failure(error.error));
    };
    try {
        if (android) {
            Client().LinkAndroidDeviceID(
                {.AndroidDevice = Platform::SystemInfo::deviceModel(), .OS = Platform::SystemInfo::operatingSystem()},
                std::move(linked), std::move(failed));
        } else {
            Client().LinkIOSDeviceID(
                {.DeviceModel = Platform::SystemInfo::deviceModel(), .OS = Platform::SystemInfo::operatingSystem()},
                std::move(linked), std::move(failed));
        }
    } catch (...) {
        promise.Reject(std::current_exception());
    }
    return promise;
}

// Does nothing when there is no login module, no profile, or a profile of another type than
// PlayfabProfile, because the cast then gives null.
void PlayfabFacebookManager::StoreCloudProfile() {
    // The login module's own record, which its start reads back.
    if (const auto* profile = dynamic_cast<const PlayfabProfile*>(auth_ ? auth_->Profile() : nullptr)) {
        app()->Serializator()->Serialize(*profile, true);
    }
}

// The first store happens at once and may lack the name. A second follows only for a name still
// pending; one that has already settled will bring no further change, and one that fails leaves
// the first record in place.
void PlayfabFacebookManager::StoreCloudProfileWhenNamed(const FacebookProfilePtr& profile) {
    StoreCloudProfile();
    // The profile copies the name in when it comes; this handler comes after that one.
    if (!profile->Name() || profile->Name().CurrentState() != PromiseState::Pending) return;
    profile->Name().Done([this, alive = std::weak_ptr<int>(alive_)](const std::string&) {
        if (!alive.expired()) StoreCloudProfile();
    });
}

}  // namespace OrvaneFramework
