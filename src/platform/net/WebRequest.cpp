/*
 * Builds request values and answers the main thread's questions about a request in flight. The
 * byte counters and the abort flag are atomics shared with the side that runs the request, while
 * done_ and response_ are plain members that RequestControl::Complete sets on the main thread.
 */
#include "platform/net/WebRequest.h"

#include <algorithm>

namespace Platform::Net {

Request Request::Get(std::string url, std::chrono::milliseconds timeout) {
    Request request;
    request.url = std::move(url);
    request.timeout = timeout;
    return request;
}

Request Request::Texture(std::string url) {
    Request request;
    request.url = std::move(url);
    request.decodeTexture = true;
    return request;
}

Request Request::Post(std::string url, std::string body, std::string contentType, std::chrono::milliseconds timeout) {
    Request request;
    request.method = Method::Post;
    request.url = std::move(url);
    request.body = std::move(body);
    request.timeout = timeout;
    request.headers.emplace_back("Content-Type", std::move(contentType));
    return request;
}

WebRequest::WebRequest(Request request, std::function<void()> wake)
    : request_(std::move(request)), wake_(std::move(wake)) {}

float WebRequest::downloadProgress() const noexcept {
    if (done_) return 1.0f;
    const auto expected = expected_.load(std::memory_order_relaxed);
    if (expected == 0) return 0.0f;
    const auto received = received_.load(std::memory_order_relaxed);
    // The counters are read separately and may disagree, so the share is capped at 1. 512 of 2048
    // bytes gives 0.25.
    return std::min(1.0f, static_cast<float>(static_cast<double>(received) / static_cast<double>(expected)));
}

// The view points into response_.data: it has no terminating zero and must not outlive the
// request.
std::string_view WebRequest::text() const noexcept {
    return {reinterpret_cast<const char*>(response_.data.data()), response_.data.size()};
}

void WebRequest::Abort() {
    // The exchange returns the earlier flag, so a second call leaves before waking the client
    // again. Its release pairs with the acquire load in RequestControl::AbortRequested.
    if (done_ || abortRequested_.exchange(true, std::memory_order_acq_rel)) return;
    if (wake_) wake_();
}

}  // namespace Platform::Net
