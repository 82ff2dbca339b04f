#pragma once

// The real HTTP client: libcurl's multi interface on one worker thread. Only http and https are spoken, redirects
// are followed between them only, and bodies are bounded in size.

#include <cstdint>
#include <memory>

#include "platform/net/WebRequest.h"

namespace Platform::Net {

struct HttpClientOptions {
    // A body above this fails as the network error "Response exceeds the maximum download size", as soon as its
    // announced length or the bytes received pass it.
    std::uint64_t maxDownloadBytes = std::uint64_t{64} << 20;
    long maxRedirects = 10;
};

class CurlHttpClient final : public IHttpClient {
public:
    explicit CurlHttpClient(HttpClientOptions options = {});
    // Stops the worker at once; requests still running end without completion, completions not drained are dropped.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<WebRequest> Send(Request request, Completion onComplete = {}) override;
    std::size_t Drain() override;

private:
    class Worker;

    std::shared_ptr<Worker> worker_;
};

}  // namespace Platform::Net
