#pragma once

// The backend client over an HTTP client that answers with given bodies: how the targets feed answers to the code
// that reads them.

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/HttpBackendClient.h"
#include "platform/net/WebRequest.h"

namespace Fuzz {

// Answers the requests in turn with its bodies (status 200), then with a network error, at the next Drain.
class ScriptedHttp final : public Platform::Net::IHttpClient {
public:
    explicit ScriptedHttp(std::vector<std::string> bodies) : bodies_(std::move(bodies)) {}

    std::shared_ptr<Platform::Net::WebRequest> Send(Platform::Net::Request request,
                                                    Platform::Net::Completion onComplete) override;
    std::size_t Drain() override;

private:
    struct Due;
    std::vector<std::string> bodies_;
    std::size_t next_ = 0;
    std::vector<std::shared_ptr<Due>> due_;
};

// A client logged in by its first answer, whose next answer is `body`.
std::shared_ptr<Platform::Backend::HttpBackendClient> LoggedInClient(std::string body);

}  // namespace Fuzz
