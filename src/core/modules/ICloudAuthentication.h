#pragma once

// The module of the backend login and the player profile, with the player's data in the backend (a key-value store
// and one JSON save slot on top of it) and the account web page. Main thread only, except where an operation says
// that it settles on the backend client's thread.
//
//     ICloudAuthentication* cloud = app.GetModule<ICloudAuthentication>();
//     cloud->Connected().AddOnValueChanged([](const bool& connected) { ... });
//     cloud->Login().Done([](CloudActionResult result) { ... });
//     cloud->GetSaveData<GameSave>([] { return GameSave{}; }).Done([](const std::shared_ptr<GameSave>& save) { ... });

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/app/IModule.h"
#include "core/data/FacebookProfile.h"
#include "core/data/ICloudSave.h"
#include "core/modules/CloudActionResult.h"
#include "core/modules/detail/ConvertPromise.h"
#include "platform/base/Event.h"
#include "platform/base/Exception.h"
#include "platform/base/TypeName.h"
#include "promises/Promise.h"
#include "promises/StatefulEvent.h"

namespace Platform {
class Texture2D;
}

namespace OrvaneFramework {

// The player profile that the backend keeps. A profile read back from the local store has no avatar.
class ICloudProfile {
public:
    virtual ~ICloudProfile() = default;

    // The backend's player id; null when the login's answer carried no player profile.
    virtual std::optional<std::string> Id() const = 0;
    // The display name that the last login returned, or that SetDisplayName last set; empty when there is none.
    virtual std::string DisplayName() const = 0;
    // The linked Facebook user: the one kept, else while LinkedToFacebook one made (and kept) with the stored full
    // name as its Name; null otherwise.
    virtual std::shared_ptr<OrvaneFramework::FacebookProfile> FacebookProfile() = 0;
    // The avatar picture, pending while it downloads (and for ever without an avatar address); an empty handle for
    // a profile read back from the local store.
    virtual IPromise<Platform::Texture2D*> Avatar() = 0;
    // Forgets the Facebook part of the account and the kept Facebook profile.
    virtual void UnlinkFacebookProfile() = 0;
    // True when the account has a Facebook part with a non-empty Facebook id.
    virtual bool LinkedToFacebook() const = 0;
    // Keeps the profile and records its id as the account's Facebook id; its name, once it resolves, becomes the
    // stored full name.
    virtual void LinkFacebookProfile(std::shared_ptr<OrvaneFramework::FacebookProfile> profile) = 0;
};

class ICloudAuthentication : public virtual IModule {
public:
    // The user-data key of the save slot.
    static constexpr std::string_view SaveDataKey = "save_data";

    // The account page's base address: the configured host, replaced by the "host" of the title data "game_meta"
    // when that is not empty.
    virtual std::string Host() const = 0;

    // Raised with the package id of the build the player must install instead of this one.
    virtual Platform::Event<void(const std::string& bundleId)>& OnAppRedirectionReceived() = 0;
    // Raised by every processed login, device or external, once the new profile is held and before Connected is set.
    virtual Platform::Event<void()>& OnLogin() = 0;
    // Raised at the start of every login request to the backend, before it is sent.
    virtual Platform::Event<void()>& OnLoginAttempt() = 0;
    // Raised by Logout once the profile is gone.
    virtual Platform::Event<void()>& OnLogout() = 0;
    // Raised once the account web page was opened.
    virtual Platform::Event<void()>& OnUserOpenedWebInterface() = 0;
    // Raised with the held profile after SetDisplayName changed it.
    virtual Platform::Event<void(ICloudProfile& profile)>& OnProfileChanged() = 0;

    // True while a player profile is held: restored at the start, replaced by every successful login, dropped by
    // Logout. It can be true while the backend is unreachable.
    virtual bool LoggedIn() const = 0;
    // False at the start; true after a successful login, false when the backend answers a login with an error or a
    // cloud function finds the service unavailable. A login that times out and Logout leave it as it is. Every set
    // notifies, also with an unchanged value.
    virtual IStatefulEvent<bool>& Connected() = 0;
    // Rejects at once with "Not connected" while Connected is false; else Success (the profile's name changed) or
    // UnknownError.
    virtual IPromise<SetDisplayNameResult> SetDisplayName(std::string name) = 0;
    // The held profile; null while LoggedIn is false. It lives until the next login or Logout replaces it.
    virtual ICloudProfile* Profile() = 0;

    // Success at once when a profile is held, Connected is true and the backend client is logged in; otherwise
    // LoginWithDeviceId.
    virtual IPromise<CloudActionResult> Login() = 0;
    // Logs in with the device's advertising (or device) identifier, creating the account when there is none:
    // Success, Timeout after 5 seconds without an answer, AccountNotFound or UnknownError for backend errors; a
    // rejection when the backend answers without the player data. A call while a device login is unanswered shares
    // that login's answer instead of sending another.
    virtual IPromise<CloudActionResult> LoginWithDeviceId() = 0;

    // Writes one entry of the player's data in the backend, readable by the player and the cloud functions only.
    // Rejects with the backend's message, or with the client's refusal while no player is logged in. Settles on the
    // backend client's thread.
    virtual IPromise<> UploadData(std::string key, std::string data) = 0;
    // The entry of the player's data; rejects with "Cannot get data with key " + the key when there is none, with
    // the backend's message, or with the client's refusal. Settles on the backend client's thread.
    virtual IPromise<std::string> GetData(std::string key) = 0;

    // The save slot read into a new record of T; InvalidCastException when the record read is of another class,
    // otherwise as DownloadSaveData(type).
    template <CloudSaveRecord T>
    IPromise<std::shared_ptr<T>> DownloadSaveData() {
        return detail::ConvertPromise<std::shared_ptr<T>>(DownloadSaveData(CloudSaveType::Of<T>()), &SaveAs<T>);
    }
    // The save slot read into a new record of the class. Rejects for a type that names no class, without a profile,
    // and when the read fails or the text is empty or does not parse.
    virtual IPromise<std::shared_ptr<ICloudSave>> DownloadSaveData(const CloudSaveType& type) = 0;
    // Writes the record's JSON text into the save slot; rejects at once with "PLAYFAB: Not logged in" while no
    // profile is held, else as UploadData. A save that GetSaveData made as a default and could not settle yet goes
    // only into an absent or empty slot: over a save it rejects and writes nothing.
    template <CloudSaveRecord T>
    IPromise<> UploadSaveData(const T& data) {
        return UploadSaveData(data, CloudSaveType::Of<T>());
    }
    // `data` is a save of `type`.
    virtual IPromise<> UploadSaveData(const ICloudSave& data, const CloudSaveType& type) = 0;
    // The player's save, never rejected: the local copy when one is stored; else a new default (stored at once)
    // that the save slot replaces (locally too) once a login succeeds and the slot holds a save, and that is
    // uploaded when the slot is absent or empty. Until then the default stays marked as one: a later call reads the
    // slot again, and UploadSaveData of it writes over an absent or empty slot only.
    template <CloudSaveRecord T>
    IPromise<std::shared_ptr<T>> GetSaveData(std::function<T()> defaultSaveData) {
        return detail::ConvertPromise<std::shared_ptr<T>>(
            GetSaveData(CloudSaveType::Of<T>(),
                        [make = std::move(defaultSaveData)] { return std::make_shared<T>(make()); }),
            &SaveAs<T>);
    }
    // `defaultSaveData` makes a save of `type`.
    virtual IPromise<std::shared_ptr<ICloudSave>> GetSaveData(
        const CloudSaveType& type, std::function<std::shared_ptr<ICloudSave>()> defaultSaveData) = 0;

    // Runs `callback` at once while LoggedIn and Connected; otherwise after a Login that succeeds. A login with
    // another result rejects `promiseToReject` with the result's name ("Timeout"), a rejected login with its error.
    template <class T>
    void CheckLogin(std::function<void()> callback, Promise<T> promiseToReject) {
        CheckLogin(std::move(callback),
                   [promiseToReject](const std::exception_ptr& error) { promiseToReject.Reject(error); });
    }
    // `reject` receives the error instead of the callback running.
    virtual void CheckLogin(std::function<void()> callback, std::function<void(const std::exception_ptr&)> reject) = 0;

    // Forgets the login, its stored credentials and the held profile; Connected and LoggedInCustomId stay.
    virtual void Logout() = 0;
    // Takes over a login made by another route (Facebook): `payload` holds the backend client's combined player
    // information of that login; a payload of any other type, or none, rejects `promise` with "PLAYFAB: Empty
    // payload!". Otherwise processes it as the device login does and resolves `promise` with Success.
    virtual void ProcessExternalLogin(std::any payload, Promise<CloudActionResult> promise) = 0;
    // Sets Connected to false: a cloud function found the service unavailable.
    virtual void NotifyAboutDisconnect() = 0;
    // Asks the player, in a pop-up, to confirm leaving the game for the account web page, and opens it when they do.
    virtual void OpenWebInterface() = 0;
    // The custom id of the last successful device login; null until one succeeded.
    virtual std::optional<std::string> LoggedInCustomId() const = 0;
    // The configured backend title id, trimmed; an exception when none is configured.
    virtual std::string TitleId() const = 0;

private:
    template <class T>
    static std::shared_ptr<T> SaveAs(const std::shared_ptr<ICloudSave>& save) {
        auto typed = std::dynamic_pointer_cast<T>(save);
        if (!typed) throw Platform::InvalidCastException("The save read is no " + Platform::TypeName<T>());
        return typed;
    }
};

}  // namespace OrvaneFramework
