// What the backend service answers over HTTP: the envelope and the result record of every call the client makes.
// The first line names the call ("GetTitleData"); the rest is the response body. A result that does not read reaches the caller as
// an error, never as an exception.

#include <array>
#include <functional>
#include <vector>

#include "FuzzSupport.h"
#include "Backend.h"
#include "platform/backend/LogText.h"

namespace {

using namespace Platform::Backend;

template <class Result>
ResultCallback<Result> Use() {
    return [](const Result& result) { (void)LogText(result); };
}

void Failed(const BackendError& error) { (void)error.GenerateErrorReport("call"); }

struct Call {
    std::string_view api;
    std::function<void(IBackendClient&)> send;
};

const std::array<Call, 17> kCalls = {{
    {"LoginWithCustomID", [](IBackendClient& c) { c.LoginWithCustomID({}, Use<LoginResult>(), Failed); }},
    {"LoginWithFacebook", [](IBackendClient& c) { c.LoginWithFacebook({}, Use<LoginResult>(), Failed); }},
    {"UpdateUserTitleDisplayName", [](IBackendClient& c) { c.UpdateUserTitleDisplayName({}, Use<UpdateUserTitleDisplayNameResult>(), Failed); }},
    {"LinkCustomID", [](IBackendClient& c) { c.LinkCustomID({}, Use<LinkCustomIDResult>(), Failed); }},
    {"GetPlayerProfile", [](IBackendClient& c) { c.GetPlayerProfile({}, Use<GetPlayerProfileResult>(), Failed); }},
    {"ExecuteCloudScript", [](IBackendClient& c) { c.ExecuteCloudScript({}, Use<ExecuteCloudScriptResult>(), Failed); }},
    {"GetTitleData", [](IBackendClient& c) { c.GetTitleData({}, Use<GetTitleDataResult>(), Failed); }},
    {"GetUserData", [](IBackendClient& c) { c.GetUserData({}, Use<GetUserDataResult>(), Failed); }},
    {"UpdateUserData", [](IBackendClient& c) { c.UpdateUserData({}, Use<UpdateUserDataResult>(), Failed); }},
    {"LinkFacebookAccount", [](IBackendClient& c) { c.LinkFacebookAccount({}, Use<LinkFacebookAccountResult>(), Failed); }},
    {"UnlinkFacebookAccount", [](IBackendClient& c) { c.UnlinkFacebookAccount({}, Use<UnlinkFacebookAccountResult>(), Failed); }},
    {"LinkAndroidDeviceID", [](IBackendClient& c) { c.LinkAndroidDeviceID({}, Use<LinkAndroidDeviceIDResult>(), Failed); }},
    {"LinkIOSDeviceID", [](IBackendClient& c) { c.LinkIOSDeviceID({}, Use<LinkIOSDeviceIDResult>(), Failed); }},
    {"GetLeaderboard", [](IBackendClient& c) { c.GetLeaderboard({}, Use<GetLeaderboardResult>(), Failed); }},
    {"GetFriendLeaderboard", [](IBackendClient& c) { c.GetFriendLeaderboard({}, Use<GetLeaderboardResult>(), Failed); }},
    {"GetLeaderboardAroundPlayer", [](IBackendClient& c) { c.GetLeaderboardAroundPlayer({}, Use<GetLeaderboardAroundPlayerResult>(), Failed); }},
    {"UpdatePlayerStatistics", [](IBackendClient& c) { c.UpdatePlayerStatistics({}, Use<UpdatePlayerStatisticsResult>(), Failed); }},
}};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    static const auto apis = [] {
        std::vector<std::string_view> names;
        for (const Call& call : kCalls) names.push_back(call.api);
        return names;
    }();
    const Call& call = kCalls[input.Choose(apis)];
    const auto client = Fuzz::LoggedInClient(std::string(input.Rest()));
    call.send(*client);
    client->Drain();
    return 0;
}
