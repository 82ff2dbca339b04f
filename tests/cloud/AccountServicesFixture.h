#pragma once

// The bench of what the login module does once the player is known: the login's bench (LoginFixture.h) with the
// real cloud-function module, recording every call it is asked for, a scripted ads module whose events the test
// raises, and an install-referrer provider that answers what the test gives it.
//
//     LogIn();                                   // a run whose device login succeeded as P1 with "ad-1"
//     ads().rewardedSuccessfully.Invoke("fortune_wheel");
//     Frame();
//     EXPECT_EQ(script().Calls("ReportRewardedAd")[0].args, R"({"userId":"P1",...})");

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LoginFixture.h"
#include "cloud/PlayfabCloudScriptManager.h"
#include "core/data/ICloudSave.h"
#include "core/modules/IInstallReferrerProvider.h"
#include "support/ScriptedAdsManager.h"

namespace LoginTesting {

// The real envelope, which also keeps what it was asked to call and what it answered.
class RecordingScript : public PlayfabCloudScriptManager {
public:
    struct Call {
        std::string method;
        // The argument's compact JSON text; "none" when none is sent.
        std::string args;
        bool logStreamEvent = false;
        bool executeLatestRevision = false;
        std::thread::id thread;
        // Until answered: nothing.
        std::optional<CloudScriptResponseCode> code;
    };

    using PlayfabCloudScriptManager::ExecuteCloudScript;
    void ExecuteCloudScript(std::string_view method, CloudScriptArgs args, bool logStreamEvent,
                            bool executeLatestRevision, const RecordType& resultType, Delivery deliver) override;

    // The calls of the function, in order.
    std::vector<Call> Calls(std::string_view method) const;

private:
    // Shared with the deliveries, which may come after the module.
    std::shared_ptr<std::vector<Call>> calls_ = std::make_shared<std::vector<Call>>();
};

// Answers every GetReferrer with `referrer`, or rejects with "Empty referrer" without one.
class ScriptedReferrer : public Module, public virtual IInstallReferrerProvider {
public:
    std::optional<std::string> referrer = "utm_source=partner&utm_medium=banner";
    int asked = 0;
    IPromise<InstallReferrer> GetReferrer() override;
};

// A save with the rows it is given.
struct TestSave : ICloudSave {
    std::int32_t level = 0;
    std::vector<std::string> items;
    std::int64_t savedAt = 0;

    std::vector<std::pair<std::string, std::string>> GetValuesDescription() const override;
    std::int64_t SaveTimestamp() const override { return savedAt; }
};
BOOST_DESCRIBE_STRUCT(TestSave, (), (level, items, savedAt))

class AccountServicesTest : public LoginTest {
protected:
    void SetUp() override;

    // Leaves the module out of the next runs.
    void WithoutScript() { withScript_ = false; }
    void WithoutReferrer() { withReferrer_ = false; }

    // Adds the modules, then starts the run as `start` does.
    template <class F>
    void AddModulesAnd(F start) {
        AddServiceModules();
        start();
    }
    // A run whose device login with "ad-1" succeeded as P1 (its profile is stored from then on).
    void LogIn();
    // A run with the profile stored by an earlier one, whose login never gets an answer: past its time-out, every
    // module has started.
    void StoredProfileOnly();

    // Ends the run and empties the data folder, with a new backend client: as a new installation.
    void ForgetEverything();
    // Frames until the promise settles (at most a second), answering the advertising-identifier requests with
    // "ad-1" on the way.
    void Await(const IBasePromise& promise);

    RecordingScript& script() { return *LoginApp::Main().GetModule<RecordingScript>(); }
    TestSupport::ScriptedAdsManager& ads() { return *LoginApp::Main().GetModule<TestSupport::ScriptedAdsManager>(); }
    ScriptedReferrer& referrer() { return *LoginApp::Main().GetModule<ScriptedReferrer>(); }

private:
    // The modules that follow the login's, added when a run starts.
    void AddServiceModules();
    bool withScript_ = true;
    bool withReferrer_ = true;
    bool added_ = false;
};

}  // namespace LoginTesting
