#pragma once

// Web requests: what to fetch, and the request's state while it runs and once it is done.
//
//     auto request = Http::Client().Send(Request::Get(url, 2000ms), [](const WebRequest& done) {
//         if (done.isHttpError() || done.isNetworkError()) Fail(done.error());
//         else Use(done.text());
//     });
//
// A request runs on the client's worker thread. Its completion runs on the main thread, inside the client's
// Drain() that the engine loop calls once per frame; until then isDone() is false and the response is empty.
// Only downloadedBytes() and downloadProgress() move while the request runs.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/Image.h"

namespace Platform::Net {

// A GET request, or a POST of a body.
struct Request {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    // Sent with a POST.
    std::string body;
    // Zero: none. Otherwise the whole request, connection included, fails as the network error "Request timeout"
    // when it runs longer.
    std::chrono::milliseconds timeout{0};
    // A request that receives nothing (no header, no body byte) for this long, connecting included, fails as the
    // network error "Request timeout": a server that stops sending ends the request. Zero: never.
    std::chrono::milliseconds stallTimeout{30'000};
    // Sent as "name: value"; a name or value that holds CR or LF is refused when the request is sent.
    std::vector<std::pair<std::string, std::string>> headers;
    // Decode the body as a PNG or JPEG picture (on the worker), for texture().
    bool decodeTexture = false;
    // False: a redirect answer is the response itself (its status and body), so that no header goes to the
    // address it names.
    bool followRedirects = true;

    static Request Get(std::string url, std::chrono::milliseconds timeout = {});
    static Request Texture(std::string url);
    // A POST of `body` with a Content-Type header.
    static Request Post(std::string url, std::string body, std::string contentType,
                        std::chrono::milliseconds timeout = {});
};

namespace detail {
class RequestControl;
}

class WebRequest {
public:
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const Request& request() const noexcept { return request_; }
    const std::string& url() const noexcept { return request_.url; }

    // Any thread. Body bytes received so far.
    std::uint64_t downloadedBytes() const noexcept { return received_.load(std::memory_order_relaxed); }
    // Main thread. 0 to 1: the share of the announced body length received so far (0 while no length is known),
    // 1 once done.
    float downloadProgress() const noexcept;

    // Main thread, like everything below.
    bool isDone() const noexcept { return done_; }
    // The last response's status; 0 when none arrived.
    long responseCode() const noexcept { return response_.responseCode; }
    // The server answered with a status of 400 or above; the body is kept.
    bool isHttpError() const noexcept { return response_.responseCode >= 400; }
    // No complete response: refused, unreachable, timed out, aborted, too large, a forbidden redirect.
    bool isNetworkError() const noexcept { return response_.networkError; }
    // Empty on success: "HTTP/1.1 404 Not Found" for an error status, a fixed text for a network error.
    const std::string& error() const noexcept { return response_.error; }
    const std::vector<std::uint8_t>& data() const noexcept { return response_.data; }
    std::string_view text() const noexcept;
    // Texture requests that got a picture.
    const std::optional<Image>& texture() const noexcept { return response_.texture; }
    // Moves the picture out, for a completion that keeps it: texture() is empty afterwards.
    std::optional<Image> TakeTexture() noexcept { return std::exchange(response_.texture, std::nullopt); }

    // Main thread. Stops a request that is not done: it completes as the network error "Request aborted", on a
    // later Drain. Does nothing once the request is done or already aborted.
    void Abort();

    // The texts of the network errors.
    static constexpr std::string_view kAborted = "Request aborted";
    static constexpr std::string_view kTimeout = "Request timeout";
    static constexpr std::string_view kCannotConnect = "Cannot connect to destination host";
    static constexpr std::string_view kCannotResolve = "Cannot resolve destination host";
    static constexpr std::string_view kUnsupportedProtocol = "Unsupported protocol";
    static constexpr std::string_view kMalformedUrl = "Malformed URL";
    static constexpr std::string_view kTooManyRedirects = "Redirect limit exceeded";
    static constexpr std::string_view kTooLarge = "Response exceeds the maximum download size";
    static constexpr std::string_view kSslError = "Unable to complete SSL connection";
    static constexpr std::string_view kReceiveFailed = "Failed to receive data";
    static constexpr std::string_view kSendFailed = "Failed to transmit data";

private:
    friend class detail::RequestControl;

    struct Response {
        long responseCode = 0;
        bool networkError = false;
        std::string error;
        std::vector<std::uint8_t> data;
        std::optional<Image> texture;
    };

    WebRequest(Request request, std::function<void()> wake);

    Request request_;
    // Tells the client that runs the request to look at abortRequested_; set by the client, called on the main
    // thread only, so it must stay callable for as long as the client lives and do nothing after.
    std::function<void()> wake_;
    std::atomic<std::uint64_t> received_{0};
    std::atomic<std::uint64_t> expected_{0};
    std::atomic<bool> abortRequested_{false};
    bool done_ = false;
    Response response_;
};

// Runs on the main thread with the request done; it may take the response's picture.
using Completion = std::function<void(WebRequest&)>;

// The client behind web requests.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;

    // Starts the request. `onComplete` (may be empty) runs once, inside a later Drain(), however the request ends.
    // Throws ArgumentException for a header with CR or LF. Main thread.
    virtual std::shared_ptr<WebRequest> Send(Request request, Completion onComplete = {}) = 0;

    // Delivers the completions that arrived since the last call, in arrival order; see CompletionQueue::Drain.
    // Main thread, once per frame.
    virtual std::size_t Drain() = 0;
};

}  // namespace Platform::Net
