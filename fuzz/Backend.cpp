/*
 * Plays an HTTP server from a list of bodies, with no network involved. Send settles each
 * request's answer at once but only queues it, and Drain then completes the queued requests and
 * calls their callbacks, so nothing is answered until someone drains. LoggedInClient builds a
 * backend client on top of this and spends the first body on its login.
 */
#include "Backend.h"

#include "platform/net/detail/RequestControl.h"

namespace Fuzz {

using Platform::Net::detail::RequestControl;

struct ScriptedHttp::Due {
    std::shared_ptr<Platform::Net::WebRequest> request;
    Platform::Net::Completion onComplete;
    RequestControl::Response response;
};

std::shared_ptr<Platform::Net::WebRequest> ScriptedHttp::Send(Platform::Net::Request request,
                                                              Platform::Net::Completion onComplete) {
    auto due = std::make_shared<Due>();
    due->request = RequestControl::Make(std::move(request), {});
    due->onComplete = std::move(onComplete);
    due->response.responseCode = 200;
    // The body is taken at sending, so answers follow the order of the Send calls. With two
    // bodies, a third request gets the network error.
    if (next_ < bodies_.size()) {
        const std::string& body = bodies_[next_++];
        due->response.data.assign(body.begin(), body.end());
    } else {
        due->response.networkError = true;
        due->response.error = std::string(Platform::Net::WebRequest::kCannotConnect);
    }
    due_.push_back(due);
    return due->request;
}

std::size_t ScriptedHttp::Drain() {
    // The queue is emptied before any callback runs, because a callback may send again. Such a
    // request waits for the next Drain and is not in the returned count, and the loop's list never
    // changes under it.
    const auto now = std::move(due_);
    due_.clear();
    for (const auto& due : now) {
        // The response goes into the request first, so the callback receives a completed one.
        RequestControl::Complete(*due->request, std::move(due->response));
        if (due->onComplete) due->onComplete(*due->request);
    }
    return now.size();
}

std::shared_ptr<Platform::Backend::HttpBackendClient> LoggedInClient(std::string body) {
    constexpr std::string_view kLogin =
        R"({"code":200,"status":"OK","data":{"PlayFabId":"A1","SessionTicket":"T","NewlyCreated":false}})";
    auto http = std::make_shared<ScriptedHttp>(std::vector<std::string>{std::string(kLogin), std::move(body)});
    auto client = std::make_shared<Platform::Backend::HttpBackendClient>(
        Platform::Backend::HttpBackendOptions{.baseUrl = "https://backend.test", .http = http, .deviceId = "device"});
    // The login uses up the first body here, which leaves `body` for the caller's first request.
    client->LoginWithCustomID({}, {}, {});
    client->Drain();
    return client;
}

}  // namespace Fuzz
