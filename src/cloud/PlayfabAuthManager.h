#pragma once

// The backend login and the player's profile. The module's start asks for consent (IPrivacyPolicyProvider; a
// refusal quits the application and the start never ends), then logs in once with a custom id from the device and
// resolves whatever the login's outcome, so an offline device still starts the application:
//
//     login id    the advertising identifier when a usable one arrives within 5 s, else the device identifier
//     login       LoginWithCustomID (creating the account), raced against 5 s: Success, Timeout, AccountNotFound
//                 (AccountNotFound, AccountDeleted), UnknownError (any other error); a rejection when the answer
//                 carries no player information
//
// An answer that arrives after the 5 s still counts in full (profile, OnLogin, Connected). A login asked for while
// a device login is unanswered shares it instead of sending another. The profile of the last successful login is
// kept in the local store, so LoggedIn and Profile answer before any call; Logout removes it.
//
// Once the player is known to the backend (PlayfabAccountServices.cpp):
//
//     reports     every rewarded advert watched to its reward ("ReportRewardedAd") and every watched interstitial
//                 ("ReportInterstitialAd"), while a profile and a cloud-function module are held; the install
//                 referrer after every processed login ("ReportInstallReferrer"); their answers are not read
//     build gate  after every processed login while validateProductionBundleId is set: the title data "game_meta"
//                 may replace Host and, for another production bundle id or a build below minVersion, raises
//                 OnAppRedirectionReceived with the id to install (this app's own when the document names none)
//     player data private entries of the backend's user data, and the save slot "save_data" on top of them
//     web page    the account page, after a confirmation pop-up
//
// The save slot never puts a default over a save in the cloud: GetSaveData keeps a default it had to make marked
// in the local store until the slot has been read (a save there replaces it, locally too) or found absent or
// empty (the default is uploaded), and UploadSaveData of a marked save writes only over an absent or empty slot.
//
// Log lines ("PLAYFAB: ...") print with the configuration's enableDebugLog; the custom id, which is the account's
// credential, shows only as its first 4 characters and "…", and the session ticket, the entity token and the account
// page's address never show. The backend client answers on the main thread (platform/backend), and so does
// everything here; advert events from another thread are taken to the main thread first.

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/PlayfabConfig.h"
#include "cloud/PlayfabProfile.h"
#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/modules/IPrivacyPolicyProvider.h"
#include "core/services/INetworkManager.h"
#include "platform/backend/Records.h"
#include "platform/base/Event.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

class IAdsManager;
class ICloudScriptManager;

class PlayfabAuthManager : public Module, public virtual ICloudAuthentication {
public:
    using DependsOnModules = ModuleList<INetworkManager, IPrivacyPolicyProvider>;
    using Configurable = PlayfabConfig;

    // How long the advertising identifier and the login's answer are waited for, each, in seconds of real time.
    static constexpr float kLoginTimeout = 5;
    // The partner game platform's app, whose presence the install-referrer report tells.
    static constexpr std::string_view PartnerAppBundleId = "com.example.pemble";
    // The title data of the build gate.
    static constexpr std::string_view GameMetaKey = "game_meta";

    explicit PlayfabAuthManager(ModuleConfigLink config = {});

    std::string Host() const override { return host_; }
    Platform::Event<void(const std::string&)>& OnAppRedirectionReceived() override { return onAppRedirection_; }
    Platform::Event<void()>& OnLogin() override { return onLogin_; }
    Platform::Event<void()>& OnLoginAttempt() override { return onLoginAttempt_; }
    Platform::Event<void()>& OnLogout() override { return onLogout_; }
    Platform::Event<void()>& OnUserOpenedWebInterface() override { return onUserOpenedWebInterface_; }
    Platform::Event<void(ICloudProfile&)>& OnProfileChanged() override { return onProfileChanged_; }

    bool LoggedIn() const override { return profile_ != nullptr; }
    IStatefulEvent<bool>& Connected() override { return connected_; }
    IPromise<SetDisplayNameResult> SetDisplayName(std::string name) override;
    ICloudProfile* Profile() override { return profile_.get(); }

    IPromise<CloudActionResult> Login() override;
    IPromise<CloudActionResult> LoginWithDeviceId() override;

    IPromise<> UploadData(std::string key, std::string data) override;
    IPromise<std::string> GetData(std::string key) override;
    using ICloudAuthentication::DownloadSaveData;
    IPromise<std::shared_ptr<ICloudSave>> DownloadSaveData(const CloudSaveType& type) override;
    using ICloudAuthentication::UploadSaveData;
    IPromise<> UploadSaveData(const ICloudSave& data, const CloudSaveType& type) override;
    using ICloudAuthentication::GetSaveData;
    IPromise<std::shared_ptr<ICloudSave>> GetSaveData(
        const CloudSaveType& type, std::function<std::shared_ptr<ICloudSave>()> defaultSaveData) override;

    using ICloudAuthentication::CheckLogin;
    void CheckLogin(std::function<void()> callback, std::function<void(const std::exception_ptr&)> reject) override;
    void Logout() override;
    // `payload` holds a GetPlayerCombinedInfoResultPayload.
    void ProcessExternalLogin(std::any payload, Promise<CloudActionResult> promise) override;
    void NotifyAboutDisconnect() override { connected_.SetValue(false); }
    void OpenWebInterface() override;
    std::optional<std::string> LoggedInCustomId() const override { return loggedInCustomId_; }
    std::string TitleId() const override;

    // Links another custom id to the player's account; once linked it is LoggedInCustomId. Rejects with the
    // backend's message, or with the client's refusal while nobody is logged in.
    IPromise<> LinkCustomId(std::string customId);
    // The player profile of another player (or of the logged-in one for an empty id); errors as LinkCustomId.
    IPromise<std::optional<Platform::Backend::PlayerProfileModel>> GetPlayerProfile(std::string playerId);

protected:
    IPromise<> GetInitPromise() override;

private:
    // One device login: the answer of its custom-id login, and what its first caller was given (the answer raced
    // against the time-out). Unanswered until `answer` settles.
    struct DeviceLogin {
        Promise<CloudActionResult> answer;
        IPromise<CloudActionResult> outcome;
    };

    const PlayfabConfig& Config() const;
    IPromise<std::string> LoginId();
    // Sends the custom-id login, whose answer settles `answer`; answers `answer` raced against the time-out.
    IPromise<CloudActionResult> LoginWithCustomId(const std::string& id, bool createAccount,
                                                  Promise<CloudActionResult> answer);
    // `answer`, or Timeout when it has not settled after kLoginTimeout.
    IPromise<CloudActionResult> RaceTimeout(const IPromise<CloudActionResult>& answer);
    void ProcessPlayerInfo(const std::optional<PlayfabProfile::Payload>& payload, Promise<CloudActionResult> promise);
    void StoreProfile();
    // "PLAYFAB: " and the line, through Log.
    void Info(const std::string& line) const;

    // What the backend reports, the build gate, the player data and the account page add once the player is known
    // (PlayfabAccountServices.cpp).

    // How a read of the save slot went, for the save operations to tell a slot that holds nothing from one that
    // could not be read.
    struct SlotRead {
        enum class Outcome { Read, Absent, Empty, Failed };
        Outcome outcome = Outcome::Failed;
        // Read: the save.
        std::shared_ptr<ICloudSave> save;
        // Every other outcome: what DownloadSaveData rejects with.
        std::exception_ptr error;
    };

    void OnModulesInitialized();
    // Sends the report `function` of a watched advert; a rewarded one has its placement.
    void ReportAdvert(std::string_view function, const std::optional<std::string>& placement);
    void StartBuildGate();
    void ReportInstallReferrer();
    // The entry of the player's data; nothing when the backend has none.
    IPromise<std::optional<std::string>> GetDataEntry(const std::string& key);
    // The title data entry; rejects with "Empty response" when there is none, with the error's name on an error.
    IPromise<std::string> GetTitleData(const std::string& key);
    IPromise<SlotRead> ReadSaveSlot(const CloudSaveType& type);
    // Whether the local record of the save class is a default that the cloud slot has not settled yet.
    bool IsUnsettled(const CloudSaveType& type);
    void MarkUnsettled(const CloudSaveType& type, bool unsettled);
    // The account page of the last device login; nothing, with a line saying why, when none can be made.
    std::optional<std::string> AccountPageAddress() const;

    std::string host_;
    // The trimmed title id, set by the start.
    std::string titleId_;
    StatefulEvent<bool> connected_{false};
    std::shared_ptr<PlayfabProfile> profile_;
    std::optional<std::string> loggedInCustomId_;
    std::optional<DeviceLogin> deviceLogin_;
    // Looked up once every module has started.
    IAdsManager* ads_ = nullptr;
    ICloudScriptManager* cloudScript_ = nullptr;

    Platform::Event<void(const std::string&)> onAppRedirection_;
    Platform::Event<void()> onLogin_;
    Platform::Event<void()> onLoginAttempt_;
    Platform::Event<void()> onLogout_;
    Platform::Event<void()> onUserOpenedWebInterface_;
    Platform::Event<void(ICloudProfile&)> onProfileChanged_;

    // Expires with the module, so that late answers, timers and the consent do not reach it.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
