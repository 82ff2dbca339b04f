// What the login module offers once the player is known to the backend: the player's data there (a key-value store
// and the save slot on top of it), the reports of adverts and of the install referrer, the minimum-build gate and
// the account web page.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "cloud/PlayfabAuthManager.h"
#include "cloud/PlayfabRecords.h"
#include "core/app/App.h"
#include "core/app/AppBoot.h"
#include "core/app/Dispatcher.h"
#include "core/app/SecurityUtil.h"
#include "core/modules/IAdsManager.h"
#include "core/modules/ICloudScriptManager.h"
#include "core/modules/IInstallReferrerProvider.h"
#include "core/services/ISerializator.h"
#include "core/services/IWindowsManager.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LogText.h"
#include "platform/base/Exception.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/widgets/AndroidUtils.h"

namespace OrvaneFramework {

namespace {

namespace Backend = Platform::Backend;

// The save classes whose local record is a default that the cloud slot has not settled yet, by short name.
struct UnsettledCloudSaves {
    // Holds what CloudSaveType::Name() gives, each name at most once, since MarkUnsettled adds a
    // name just when it is missing. A class not listed counts as settled.
    std::vector<std::string> types;
};
// The local store reads and writes the marks as a record through this description, so a field left
// out of it would not be kept.
BOOST_DESCRIBE_STRUCT(UnsettledCloudSaves, (), (types))

// The confirmation before the player leaves for the account page; it is also its localization key.
constexpr const char* kLeaveGameMessage =
    "You are about to leave the game to <b>tower.example.com</b>. If you agree, press 'Okay' to proceed.";

// Entries of the player's data are the player's own: the cloud functions read them, other players do not.
constexpr const char* kUserDataPermission = "Private";

Backend::IBackendClient& Client() { return Backend::Backend::Client(); }

// Gives a failure as a value, so that a callback can reject a promise with it without throwing
// through the backend client.
std::exception_ptr Error(const std::string& message) { return Platform::MakeError<Platform::Exception>(message); }

std::int32_t BuildNumber() { return BootConfig::Main().buildNumber; }

// Now on the main thread, else at the dispatcher's next update.
void OnMainThread(std::function<void()> action) {
    // On the main thread the action has finished when this returns; otherwise it runs after the
    // caller has gone on. Callers must therefore capture by value and test their alive token
    // inside the action, not before it.
    if (Dispatcher::IsOnMainThread()) {
        action();
    } else {
        Dispatcher::RunOnMainThread(std::move(action));
    }
}

}  // namespace

// Reports.

void PlayfabAuthManager::OnModulesInitialized() {
    // Runs at the ModulesInitialized state, as GetInitPromise arranges. Either module may be
    // missing: without adverts nothing is subscribed, and without cloud scripts ReportAdvert drops
    // the report.
    ads_ = app()->GetModule<IAdsManager>();
    cloudScript_ = app()->GetModule<ICloudScriptManager>();
    if (!ads_) return;
    // The handlers hold a plain `this`, which does not keep the manager alive. They also hold this
    // weak token and touch the manager only while it has not expired.
    const std::weak_ptr<int> alive = alive_;
    // The ads module may raise them on the ad network's thread.
    ads_->OnInterstitialWatched().Add([this, alive] {
        OnMainThread([this, alive] {
            // Tested when the action runs, because the manager may be gone by the time the
            // dispatcher gets to a queued action.
            if (!alive.expired()) ReportAdvert("ReportInterstitialAd", std::nullopt);
        });
    });
    ads_->OnRewardedSuccessfully().Add([this, alive](const std::string& placement) {
        // The placement is copied into the action: the event's reference need not last until a
        // queued action runs.
        OnMainThread([this, alive, placement] {
            if (!alive.expired()) ReportAdvert("ReportRewardedAd", placement);
        });
    });
}

// Sends one report and does not wait for its answer. An advert watched before there is a profile
// is dropped, not queued. The presence of a placement picks the record: rewarded reports carry it,
// interstitial ones have no such field. The custom id may still be unset here, because a profile
// restored from the local store comes without one.
void PlayfabAuthManager::ReportAdvert(std::string_view function, const std::optional<std::string>& placement) {
    if (!cloudScript_ || !profile_) return;
    if (placement) {
        const RewardedAdReport report{profile_->Id(), *placement, loggedInCustomId_, BuildNumber()};
        cloudScript_->ExecuteCloudScript<AdReportResponse>(function, report, true, false);
    } else {
        const InterstitialAdReport report{profile_->Id(), loggedInCustomId_, BuildNumber()};
        cloudScript_->ExecuteCloudScript<AdReportResponse>(function, report, true, false);
    }
}

// ProcessPlayerInfo calls this after each successful login when a referrer provider exists. The
// report waits for the provider's promise, then moves to the main thread, where the modules and
// the installed-app query are used.
void PlayfabAuthManager::ReportInstallReferrer() {
    auto* provider = app()->GetModule<IInstallReferrerProvider>();
    if (!provider) return;
    const std::weak_ptr<int> alive = alive_;
    provider->GetReferrer().Done([this, alive](const InstallReferrer& referrer) {
        OnMainThread([this, alive, text = referrer.referrer] {
            if (alive.expired()) return;
            // Looked up here and not taken from cloudScript_, which stays unset until
            // OnModulesInitialized; the login that leads here does not wait for that state.
            auto* script = app()->GetModule<ICloudScriptManager>();
            if (!script) return;
            const InstallReferrerReport report{text, BuildNumber(), AndroidUtils::IsAppInstalled(PartnerAppBundleId)};
            script->ExecuteCloudScript<ReportReferrerResponse>("ReportInstallReferrer", report, true, false);
        });
    });
}

// The minimum-build gate.

void PlayfabAuthManager::StartBuildGate() {
    // Waits for the modules, fetches the game_meta document and decides whether this build must
    // send the player elsewhere. When the fetch is rejected, for example because the title has no
    // such key, the Done handler does not run and the player stays.
    const std::weak_ptr<int> alive = alive_;
    App<>::WaitForState(AppState::ModulesInitialized, [this, alive] {
        if (alive.expired()) return;
        GetTitleData(std::string(GameMetaKey)).Done([this, alive](const std::string& text) {
            if (alive.expired()) return;
            GameMeta meta;
            bool current = false;
            // An unreadable document is no verdict.
            try {
                meta = Platform::Json::FromJson<GameMeta>(text);
                // The minimum itself still passes: with minVersion 120, build 120 is current and
                // build 119 is not.
                current = BuildNumber() >= meta.minVersion;
            } catch (const Platform::Exception&) {
                return;
            }
            // Replaces the host from the configuration, also for a build that passes the gate.
            // AccountPageAddress builds on whichever value is in place when it is called.
            if (!meta.host.empty()) host_ = meta.host;
            const std::string own = Platform::Application::identifier();
            // Without a production id only the build's age counts, and a build too old is sent to its own page.
            const std::string production = meta.bundleId.empty() ? own : meta.bundleId;
            // Both conditions must hold to stay. With another production id even a current build
            // is redirected; with the same id only an outdated one is, and then the id passed to
            // the listeners is the application's own.
            if (production == own && current) return;
            Info("Production bundle ids does not match! Actual bundle id: " + production);
            onAppRedirection_.Invoke(production);
        });
    });
}

// Each way to fail ends as a rejection: an error from the backend, an answer without the key, or
// an exception thrown while the request is being made. Callers thus need just one failure path.
IPromise<std::string> PlayfabAuthManager::GetTitleData(const std::string& key) {
    auto entry = Promise<std::string>::Create();
    try {
        Client().GetTitleData(
            {.Keys = std::vector<std::string>{key}},
            [entry, key](const Backend::GetTitleDataResult& result) {
                if (result.Data) {
                    // The answer may come without a data map, or with a map that lacks the key;
                    // both fall through to the rejection below.
                    if (const auto found = result.Data->find(key); found != result.Data->end()) {
                        entry.Resolve(found->second);
                        return;
                    }
                }
                entry.Reject(Error("Empty response"));
            },
            [entry](const Backend::BackendError& error) { entry.Reject(Error(error.error)); });
    } catch (...) {
        entry.Reject(std::current_exception());
    }
    return entry;
}

// The player's data.

IPromise<> PlayfabAuthManager::UploadData(std::string key, std::string data) {
    // Writes one entry under the key. The promise settles with the backend's answer, and an
    // exception from the call itself becomes a rejection too.
    auto saved = Promise<>::Create();
    const std::weak_ptr<int> alive = alive_;
    Backend::UpdateUserDataRequest request;
    // The request's data is optional: the first emplace creates the map, the second puts the
    // single entry into it.
    request.Data.emplace().emplace(std::move(key), std::move(data));
    request.Permission = kUserDataPermission;
    try {
        Client().UpdateUserData(
            request,
            [this, alive, saved](const Backend::UpdateUserDataResult& result) {
                // Logging needs the manager, the promise does not. A caller still learns the
                // result when the manager went away during the request.
                if (!alive.expired()) Info("data saved: " + Backend::LogText(result));
                saved.Resolve();
            },
            [this, alive, saved](const Backend::BackendError& error) {
                if (!alive.expired()) Info("data saving error: " + error.errorMessage);
                saved.Reject(Error(error.errorMessage));
            });
    } catch (...) {
        saved.Reject(std::current_exception());
    }
    return saved;
}

// Keeps "there is no such entry" apart from "it could not be read": the first resolves with
// nullopt, the second rejects. ReadSaveSlot depends on this, because a missing save may be
// replaced by an upload and an unreadable one may not.
IPromise<std::optional<std::string>> PlayfabAuthManager::GetDataEntry(const std::string& key) {
    auto entry = Promise<std::optional<std::string>>::Create();
    const std::weak_ptr<int> alive = alive_;
    try {
        Client().GetUserData(
            {.Keys = std::vector<std::string>{key}},
            [this, alive, entry, key](const Backend::GetUserDataResult& result) {
                if (result.Data) {
                    if (const auto found = result.Data->find(key); found != result.Data->end()) {
                        // An entry that exists with empty text resolves as an empty string, not as
                        // nullopt. ReadSaveSlot reports the two as Empty and Absent.
                        entry.Resolve(found->second.Value);
                        return;
                    }
                }
                if (!alive.expired()) Info("Cannot get data: " + key);
                entry.Resolve(std::nullopt);
            },
            [this, alive, entry](const Backend::BackendError& error) {
                if (!alive.expired()) Info("Cannot get data: " + error.errorMessage);
                entry.Reject(Error(error.errorMessage));
            });
    } catch (...) {
        entry.Reject(std::current_exception());
    }
    return entry;
}

// GetDataEntry for callers who need a value: a missing entry becomes a rejection that names the
// key, and other errors pass through unchanged.
IPromise<std::string> PlayfabAuthManager::GetData(std::string key) {
    auto value = Promise<std::string>::Create();
    const IPromise<std::optional<std::string>> entry = GetDataEntry(key);
    entry.Done([value, key](const std::optional<std::string>& found) {
        if (found) {
            value.Resolve(*found);
        } else {
            value.Reject(Error("Cannot get data with key " + key));
        }
    });
    entry.Catch([value](const std::exception_ptr& error) { value.Reject(error); });
    return value;
}

// The save slot.

IPromise<PlayfabAuthManager::SlotRead> PlayfabAuthManager::ReadSaveSlot(const CloudSaveType& type) {
    using Outcome = SlotRead::Outcome;
    // Nothing in this method rejects. Each failure resolves as an outcome with the error inside,
    // so its callers attach only Done and switch on the outcome.
    if (!type) {
        return Promise<SlotRead>::Resolved(SlotRead{
            Outcome::Failed, nullptr,
            Error("PLAYFAB: Save file of type " + type.Name() + " should implement IPlayfabCloudSave interface!")});
    }
    if (!profile_) return Promise<SlotRead>::Resolved(SlotRead{Outcome::Failed, nullptr, Error("PLAYFAB: Not logged in")});
    auto read = Promise<SlotRead>::Create();
    const std::string key(SaveDataKey);
    const IPromise<std::optional<std::string>> entry = GetDataEntry(key);
    entry.Done([read, key, type](const std::optional<std::string>& text) {
        if (!text) {
            read.Resolve(SlotRead{Outcome::Absent, nullptr, Error("Cannot get data with key " + key)});
            return;
        }
        // Empty text is not JSON and would end as Failed if it were parsed. It has its own outcome
        // because there is no save in it to protect, so callers treat it like Absent.
        if (text->empty()) {
            read.Resolve(SlotRead{Outcome::Empty, nullptr, Error("PLAYFAB: parse Playfab save data")});
            return;
        }
        std::shared_ptr<ICloudSave> save;
        // Parsing, the conversion to the record and the conversion to the save class can each
        // throw. All of these end as Failed, which keeps the callers from writing over the slot.
        try {
            const boost::json::value json = Platform::Json::Parse(*text);
            // JSON null would read as a new record: a default, not a save.
            if (!json.is_null()) save = type.FromRecord(type.Record().FromValue(json));
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            Platform::Debug::LogError("PLAYFAB: Cannot parse Playfab save data: " + *text + " \n " +
                                      Platform::Describe(error).message);
            read.Resolve(SlotRead{Outcome::Failed, nullptr, error});
            return;
        }
        // Reached for JSON null, and when the record does not convert to a save. From here on,
        // Outcome::Read guarantees a save that is not null, and GetSaveData dereferences it on
        // that ground.
        if (!save) {
            read.Resolve(SlotRead{Outcome::Failed, nullptr, Error("PLAYFAB: Cannot parse Playfab save data: " + *text)});
            return;
        }
        read.Resolve(SlotRead{Outcome::Read, std::move(save), nullptr});
    });
    // A rejected request must become Failed, not Absent. Absent would let UploadSaveData put a
    // default over a save that merely could not be fetched.
    entry.Catch([read](const std::exception_ptr& error) { read.Resolve(SlotRead{Outcome::Failed, nullptr, error}); });
    return read;
}

// Hands over the cloud save as it is. The local record and the unsettled mark stay unchanged, so a
// class that was unsettled before is still unsettled afterwards. Absent, Empty and Failed all
// reject with the error from the read.
IPromise<std::shared_ptr<ICloudSave>> PlayfabAuthManager::DownloadSaveData(const CloudSaveType& type) {
    auto downloaded = Promise<std::shared_ptr<ICloudSave>>::Create();
    ReadSaveSlot(type).Done([downloaded](const SlotRead& read) {
        if (read.outcome == SlotRead::Outcome::Read) {
            downloaded.Resolve(read.save);
        } else {
            downloaded.Reject(read.error);
        }
    });
    return downloaded;
}

// Without a stored list of marks the answer is false: a class counts as settled until GetSaveData
// has stored a default for it.
bool PlayfabAuthManager::IsUnsettled(const CloudSaveType& type) {
    const auto marks = app()->Serializator()->Deserialize<UnsettledCloudSaves>();
    return marks && std::ranges::find(marks->types, type.Name()) != marks->types.end();
}

void PlayfabAuthManager::MarkUnsettled(const CloudSaveType& type, bool unsettled) {
    ISerializator& store = *app()->Serializator();
    // The list is read afresh, changed and written back whole, so that the marks of other save
    // classes survive.
    UnsettledCloudSaves marks = store.Deserialize<UnsettledCloudSaves>().value_or(UnsettledCloudSaves{});
    const bool marked = std::ranges::find(marks.types, type.Name()) != marks.types.end();
    // Skips a needless write when the class is already in the wanted state, and keeps a name from
    // being listed twice.
    if (marked == unsettled) return;
    if (unsettled) {
        marks.types.push_back(type.Name());
    } else {
        std::erase(marks.types, type.Name());
    }
    // Written at once: the mark must outlive a crash as long as the default it marks does.
    store.Serialize(marks, true);
}

// Uploads directly when the class is settled. When it is not, the slot is read first and written
// only if it proves Absent or Empty, so a default made on a new device cannot replace older
// progress.
IPromise<> PlayfabAuthManager::UploadSaveData(const ICloudSave& data, const CloudSaveType& type) {
    if (!LoggedIn()) return Promise<>::Rejected(Error("PLAYFAB: Not logged in"));
    // Turned into text before anything asynchronous starts. The reference need not outlive the
    // call, and later changes to the data do not reach this upload.
    std::string json;
    try {
        json = type.ToJson(data);
    } catch (...) {
        return Promise<>::Rejected(std::current_exception());
    }
    const std::string key(SaveDataKey);
    if (!IsUnsettled(type)) return UploadData(key, std::move(json));
    // A default that may stand in for a save in the cloud goes only where there is none.
    auto uploaded = Promise<>::Create();
    const std::weak_ptr<int> alive = alive_;
    ReadSaveSlot(type).Done([this, alive, uploaded, type, key, json](const SlotRead& read) {
        if (alive.expired()) {
            uploaded.Reject(Error("PLAYFAB: Not logged in"));
            return;
        }
        switch (read.outcome) {
            case SlotRead::Outcome::Absent:
            case SlotRead::Outcome::Empty: {
                // The read has shown that there is no save to protect, so the mark goes before the
                // write is answered. Should the write fail, the caller gets the rejection and the
                // next upload goes directly.
                MarkUnsettled(type, false);
                const IPromise<> written = UploadData(key, json);
                written.Done([uploaded] { uploaded.Resolve(); });
                written.Catch([uploaded](const std::exception_ptr& error) { uploaded.Reject(error); });
                return;
            }
            case SlotRead::Outcome::Read:
                // The mark stays, so later attempts are refused too until GetSaveData has taken
                // the cloud save over.
                uploaded.Reject(Platform::MakeError<Platform::InvalidOperationException>(
                    "PLAYFAB: The cloud holds a save that was not downloaded yet"));
                return;
            // The slot's content is unknown, so nothing is written and the mark stays; the next
            // upload reads the slot again.
            case SlotRead::Outcome::Failed: uploaded.Reject(read.error); return;
        }
    });
    return uploaded;
}

// Resolves with the save to play with and has no path that rejects: on any login or read failure
// the local one is used. Say the first start is offline: a default is stored and marked, and
// returned after the failed login. At the next start the record exists but is still marked, the
// login succeeds, the slot holds a save, and that save replaces the default and clears the mark.
IPromise<std::shared_ptr<ICloudSave>> PlayfabAuthManager::GetSaveData(
    const CloudSaveType& type, std::function<std::shared_ptr<ICloudSave>()> defaultSaveData) {
    if (!type) {
        LogError("PLAYFAB: GetSaveData needs a save class");
        return Promise<std::shared_ptr<ICloudSave>>::Resolved(defaultSaveData());
    }
    ISerializator& store = *app()->Serializator();
    std::shared_ptr<ICloudSave> local;
    // A record that exists but yields no value, or does not convert to a save, leaves `local` null
    // and is handled below like a missing one.
    if (store.Exists(type.Record())) {
        if (std::any stored = store.Deserialize(type.Record()); stored.has_value()) local = type.FromRecord(stored);
    }
    // A record stored before as a default is still one until the slot has been read.
    bool unsettled = local && IsUnsettled(type);
    if (!local) {
        // Must not give null: the result is dereferenced for the store just below.
        local = defaultSaveData();
        // The mark first: a crash between the two writes must not leave a default that counts as the player's.
        MarkUnsettled(type, true);
        store.Serialize(type.ToRecord(*local), type.Record(), true);
        unsettled = true;
    }

    auto result = Promise<std::shared_ptr<ICloudSave>>::Create();
    const std::weak_ptr<int> alive = alive_;
    const IPromise<CloudActionResult> login = Login();
    login.Done([this, alive, result, local, unsettled, type](CloudActionResult outcome) {
        // A settled local save wins without a look at the cloud. The slot is read only for a
        // default and only after a successful login.
        if (alive.expired() || outcome != CloudActionResult::Success || !unsettled) {
            result.Resolve(local);
            return;
        }
        ReadSaveSlot(type).Done([this, alive, result, local, type](const SlotRead& read) {
            if (alive.expired()) {
                result.Resolve(local);
                return;
            }
            switch (read.outcome) {
                case SlotRead::Outcome::Read:
                    // The save is stored before the mark is cleared. A crash in between leaves a
                    // marked record, and the next start just reads the slot again; in the reverse
                    // order the old default would count as settled.
                    app()->Serializator()->Serialize(type.ToRecord(*read.save), type.Record(), true);
                    MarkUnsettled(type, false);
                    result.Resolve(read.save);
                    return;
                case SlotRead::Outcome::Absent:
                case SlotRead::Outcome::Empty:
                    // Cleared before the upload, so that UploadSaveData takes its direct path and
                    // does not read the same slot a second time. The player does not wait for the
                    // upload's answer.
                    MarkUnsettled(type, false);
                    UploadSaveData(*local, type);
                    result.Resolve(local);
                    return;
                // A slot that could not be read may hold a save: it stays as it is.
                case SlotRead::Outcome::Failed: result.Resolve(local); return;
            }
        });
    });
    // A login that ends in an error is treated like one that ends without Success.
    login.Catch([result, local](const std::exception_ptr&) { result.Resolve(local); });
    return result;
}

// The account web page.

std::optional<std::string> PlayfabAuthManager::AccountPageAddress() const {
    // A profile restored from the local store is not enough: the id is set by a device login, or
    // by linking a custom id, in this run.
    if (!loggedInCustomId_) {
        Info("Cannot open the account page: no device login yet");
        return std::nullopt;
    }
    try {
        // Anything that is not IPhonePlayer is passed as android.
        const char* platform =
            Platform::Application::platform() == Platform::RuntimePlatform::IPhonePlayer ? "ios" : "android";
        // The custom id goes into the address encrypted, not as plain text. The host is the
        // configuration's, or the one the game_meta document put in its place.
        return host_ + "/user?id=" + SecurityUtil::Encrypt(*loggedInCustomId_) + "&titleId=" + TitleId() +
               "&platform=" + platform;
    } catch (const Platform::Exception& error) {
        Platform::Debug::LogError("PLAYFAB: Cannot open the account page: " + error.Message());
        return std::nullopt;
    }
}

void PlayfabAuthManager::OpenWebInterface() {
    IWindowsManager* windows = app()->WindowsManager();
    if (!windows) {
        LogError("PLAYFAB: Cannot open the account page without a windows manager");
        return;
    }
    // Checked before the player is asked: an address that cannot be made is an error to show, not a question.
    const std::optional<std::string> address = AccountPageAddress();
    if (!address) {
        windows->Show<PopUpWindow, std::string>("generic_error");
        return;
    }
    // Null when no window is shown or it is not a PopUpWindow. Then there is nobody to confirm,
    // and the page is not opened.
    auto* confirmation = dynamic_cast<PopUpWindow*>(windows->Show<PopUpWindow, std::string>(kLeaveGameMessage));
    if (!confirmation) return;
    const std::weak_ptr<int> alive = alive_;
    // The address is captured by value, so the page opens even if the manager has gone while the
    // question was on screen. Only the event needs the manager.
    confirmation->OnOkay([this, alive, address = *address] {
        Platform::Application::OpenURL(address);
        if (!alive.expired()) onUserOpenedWebInterface_.Invoke();
    });
}

}  // namespace OrvaneFramework
