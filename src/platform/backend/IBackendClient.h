#pragma once

// The backend client: the calls of the service's client API that the system makes, each with its request and
// result records (Records.h), answered once through one of two callbacks.
//
//     client.SetTitleId("A1B2C");
//     client.LoginWithCustomID({.CustomId = id, .CreateAccount = true},
//                              [](const LoginResult& result) { Use(result.PlayFabId); },
//                              [](const BackendError& error) { Log(error.GenerateErrorReport("LoginWithCustomID")); });
//
// Every answer arrives on the main thread, inside Drain(), which the engine loop calls once per frame through
// Backend::Drain (Backend.h): never inside the call itself. A call that needs a logged-in player throws
// NotLoggedInException at once while none is logged in; the logins do not. A client keeps the session ticket of
// its last successful login in memory only.
//
// Three clients answer: HttpBackendClient (the service, or any server speaking its API), LocalBackend (an
// embedded server over SQLite, for play without the service) and, in tests, a scripted one. Main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include <boost/json/value.hpp>

#include "platform/backend/BackendError.h"
#include "platform/backend/Records.h"

namespace Platform::Backend {

template <class Result>
using ResultCallback = std::function<void(const Result& result)>;
using ErrorCallback = std::function<void(const BackendError& error)>;

// One call as it travels: the API's name ("LoginWithCustomID") and the request's JSON object.
struct ApiCall {
    std::string api;
    boost::json::object request;
    // Sent with the session ticket; false for the logins.
    bool authenticated = true;
};

// A call's answer: the success envelope's data, or the error.
using Answer = std::variant<boost::json::object, BackendError>;
using AnswerCallback = std::function<void(Answer answer)>;

// True for the calls that log in: sent without a ticket, their answer carries the new one.
bool IsLogin(std::string_view api);

class IBackendClient {
public:
    virtual ~IBackendClient() = default;

    // The title the logins name. Letters and digits only (it becomes part of the service's host name);
    // ArgumentException otherwise.
    virtual void SetTitleId(std::string titleId) = 0;
    virtual const std::string& TitleId() const = 0;
    // A session ticket is held.
    virtual bool IsClientLoggedIn() const = 0;
    // Drops the session ticket: authenticated calls are refused until the next login.
    virtual void ForgetAllCredentials() = 0;
    // The device identifier that the device-link calls send.
    virtual std::string DeviceId() const = 0;

    // Runs the callbacks of the answers that arrived since the last call, in arrival order; how many ran.
    virtual std::size_t Drain() = 0;

    // Sends one call; `answer` runs once, inside a later Drain(). NotLoggedInException at once for an
    // authenticated call without a session ticket.
    virtual void Send(ApiCall call, AnswerCallback answer) = 0;

    void LoginWithCustomID(LoginWithCustomIDRequest request, ResultCallback<LoginResult> onSuccess,
                           ErrorCallback onError);
    void LoginWithFacebook(LoginWithFacebookRequest request, ResultCallback<LoginResult> onSuccess,
                           ErrorCallback onError);
    void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                    ResultCallback<UpdateUserTitleDisplayNameResult> onSuccess, ErrorCallback onError);
    void LinkCustomID(const LinkCustomIDRequest& request, ResultCallback<LinkCustomIDResult> onSuccess,
                      ErrorCallback onError);
    void GetPlayerProfile(const GetPlayerProfileRequest& request, ResultCallback<GetPlayerProfileResult> onSuccess,
                          ErrorCallback onError);
    void ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                            ResultCallback<ExecuteCloudScriptResult> onSuccess, ErrorCallback onError);
    void GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onSuccess,
                      ErrorCallback onError);
    void GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onSuccess,
                     ErrorCallback onError);
    void UpdateUserData(const UpdateUserDataRequest& request, ResultCallback<UpdateUserDataResult> onSuccess,
                        ErrorCallback onError);
    void LinkFacebookAccount(const LinkFacebookAccountRequest& request,
                             ResultCallback<LinkFacebookAccountResult> onSuccess, ErrorCallback onError);
    void UnlinkFacebookAccount(const UnlinkFacebookAccountRequest& request,
                               ResultCallback<UnlinkFacebookAccountResult> onSuccess, ErrorCallback onError);
    void LinkAndroidDeviceID(LinkAndroidDeviceIDRequest request, ResultCallback<LinkAndroidDeviceIDResult> onSuccess,
                             ErrorCallback onError);
    void LinkIOSDeviceID(LinkIOSDeviceIDRequest request, ResultCallback<LinkIOSDeviceIDResult> onSuccess,
                         ErrorCallback onError);
    void GetLeaderboard(const GetLeaderboardRequest& request, ResultCallback<GetLeaderboardResult> onSuccess,
                        ErrorCallback onError);
    void GetFriendLeaderboard(const GetFriendLeaderboardRequest& request,
                              ResultCallback<GetLeaderboardResult> onSuccess, ErrorCallback onError);
    void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                    ResultCallback<GetLeaderboardAroundPlayerResult> onSuccess, ErrorCallback onError);
    void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                ResultCallback<UpdatePlayerStatisticsResult> onSuccess, ErrorCallback onError);

    // The JSON object of a request or result record: its fields, without the optional ones left empty.
    template <class Record>
    static boost::json::object ObjectOf(const Record& record);
};

}  // namespace Platform::Backend

#include "platform/backend/IBackendClient-inl.h"
