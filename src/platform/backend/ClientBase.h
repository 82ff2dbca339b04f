#pragma once

// What every backend client shares: the title id, the device identifier, the session ticket of the last
// successful login and the refusal of authenticated calls without one, and the queue through which answers made
// on other threads reach the main thread. A client implements Transport and answers each call once: on the main
// thread inside Drain(), or from any thread through Post().

#include <string>

#include "platform/backend/IBackendClient.h"
#include "platform/net/CompletionQueue.h"

namespace Platform::Backend {

class ClientBase : public IBackendClient {
public:
    void SetTitleId(std::string titleId) override;
    const std::string& TitleId() const override { return titleId_; }
    bool IsClientLoggedIn() const override { return !sessionTicket_.empty(); }
    void ForgetAllCredentials() override;
    // The one given when made; else the engine's device identifier.
    std::string DeviceId() const override;

    std::size_t Drain() override;
    void Send(ApiCall call, AnswerCallback answer) final;

protected:
    explicit ClientBase(std::string deviceId = {}) : deviceId_(std::move(deviceId)) {}

    // Sends the call, with the session ticket when it is an authenticated one (empty otherwise). May throw, and
    // the throw reaches the caller.
    virtual void Transport(ApiCall call, const std::string& sessionTicket, AnswerCallback answer) = 0;
    // Any thread: `answer` runs with `result` in the next Drain().
    void Post(AnswerCallback answer, Answer result);

private:
    Net::CompletionQueue answers_;
    std::string titleId_;
    std::string deviceId_;
    std::string sessionTicket_;
};

}  // namespace Platform::Backend
