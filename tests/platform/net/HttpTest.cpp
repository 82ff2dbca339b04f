/*
 * Checks that Http hands requests to whichever client is installed, and that one engine frame
 * drains that client. The fake client queues each request in Send and finishes it in Drain, so a
 * callback runs only once something drains. The installed client is state shared by the tests, so
 * each of them ends by setting it back to null.
 */
#include "platform/net/Http.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/net/detail/RequestControl.h"
#include "support/HeadlessEngine.h"

namespace Platform::Net {
namespace {

// Answers every request with an empty success at the next Drain.
class RecordingClient final : public IHttpClient {
public:
    std::shared_ptr<WebRequest> Send(Request request, Completion onComplete) override {
        auto sent = detail::RequestControl::Make(std::move(request), {});
        pending.emplace_back(sent, std::move(onComplete));
        return sent;
    }
    std::size_t Drain() override {
        // Moving the queue out first lets a callback send again: the new request goes into the
        // emptied `pending`, not the vector being walked, and waits for the next Drain.
        auto due = std::move(pending);
        for (auto& [request, onComplete] : due) {
            detail::RequestControl::Complete(*request, {});
            if (onComplete) onComplete(*request);
        }
        return due.size();
    }
    std::vector<std::pair<std::shared_ptr<WebRequest>, Completion>> pending;
};

TEST(HttpTest, TheInstalledClientSendsAndDrains) {
    auto client = std::make_shared<RecordingClient>();
    Http::SetClient(client);
    bool done = false;
    const auto request = Http::Send(Request::Get("http://example.invalid/"), [&](const WebRequest&) { done = true; });
    EXPECT_EQ(&Http::Client(), client.get());
    EXPECT_EQ(Http::Drain(), 1u);
    EXPECT_TRUE(done);
    EXPECT_TRUE(request->isDone());
    Http::SetClient(nullptr);
    // Client() returns a reference, so with null set it must still give some client, just not the
    // removed one.
    EXPECT_NE(&Http::Client(), client.get());
}

TEST(HttpTest, TheEngineLoopDrainsTheClientEveryFrame) {
    Testing::HeadlessEngine headless;
    auto client = std::make_shared<RecordingClient>();
    Http::SetClient(client);
    int completions = 0;
    Http::Send(Request::Get("http://example.invalid/"), [&](const WebRequest&) { ++completions; });
    EXPECT_EQ(completions, 0);
    headless.Frame();
    EXPECT_EQ(completions, 1);
    Http::Send(Request::Get("http://example.invalid/"), [&](const WebRequest&) { ++completions; });
    headless.Frame();
    EXPECT_EQ(completions, 2);
    Http::SetClient(nullptr);
}

}  // namespace
}  // namespace Platform::Net
