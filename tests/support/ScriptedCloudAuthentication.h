#pragma once

// An ICloudAuthentication for tests of what logs in, follows the connection or reads the save slot. Every request is
// written to `calls`; device logins, renames and save downloads stay pending until the test answers them (oldest
// first), and the answers change the fake's state as the real module's would (a successful login holds a profile
// and sets Connected, a failed one clears Connected). The rest of the player's data is refused.
//
//     // in the test's .cpp, once:
//     TOWER_MODULE(TestSupport::ScriptedCloudAuthentication, OrvaneFramework::ICloudAuthentication)
//     cloud.LogIn("Ann");                                  // a profile, Connected true
//     cloud.LoginWithDeviceId();  cloud.AnswerLogin(CloudActionResult::Success);
//
// Header only: it needs the core layer, which the support library does not link.

#include <any>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/Module.h"
#include "core/data/FacebookProfile.h"
#include "core/data/ICloudSave.h"
#include "core/modules/ICloudAuthentication.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"
#include "promises/StatefulEvent.h"
#include "support/PromiseExpectations.h"

namespace TestSupport {

// Takes the oldest pending request.
template <class T>
T Next(std::deque<T>& pending) {
    T next = pending.front();
    pending.pop_front();
    return next;
}

using namespace OrvaneFramework;

class ScriptedProfile : public ICloudProfile {
public:
    explicit ScriptedProfile(std::string name) : name(std::move(name)) {}
    std::optional<std::string> Id() const override { return "player-" + name; }
    std::string DisplayName() const override { return name; }
    std::shared_ptr<OrvaneFramework::FacebookProfile> FacebookProfile() override { return facebook; }
    IPromise<Platform::Texture2D*> Avatar() override { return {}; }
    void UnlinkFacebookProfile() override { facebook.reset(); }
    bool LinkedToFacebook() const override { return facebook != nullptr; }
    void LinkFacebookProfile(std::shared_ptr<OrvaneFramework::FacebookProfile> profile) override {
        facebook = std::move(profile);
    }

    std::string name;
    std::shared_ptr<OrvaneFramework::FacebookProfile> facebook;
};

class ScriptedCloudAuthentication : public Module, public virtual ICloudAuthentication {
public:
    std::vector<std::string> calls;
    std::unique_ptr<ScriptedProfile> profile;
    StatefulEvent<bool> connected{false};
    Platform::Event<void()> loginAttempt;
    Platform::Event<void(const std::string&)> redirection;
    Platform::Event<void()> login;
    Platform::Event<void()> logout;
    Platform::Event<void()> openedWebInterface;
    Platform::Event<void(ICloudProfile&)> profileChanged;
    // Device logins, renames and downloads waiting for an answer.
    std::deque<Promise<CloudActionResult>> logins;
    std::deque<Promise<SetDisplayNameResult>> renames;
    std::deque<Promise<std::shared_ptr<ICloudSave>>> downloads;
    std::string renamedTo;

    // Holds a profile of that name and sets Connected.
    void LogIn(const std::string& name, bool online = true) {
        profile = std::make_unique<ScriptedProfile>(name);
        connected.SetValue(online);
    }

    // Answers the oldest device login as the module does.
    void AnswerLogin(CloudActionResult result) {
        if (result == CloudActionResult::Success) {
            if (!profile) profile = std::make_unique<ScriptedProfile>("Player");
            login.Invoke();
            connected.SetValue(true);
        } else if (result != CloudActionResult::Timeout) {
            connected.SetValue(false);
        }
        Next(logins).Resolve(result);
    }
    void RejectLogin(const std::string& message) { Next(logins).Reject(Error(message)); }
    void AnswerRename(SetDisplayNameResult result) {
        if (result == SetDisplayNameResult::Success) profile->name = renamedTo;
        Next(renames).Resolve(result);
    }

    std::string Host() const override { return "https://accounts.example.com"; }
    Platform::Event<void(const std::string&)>& OnAppRedirectionReceived() override { return redirection; }
    Platform::Event<void()>& OnLogin() override { return login; }
    Platform::Event<void()>& OnLogout() override { return logout; }
    Platform::Event<void()>& OnUserOpenedWebInterface() override { return openedWebInterface; }
    Platform::Event<void(ICloudProfile&)>& OnProfileChanged() override { return profileChanged; }
    bool LoggedIn() const override { return profile != nullptr; }
    IStatefulEvent<bool>& Connected() override { return connected; }
    ICloudProfile* Profile() override { return profile.get(); }
    Platform::Event<void()>& OnLoginAttempt() override { return loginAttempt; }
    IPromise<CloudActionResult> Login() override {
        calls.push_back("Login");
        if (profile && connected.Value()) return Promise<CloudActionResult>::Resolved(CloudActionResult::Success);
        return LoginWithDeviceId();
    }
    IPromise<CloudActionResult> LoginWithDeviceId() override {
        calls.push_back("LoginWithDeviceId");
        loginAttempt.Invoke();
        logins.push_back(Promise<CloudActionResult>::Create());
        return logins.back();
    }
    IPromise<SetDisplayNameResult> SetDisplayName(std::string name) override {
        calls.push_back("SetDisplayName " + name);
        if (!connected.Value()) return Promise<SetDisplayNameResult>::Rejected(Error("Not connected"));
        renamedTo = std::move(name);
        renames.push_back(Promise<SetDisplayNameResult>::Create());
        return renames.back();
    }
    void Logout() override {
        calls.push_back("Logout");
        profile.reset();
        logout.Invoke();
    }
    // Of the player's data only the save download is scripted; the rest is refused.
    IPromise<> UploadData(std::string key, std::string) override { return Refused<>("UploadData " + key); }
    IPromise<std::string> GetData(std::string key) override { return Refused<std::string>("GetData " + key); }
    IPromise<std::shared_ptr<ICloudSave>> DownloadSaveData(const CloudSaveType& type) override {
        calls.push_back("DownloadSaveData " + type.Name());
        downloads.push_back(Promise<std::shared_ptr<ICloudSave>>::Create());
        return downloads.back();
    }
    IPromise<> UploadSaveData(const ICloudSave&, const CloudSaveType& type) override {
        return Refused<>("UploadSaveData " + type.Name());
    }
    IPromise<std::shared_ptr<ICloudSave>> GetSaveData(const CloudSaveType& type,
                                                      std::function<std::shared_ptr<ICloudSave>()>) override {
        return Refused<std::shared_ptr<ICloudSave>>("GetSaveData " + type.Name());
    }
    void CheckLogin(std::function<void()> callback, std::function<void(const std::exception_ptr&)> reject) override {
        calls.push_back("CheckLogin");
        if (profile && connected.Value()) {
            callback();
        } else {
            reject(Error("Not connected"));
        }
    }
    void ProcessExternalLogin(std::any, Promise<CloudActionResult> promise) override {
        calls.push_back("ProcessExternalLogin");
        promise.Reject(Error("PLAYFAB: Empty payload!"));
    }
    void NotifyAboutDisconnect() override { connected.SetValue(false); }
    void OpenWebInterface() override { calls.push_back("OpenWebInterface"); }
    std::optional<std::string> LoggedInCustomId() const override { return std::nullopt; }
    std::string TitleId() const override { return "TEST"; }

private:
    template <class T = void>
    IPromise<T> Refused(std::string call) {
        calls.push_back(std::move(call));
        return Promise<T>::Rejected(Error("Not scripted"));
    }
};

}  // namespace TestSupport
