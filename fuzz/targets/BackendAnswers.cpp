// What the backend service answers over HTTP: the envelope and the result record of every call the client makes.
// The first line names the call ("GetTitleData"); the rest is the response body. A result that does not read
// reaches the caller as an error, never as an exception.

#include <array>
#include <functional>

#include "Backend.h"
#include "FuzzSupport.h"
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

// The call `send` of the client with an empty request, whose answer reaches the callbacks above.
template <class Result, auto send>
Call Make(std::string_view api) {
    return {api, [](IBackendClient& client) { (client.*send)({}, Use<Result>(), Failed); }};
}

using C = IBackendClient;
const std::array<Call, 17> kCalls = {
    Make<LoginResult, &C::LoginWithCustomID>("LoginWithCustomID"),
    Make<LoginResult, &C::LoginWithFacebook>("LoginWithFacebook"),
    Make<UpdateUserTitleDisplayNameResult, &C::UpdateUserTitleDisplayName>("UpdateUserTitleDisplayName"),
    Make<LinkCustomIDResult, &C::LinkCustomID>("LinkCustomID"),
    Make<GetPlayerProfileResult, &C::GetPlayerProfile>("GetPlayerProfile"),
    Make<ExecuteCloudScriptResult, &C::ExecuteCloudScript>("ExecuteCloudScript"),
    Make<GetTitleDataResult, &C::GetTitleData>("GetTitleData"),
    Make<GetUserDataResult, &C::GetUserData>("GetUserData"),
    Make<UpdateUserDataResult, &C::UpdateUserData>("UpdateUserData"),
    Make<LinkFacebookAccountResult, &C::LinkFacebookAccount>("LinkFacebookAccount"),
    Make<UnlinkFacebookAccountResult, &C::UnlinkFacebookAccount>("UnlinkFacebookAccount"),
    Make<LinkAndroidDeviceIDResult, &C::LinkAndroidDeviceID>("LinkAndroidDeviceID"),
    Make<LinkIOSDeviceIDResult, &C::LinkIOSDeviceID>("LinkIOSDeviceID"),
    Make<GetLeaderboardResult, &C::GetLeaderboard>("GetLeaderboard"),
    Make<GetLeaderboardResult, &C::GetFriendLeaderboard>("GetFriendLeaderboard"),
    Make<GetLeaderboardAroundPlayerResult, &C::GetLeaderboardAroundPlayer>("GetLeaderboardAroundPlayer"),
    Make<UpdatePlayerStatisticsResult, &C::UpdatePlayerStatistics>("UpdatePlayerStatistics"),
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const Call& call = input.Pick(kCalls, &Call::api);
    const auto client = Fuzz::LoggedInClient(std::string(input.Rest()));
    call.send(*client);
    client->Drain();
    return 0;
}
