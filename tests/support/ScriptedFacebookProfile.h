#pragma once

// An IFacebookProfile for tests: the Facebook client that the system does not ship. Every request is written to
// `calls`; a login stays pending until the test answers it (oldest first), and the answer sets the profile as a
// client's would. Logout forgets the profile.
//
//     // in the test's .cpp, once:
//     TOWER_MODULE(TestSupport::ScriptedFacebookProfile, OrvaneFramework::IFacebookProfile)
//     facebook.profile = TestSupport::FacebookUser("fb-ada", "token-ada", "Ada");   // logged in already
//     facebook.AnswerLogin(TestSupport::FacebookUser("fb-ada", "token-ada", "Ada"));  // or once asked
//
// Header only: it needs the core layer, which the support library does not link.

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app/Module.h"
#include "core/data/FacebookProfile.h"
#include "core/modules/IFacebookProfile.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"
#include "support/ScriptedCloudAuthentication.h"

namespace TestSupport {

// A Facebook user as a client has it after a login: its id, access token and name.
inline std::shared_ptr<OrvaneFramework::FacebookProfile> FacebookUser(std::string id, std::string accessToken,
                                                                      const std::string& name) {
    auto profile = std::make_shared<OrvaneFramework::FacebookProfile>();
    profile->SetId(std::move(id));
    profile->SetAccessToken(std::move(accessToken));
    profile->SetName(OrvaneFramework::Promise<std::string>::Resolved(name));
    return profile;
}

class ScriptedFacebookProfile : public OrvaneFramework::Module, public virtual OrvaneFramework::IFacebookProfile {
public:
    using ProfilePtr = std::shared_ptr<OrvaneFramework::FacebookProfile>;

    std::vector<std::string> calls;
    ProfilePtr profile;
    Platform::Event<void(const ProfilePtr&)> login;
    std::deque<OrvaneFramework::Promise<OrvaneFramework::FacebookAuthResult>> logins;

    // A login with a profile succeeds; without one it fails with `error`.
    void AnswerLogin(const ProfilePtr& loggedIn, const std::string& error = {}) {
        OrvaneFramework::FacebookAuthResult result;
        result.SetSuccess(loggedIn != nullptr);
        result.SetProfile(loggedIn);
        result.SetError(error);
        profile = loggedIn;
        Next(logins).Resolve(result);
    }
    void RejectLogin(const std::string& message) { Next(logins).Reject(Error(message)); }

    Platform::Event<void(const ProfilePtr&)>& OnLogin() override { return login; }
    ProfilePtr Profile() override { return profile; }
    OrvaneFramework::IPromise<OrvaneFramework::FacebookAuthResult> Login() override {
        calls.push_back("Login");
        logins.push_back(OrvaneFramework::Promise<OrvaneFramework::FacebookAuthResult>::Create());
        return logins.back();
    }
    void Logout() override {
        calls.push_back("Logout");
        profile.reset();
    }
};

}  // namespace TestSupport
