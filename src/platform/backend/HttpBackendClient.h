#pragma once

// The backend client over the service's HTTP API: every call is
//
//     POST {base}/Client/{Api}      Content-Type: application/json      X-Authorization: <ticket> (but the logins)
//     {"code":200,"status":"OK","data":{...}}        or        {"code":400,...,"error":"...","errorCode":1001,...}
//
// where the base is https://{titleId}.playfabapi.com, or a base address given (a server speaking the same API).
// A call that gets no envelope back (time-out, refused or closed connection, a redirect, any other body) fails
// as ServiceUnavailable. Redirects are never followed, so the ticket goes to the base's host only. Answers are
// delivered by Drain() on the main thread. Nothing is written to the log.

#include <chrono>
#include <memory>
#include <string>

#include "platform/backend/ClientBase.h"
#include "platform/net/WebRequest.h"

namespace Platform::Backend {

struct HttpBackendOptions {
    // "https://host[:port][/path]"; plain http only to this machine (localhost, 127.0.0.1, [::1]). Empty: the
    // service's address for the title id.
    std::string baseUrl{};
    // For each call, connection included.
    std::chrono::milliseconds timeout{10'000};
    // The HTTP client the calls go through; empty: one of its own.
    std::shared_ptr<Net::IHttpClient> http{};
    // Empty: the engine's device identifier.
    std::string deviceId{};
};

class HttpBackendClient final : public ClientBase {
public:
    // ArgumentException for a base address that is not http(s), or plain http to another machine.
    explicit HttpBackendClient(HttpBackendOptions options = {});

    std::size_t Drain() override;

    // The address the calls of this title go to.
    std::string BaseUrl() const;

private:
    void Transport(ApiCall call, const std::string& sessionTicket, AnswerCallback answer) override;

    HttpBackendOptions options_;
};

// The answer that an HTTP response carries: the envelope's data or error, else ServiceUnavailable.
Answer ReadEnvelope(const Net::WebRequest& response);

}  // namespace Platform::Backend
