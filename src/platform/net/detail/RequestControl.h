#pragma once

// What an IHttpClient implementation does to the requests it runs.

#include "platform/net/WebRequest.h"

namespace Platform::Net::detail {

class RequestControl {
public:
    using Response = WebRequest::Response;

    static std::shared_ptr<WebRequest> Make(Request request, std::function<void()> wake) {
        return std::shared_ptr<WebRequest>(new WebRequest(std::move(request), std::move(wake)));
    }
    static bool AbortRequested(const WebRequest& request) {
        return request.abortRequested_.load(std::memory_order_acquire);
    }
    // Any thread, while the request runs.
    static void SetReceived(WebRequest& request, std::uint64_t bytes) {
        request.received_.store(bytes, std::memory_order_relaxed);
    }
    static void SetExpected(WebRequest& request, std::uint64_t bytes) {
        request.expected_.store(bytes, std::memory_order_relaxed);
    }
    // Main thread: the request is done with this response.
    static void Complete(WebRequest& request, Response response) {
        request.response_ = std::move(response);
        request.done_ = true;
    }
};

}  // namespace Platform::Net::detail
