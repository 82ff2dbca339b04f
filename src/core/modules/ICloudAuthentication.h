#pragma once

// The module of the backend login and the player profile. Main thread only: it raises its events, sets Connected
// and settles its promises on the main thread.
//
//     ICloudAuthentication* cloud = app.GetModule<ICloudAuthentication>();
//     cloud->Connected().AddOnValueChanged([](const bool& connected) { ... });
//     cloud->Login().Done([](CloudActionResult result) { ... });

#include <memory>
#include <string>

#include "core/app/IModule.h"
#include "core/data/ICloudSave.h"
#include "core/modules/CloudActionResult.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

// The player profile that the backend keeps.
class ICloudProfile {
public:
    virtual ~ICloudProfile() = default;
    // The display name that the last login returned, or that SetDisplayName last set.
    virtual std::string DisplayName() const = 0;
};

class ICloudAuthentication : public virtual IModule {
public:
    // Raised with the package id of the build the player must install instead of this one.
    virtual Platform::Event<void(const std::string& bundleId)>& OnAppRedirectionReceived() = 0;

    // True while a player profile is held: restored at the start, replaced by every successful login, dropped by
    // Logout. It can be true while the backend is unreachable.
    virtual bool LoggedIn() const = 0;
    // False at the start; true after a successful login, false when the backend answers a login with an error or a
    // cloud function finds the service unavailable. A login that times out and Logout leave it as it is. Every set
    // notifies, also with an unchanged value.
    virtual IStatefulEvent<bool>& Connected() = 0;
    // The held profile; null while LoggedIn is false.
    virtual ICloudProfile* Profile() = 0;
    // Raised at the start of every login request to the backend, before it is sent.
    virtual Platform::Event<void()>& OnLoginAttempt() = 0;

    // Success at once when a profile is held, Connected is true and the backend client is logged in; otherwise
    // LoginWithDeviceId.
    virtual IPromise<CloudActionResult> Login() = 0;
    // Logs in with the device's advertising (or device) identifier, creating the account when there is none:
    // Success, Timeout after 5 seconds without an answer, AccountNotFound or UnknownError for backend errors; a
    // rejection when the backend answers without the player data.
    virtual IPromise<CloudActionResult> LoginWithDeviceId() = 0;
    // Rejects at once with "Not connected" while Connected is false; else Success (the profile's name changed) or
    // UnknownError.
    virtual IPromise<SetDisplayNameResult> SetDisplayName(std::string name) = 0;
    // Forgets the login, its stored credentials and the held profile.
    virtual void Logout() = 0;
    // The player's stored save read into a new record of the class. Rejects for a type that names no class, without
    // a profile, and when the read fails or the text is empty or does not parse.
    virtual IPromise<std::shared_ptr<ICloudSave>> DownloadSaveData(const CloudSaveType& type) = 0;
    // The backend could not be reached: sets Connected to false (notifying, also when it was false).
    virtual void NotifyAboutDisconnect() = 0;
    // Asks the player, in a pop-up, to confirm leaving the game for the account web page, and opens it when they do.
    virtual void OpenWebInterface() = 0;
};

}  // namespace OrvaneFramework
