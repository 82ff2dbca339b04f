/*
 * Turns the typed client calls into one generic exchange. Each public method names its API and
 * hands its request record to the Call template, which builds a JSON ApiCall, gives it to the
 * client's virtual Send, and later turns the Answer back into a typed result or an error. The
 * logins and the device-link calls first fill an empty title id or device id from the client.
 * Nothing is kept here between calls: what must last until the answer travels inside the callback
 * given to Send.
 */
#include <exception>
#include <string>
#include <utility>

#include "platform/backend/IBackendClient.h"
#include "platform/json/Json.h"

namespace Platform::Backend {

namespace {

// Result is deduced from the type of onSuccess, so a method's callback type decides how its answer
// is decoded. An exception thrown by Send, such as NotLoggedInException, goes straight to the
// caller instead of reaching onError.
template <class Result, class Request>
void Call(IBackendClient& client, std::string_view api, const Request& request, ResultCallback<Result> onSuccess,
          ErrorCallback onError) {
    // The record is turned into JSON now, so the request need not outlive this call. A login is
    // marked as unauthenticated; otherwise ClientBase::Send would refuse it while no ticket is
    // held, which is just when it is needed.
    ApiCall call{std::string(api), IBackendClient::ObjectOf(request), !IsLogin(api)};
    // The lambda runs after this function has returned, so it owns both callbacks. The name is
    // captured as a view, not a copy: callers must pass text that lives as long as the program, as
    // the string literals below do.
    client.Send(std::move(call), [api, onSuccess = std::move(onSuccess), onError = std::move(onError)](Answer answer) {
        // Either callback may be empty, and that outcome is then dropped silently. The variant's
        // only other alternative is the JSON object, which the std::get below relies on.
        if (auto* error = std::get_if<BackendError>(&answer)) {
            if (onError) onError(*error);
            return;
        }
        Result result;
        // Only the decoding is inside the try. With onSuccess in it too, an exception from the
        // caller's own code would be reported as an unreadable answer, and onError would run after
        // onSuccess had begun.
        try {
            result = Json::FromValue<Result>(boost::json::value(std::move(std::get<boost::json::object>(answer))));
        } catch (const std::exception& e) {
            // The data of a success envelope that is not the call's result is no answer at all.
            if (onError)
                onError(BackendError::Unavailable("Unreadable answer to " + std::string(api) + ": " + e.what()));
            return;
        }
        if (onSuccess) onSuccess(result);
    });
}

}  // namespace

// An exact, case-sensitive match. A new login method must be added here as well: ClientBase::Send
// would otherwise refuse it while no ticket is held, and would not keep the ticket that its answer
// carries.
bool IsLogin(std::string_view api) { return api == "LoginWithCustomID" || api == "LoginWithFacebook"; }

// Taken by value because the title id is filled into it. An id already in the request wins over
// the client's.
void IBackendClient::LoginWithCustomID(LoginWithCustomIDRequest request, ResultCallback<LoginResult> onSuccess,
                                       ErrorCallback onError) {
    if (request.TitleId.empty()) request.TitleId = TitleId();
    Call(*this, "LoginWithCustomID", request, std::move(onSuccess), std::move(onError));
}

// Follows the same title id rule as LoginWithCustomID.
void IBackendClient::LoginWithFacebook(LoginWithFacebookRequest request, ResultCallback<LoginResult> onSuccess,
                                       ErrorCallback onError) {
    if (request.TitleId.empty()) request.TitleId = TitleId();
    Call(*this, "LoginWithFacebook", request, std::move(onSuccess), std::move(onError));
}

// Not a login, so ClientBase::Send throws at once when no ticket is held; the same goes for every
// method below.
void IBackendClient::UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                                ResultCallback<UpdateUserTitleDisplayNameResult> onSuccess,
                                                ErrorCallback onError) {
    Call(*this, "UpdateUserTitleDisplayName", request, std::move(onSuccess), std::move(onError));
}

void IBackendClient::LinkCustomID(const LinkCustomIDRequest& request, ResultCallback<LinkCustomIDResult> onSuccess,
                                  ErrorCallback onError) {
    Call(*this, "LinkCustomID", request, std::move(onSuccess), std::move(onError));
}

void IBackendClient::GetPlayerProfile(const GetPlayerProfileRequest& request,
                                      ResultCallback<GetPlayerProfileResult> onSuccess, ErrorCallback onError) {
    Call(*this, "GetPlayerProfile", request, std::move(onSuccess), std::move(onError));
}

void IBackendClient::ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                        ResultCallback<ExecuteCloudScriptResult> onSuccess, ErrorCallback onError) {
    Call(*this, "ExecuteCloudScript", request, std::move(onSuccess), std::move(onError));
}

void IBackendClient::GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onSuccess,
                                  ErrorCallback onError) {
    Call(*this, "GetTitleData", request, std::move(onSuccess), std::move(onError));
}

void IBackendClient::GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onSuccess,
                                 ErrorCallback onError) {
    Call(*this, "GetUserData", request, std::move(onSuccess), std::move(onError));
}

void IBackendClient::UpdateUserData(const UpdateUserDataRequest& request,
                                    ResultCallback<UpdateUserDataResult> onSuccess, ErrorCallback onError) {
    Call(*this, "UpdateUserData", request, std::move(onSuccess), std::move(onError));
}

void IBackendClient::LinkFacebookAccount(const LinkFacebookAccountRequest& request,
                                         ResultCallback<LinkFacebookAccountResult> onSuccess, ErrorCallback onError) {
    Call(*this, "LinkFacebookAccount", request, std::move(onSuccess), std::move(onError));
}

void IBackendClient::UnlinkFacebookAccount(const UnlinkFacebookAccountRequest& request,
                                           ResultCallback<UnlinkFacebookAccountResult> onSuccess,
                                           ErrorCallback onError) {
    Call(*this, "UnlinkFacebookAccount", request, std::move(onSuccess), std::move(onError));
}

// An empty id is replaced by the client's DeviceId(), written into this by-value copy of the
// request.
void IBackendClient::LinkAndroidDeviceID(LinkAndroidDeviceIDRequest request,
                                         ResultCallback<LinkAndroidDeviceIDResult> onSuccess, ErrorCallback onError) {
    if (request.AndroidDeviceId.empty()) request.AndroidDeviceId = DeviceId();
    Call(*this, "LinkAndroidDeviceID", request, std::move(onSuccess), std::move(onError));
}

void IBackendClient::LinkIOSDeviceID(LinkIOSDeviceIDRequest request, ResultCallback<LinkIOSDeviceIDResult> onSuccess,
                                     ErrorCallback onError) {
    if (request.DeviceId.empty()) request.DeviceId = DeviceId();
    Call(*this, "LinkIOSDeviceID", request, std::move(onSuccess), std::move(onError));
}

void IBackendClient::GetLeaderboard(const GetLeaderboardRequest& request,
                                    ResultCallback<GetLeaderboardResult> onSuccess, ErrorCallback onError) {
    Call(*this, "GetLeaderboard", request, std::move(onSuccess), std::move(onError));
}

// Shares its result type with GetLeaderboard, so one success callback can serve both;
// GetLeaderboardAroundPlayer has a result type of its own.
void IBackendClient::GetFriendLeaderboard(const GetFriendLeaderboardRequest& request,
                                          ResultCallback<GetLeaderboardResult> onSuccess, ErrorCallback onError) {
    Call(*this, "GetFriendLeaderboard", request, std::move(onSuccess), std::move(onError));
}

void IBackendClient::GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                                ResultCallback<GetLeaderboardAroundPlayerResult> onSuccess,
                                                ErrorCallback onError) {
    Call(*this, "GetLeaderboardAroundPlayer", request, std::move(onSuccess), std::move(onError));
}

void IBackendClient::UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                            ResultCallback<UpdatePlayerStatisticsResult> onSuccess,
                                            ErrorCallback onError) {
    Call(*this, "UpdatePlayerStatistics", request, std::move(onSuccess), std::move(onError));
}

}  // namespace Platform::Backend
