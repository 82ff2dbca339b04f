/*
 * Supplies the account service tests with a logged-in app whose cloud script calls are recorded
 * and whose adverts and install referrer are scripted. AddServiceModules puts these modules into
 * the factory, so both ways of logging in call it before Start. A recorded call still goes on to
 * the real script manager, and its result code is filled in when the answer comes.
 */
#include "AccountServicesFixture.h"

#include "core/app/ModuleLink.h"
#include "core/app/ModuleRegistry.h"

TOWER_MODULE(LoginTesting::RecordingScript, OrvaneFramework::ICloudScriptManager)
TOWER_MODULE(LoginTesting::ScriptedReferrer, OrvaneFramework::IInstallReferrerProvider)
TOWER_MODULE(TestSupport::ScriptedAdsManager, OrvaneFramework::IAdsManager)

namespace LoginTesting {

void RecordingScript::ExecuteCloudScript(std::string_view method, CloudScriptArgs args, bool logStreamEvent,
                                         bool executeLatestRevision, const RecordType& resultType, Delivery deliver) {
    const std::string text = args.value() ? Platform::Json::ToJson(*args.value()) : std::string("none");
    calls_->push_back(Call{std::string(method), text, logStreamEvent, executeLatestRevision,
                           std::this_thread::get_id(), std::nullopt});
    // The entry is found by its index, which stays right while later calls are appended. Its code
    // is set before delivery, so a receiver that looks at the calls already sees it.
    PlayfabCloudScriptManager::ExecuteCloudScript(
        method, std::move(args), logStreamEvent, executeLatestRevision, resultType,
        [calls = calls_, index = calls_->size() - 1, deliver](std::any record, CloudScriptResponseCode code) {
            (*calls)[index].code = code;
            deliver(std::move(record), code);
        });
}

// Copies in call order: a code that arrives later does not show in a list taken earlier.
std::vector<RecordingScript::Call> RecordingScript::Calls(std::string_view method) const {
    std::vector<Call> calls;
    for (const Call& call : *calls_) {
        if (call.method == method) calls.push_back(call);
    }
    return calls;
}

IPromise<InstallReferrer> ScriptedReferrer::GetReferrer() {
    // Requests that end in a rejection count too.
    ++asked;
    if (!referrer) {
        return Promise<InstallReferrer>::Rejected(Platform::MakeError<Platform::Exception>("Empty referrer"));
    }
    return Promise<InstallReferrer>::Resolved(InstallReferrer{*referrer, {}, {}});
}

std::vector<std::pair<std::string, std::string>> TestSave::GetValuesDescription() const {
    std::vector<std::pair<std::string, std::string>> rows{{"Level", std::to_string(level)}};
    // Repeated items keep a row each: level 3 with items a and a gives three rows.
    for (const std::string& item : items) rows.emplace_back("Item", item);
    return rows;
}

void AccountServicesTest::SetUp() {
    LoginTest::SetUp();
    backend->SetDefault("LoginWithCustomID", LoginAnswer("P1"));
}

void AccountServicesTest::AddServiceModules() {
    // The script and referrer switches are read on the first call alone; changing them later has
    // no effect.
    if (added_) return;
    added_ = true;
    if (withScript_) factory.Add<RecordingScript, ICloudScriptManager>();
    factory.Add<TestSupport::ScriptedAdsManager, IAdsManager>();
    if (withReferrer_) factory.Add<ScriptedReferrer, IInstallReferrerProvider>();
}

void AccountServicesTest::LogIn() {
    AddServiceModules();
    Start();
    AnswerAdId("ad-1");
    Frame();
    ASSERT_TRUE(auth().Connected().Value());
}

void AccountServicesTest::StoredProfileOnly() {
    AddServiceModules();
    FreshBackend();
    // The unanswered login leaves the app to start from the profile an earlier run stored, hence
    // logged in but not connected.
    backend->Hang("LoginWithCustomID");
    Start();
    AnswerAdId("ad-1");
    Seconds(5.2f);
    ASSERT_EQ(App<>::State(), AppState::ModulesInitialized);
    ASSERT_TRUE(auth().LoggedIn());
    ASSERT_FALSE(auth().Connected().Value());
}

void AccountServicesTest::ForgetEverything() {
    EndRun();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    FreshBackend();
    backend->SetDefault("LoginWithCustomID", LoginAnswer("P1"));
}

// Gives up after 60 frames without failing, so the caller has to check the promise's state.
void AccountServicesTest::Await(const IBasePromise& promise) {
    for (int frame = 0; frame < 60 && promise.CurrentState() == PromiseState::Pending; ++frame) {
        while (!adIdRequests.empty()) AnswerAdId("ad-1");
        Frame();
    }
}

}  // namespace LoginTesting
