/*
 * Checks what the promises of NetworkManager settle with, from two sides. One fixture sends real
 * requests to a local HTTP server and turns frames in Settle until the promise leaves its pending
 * state. The other installs a client that records requests and delivers the test's own responses
 * at its next drain, so timing, progress and finishing order are under control. ValueOf and
 * RejectionOf then read the outcome through handlers that run during the call, which is why they
 * are meant for promises that have already settled.
 */
#include "core/services/NetworkManager.h"

#include "platform/net/TestImages.h"
#include "support/HeadlessEngine.h"
#include "support/LocalHttpServer.h"
#include "support/PromiseExpectations.h"
#include "support/Wait.h"

#include "platform/engine/GameObject.h"
#include "platform/net/Http.h"
#include "platform/net/detail/RequestControl.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OrvaneFramework;
using Platform::Net::Http;
using Platform::Net::WebRequest;
using Platform::Net::detail::RequestControl;
using TestSupport::MessageOf;

// The handler writes to a local variable, so the promise must already be settled when this is
// called. A resolved promise leaves the marker text, which matches none of the expected errors.
template <class T>
std::string RejectionOf(const IPromise<T>& promise) {
    std::string message = "<not rejected>";
    promise.Catch([&](const std::exception_ptr& error) { message = MessageOf(error); });
    return message;
}

// Gives T{} when the promise was not resolved: an empty string, or nullptr for a texture. That is
// why the picture tests check for nullptr before they use or compare the result.
template <class T>
T ValueOf(const IPromise<T>& promise) {
    T value{};
    promise.Done([&](const T& result) { value = result; });
    return value;
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class NetworkManagerTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        net = Platform::GameObject::Create("Net")->AddComponent<NetworkManager>();
    }
    // Frames until the promise settles (the requests run on the client's worker).
    template <class T>
    void Settle(const IPromise<T>& promise) {
        // A frame runs before each look at the state. ASSERT_TRUE leaves only this helper on a
        // timeout; the calling test goes on and fails at its own expectations.
        ASSERT_TRUE(Platform::Testing::WaitUntil([&] {
            Frame();
            return promise.CurrentState() != PromiseState::Pending;
        }));
    }

    // Belongs to its GameObject, so the pointer must not be used once that object is destroyed.
    NetworkManager* net = nullptr;
};

// Against a server on this machine, through the real client.
class NetworkManagerServerTest : public NetworkManagerTest {
protected:
    void SetUp() override {
        NetworkManagerTest::SetUp();
        auto& routes = server.server();
        routes.Get("/text",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        routes.Get("/empty",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
        // The error page has a body of its own, so the tests can tell that a rejection carries the
        // status line and not this text.
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/html");
        });
        routes.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        routes.Get("/quad.png", [](const httplib::Request&, httplib::Response& res) {
            const auto png = Platform::Net::TestImages::Png(2, 2, 4, Platform::Net::TestImages::kQuad);
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        // The routes are in place before the server starts, so no request can arrive ahead of its
        // handler.
        server.Start();
    }

    Platform::Testing::LocalHttpServer server;
};

TEST_F(NetworkManagerServerTest, GetResolvesWithTheBodyOrRejectsWithTheErrorText) {
    struct Case {
        std::string url;
        const char* body;
        const char* error;
    };
    // Exactly one of body and error is set in each row, and a null body selects the rejection
    // check. "/empty" answers with success and still rejects, because Get treats a body of no
    // bytes as a failure. The last row uses a port on which nothing listens.
    const Case cases[] = {
        {server.Url("/text"), "hello", nullptr},
        {server.Url("/missing"), nullptr, "HTTP/1.1 404 Not Found"},
        {server.Url("/broken"), nullptr, "HTTP/1.1 500 Internal Server Error"},
        {server.Url("/empty"), nullptr, "Empty response"},
        {"http://127.0.0.1:" + std::to_string(Platform::Testing::LocalHttpServer::UnusedPort()) + "/text", nullptr,
         "Cannot connect to destination host"},
    };
    for (const Case& c : cases) {
        const auto got = net->Get(c.url, 5);
        Settle(got);
        if (c.body) {
            EXPECT_EQ(ValueOf(got), c.body) << c.url;
        } else {
            EXPECT_EQ(RejectionOf(got), c.error) << c.url;
        }
    }
}

TEST_F(NetworkManagerServerTest, ADownloadedPictureIsATextureKeptByItsAddress) {
    const auto first = net->DownloadImage(server.Url("/quad.png"));
    Settle(first);
    Platform::Texture2D* texture = ValueOf(first);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->texture()->image().pixels()[3], Platform::Color32(10, 20, 30, 40));

    // Resolved before another frame runs, with the same texture pointer and the server's count
    // still at 1: the second call is answered from what the first one kept.
    const auto again = net->DownloadImage(server.Url("/quad.png"));
    EXPECT_RESOLVED(again);
    EXPECT_EQ(ValueOf(again), texture);
    EXPECT_EQ(server.RequestCount("/quad.png"), 1u);

    // "/text" answers 200 with "hello", which is no picture, and the rejection reads the same as
    // for an empty body. Only the first pair spells out its type; the list takes its element type
    // from it.
    for (const auto& [path, error] : {std::pair{"/text", "Empty response"}, {"/missing", "HTTP/1.1 404 Not Found"}}) {
        const auto failed = net->DownloadImage(server.Url(path));
        Settle(failed);
        EXPECT_EQ(RejectionOf(failed), error) << path;
    }
}

TEST_F(NetworkManagerServerTest, DownloadRawResolvesWithTheBodysBytes) {
    const auto raw = net->DownloadRaw(server.Url("/text"));
    Settle(raw);
    EXPECT_EQ(Text(ValueOf(raw)), "hello");
    const auto empty = net->DownloadRaw(server.Url("/empty"));
    Settle(empty);
    EXPECT_EQ(RejectionOf(empty), "Empty response");
}

// Completes each request when and how the test says, at the next drain.
class ScriptedClient final : public Platform::Net::IHttpClient {
public:
    // One request as the manager sent it. The request is shared with the caller of Send, so
    // changes made through this handle are seen on both sides.
    struct Sent {
        std::shared_ptr<WebRequest> request;
        Platform::Net::Completion onComplete;
    };
    // Nothing is answered here. The position in `sent` is the index that Complete takes, so the
    // first request is 0.
    std::shared_ptr<WebRequest> Send(Platform::Net::Request request, Platform::Net::Completion onComplete) override {
        auto made = RequestControl::Make(std::move(request), {});
        sent.push_back({made, std::move(onComplete)});
        return made;
    }
    // Only queues the response; the request is untouched until Drain runs within a frame.
    void Complete(std::size_t index, RequestControl::Response response) {
        due.emplace_back(index, std::move(response));
    }
    std::size_t Drain() override {
        // The queue is moved out first, so a response queued by a completion handler waits for the
        // next drain and does not disturb this loop.
        auto now = std::move(due);
        for (auto& [index, response] : now) {
            // The response is stored in the request before the handler runs, since the handler
            // gets nothing but the request to read it from.
            RequestControl::Complete(*sent[index].request, std::move(response));
            if (sent[index].onComplete) sent[index].onComplete(*sent[index].request);
        }
        return now.size();
    }

    // Entries are never removed, so an index stays valid for the whole test.
    std::vector<Sent> sent;
    std::vector<std::pair<std::size_t, RequestControl::Response>> due;
};

class NetworkManagerScriptedTest : public NetworkManagerTest {
protected:
    void SetUp() override {
        NetworkManagerTest::SetUp();
        Http::SetClient(client);
    }
    void TearDown() override {
        // Done while the engine still exists, so the scripted client does not carry over into the
        // next test.
        Http::SetClient(nullptr);
        NetworkManagerTest::TearDown();
    }
    static RequestControl::Response Ok(std::string body) {
        RequestControl::Response response;
        response.responseCode = 200;
        response.data.assign(body.begin(), body.end());
        return response;
    }

    std::shared_ptr<ScriptedClient> client = std::make_shared<ScriptedClient>();
};

TEST_F(NetworkManagerScriptedTest, GetHandsItsTimeOutToTheRequestAndATimeOutRejects) {
    // The request reaches the client within the call, before a frame runs. The argument is in
    // seconds: 2 becomes 2000 ms.
    const auto got = net->Get("http://example.invalid/sheet", 2);
    ASSERT_EQ(client->sent.size(), 1u);
    EXPECT_EQ(client->sent[0].request->request().timeout, std::chrono::milliseconds(2000));
    RequestControl::Response timedOut;
    timedOut.networkError = true;
    timedOut.error = WebRequest::kTimeout;
    client->Complete(0, timedOut);
    Frame();
    EXPECT_EQ(RejectionOf(got), "Request timeout");

    // Zero is passed on as zero, not replaced by a default.
    net->Get("http://example.invalid/sheet", 0);
    EXPECT_EQ(client->sent[1].request->request().timeout, std::chrono::milliseconds(0));
}

TEST_F(NetworkManagerScriptedTest, DownloadRawReportsBytesAndProgressOncePerFrameWhileTheyChange) {
    std::vector<std::int64_t> bytes;
    std::vector<float> shares, sharesWithoutCallback;
    const auto raw = net->DownloadRaw("http://example.invalid/a", [&](std::int64_t count) { bytes.push_back(count); });
    raw.Progress([&](float share) { shares.push_back(share); });
    const auto bare = net->DownloadRaw("http://example.invalid/b");
    bare.Progress([&](float share) { sharesWithoutCallback.push_back(share); });
    // The expected size is what turns a byte count into a share: 40 of 100 gives 0.4.
    for (auto& sent : client->sent) RequestControl::SetExpected(*sent.request, 100);

    // One frame for each value. The starting 0 and the repeated 40 are no change and report
    // nothing, so four frames give two reports: 40 and 100 bytes, or 0.4 and 1.0.
    for (const std::uint64_t received : {0u, 40u, 40u, 100u}) {
        for (auto& sent : client->sent) RequestControl::SetReceived(*sent.request, received);
        Frame();
    }
    EXPECT_EQ(bytes, (std::vector<std::int64_t>{40, 100}));
    EXPECT_EQ(shares, (std::vector<float>{0.4f, 1.0f}));
    // Progress reaches the promise whether or not a byte callback was given.
    EXPECT_EQ(sharesWithoutCallback, shares);

    // Finishing adds no further byte report: the count is still 2 after two more frames.
    client->Complete(0, Ok("done"));
    Frames(2);
    EXPECT_EQ(Text(ValueOf(raw)), "done");
    EXPECT_EQ(bytes.size(), 2u);
}

TEST_F(NetworkManagerScriptedTest, TheFirstOfTwoDownloadsOfOneAddressToFinishIsKept) {
    const std::string url = "http://example.invalid/quad.png";
    const auto first = net->DownloadImage(url);
    const auto second = net->DownloadImage(url);
    // Both calls send a request, because nothing is kept for the address until a download has
    // finished.
    ASSERT_EQ(client->sent.size(), 2u);
    auto picture = [](std::uint8_t red) {
        RequestControl::Response response = Ok("png");
        // The response carries a ready image, so the body "png" need not be a real picture.
        response.texture = Platform::Net::Image{1, 1, {{red, 0, 0, 255}}};
        return response;
    };
    // Drain works in queue order, so the second request finishes first although both complete in
    // the same frame. Each caller gets a texture of its own, and the second one's is the one kept.
    client->Complete(1, picture(1));
    client->Complete(0, picture(2));
    Frame();
    ASSERT_NE(ValueOf(first), nullptr);
    ASSERT_NE(ValueOf(second), nullptr);
    EXPECT_NE(ValueOf(first), ValueOf(second));
    const auto cached = net->DownloadImage(url);
    EXPECT_RESOLVED(cached);
    EXPECT_EQ(ValueOf(cached), ValueOf(second));
    EXPECT_EQ(client->sent.size(), 2u);
}

TEST_F(NetworkManagerScriptedTest, ACompletionAfterTheModuleIsGoneSettlesNothing) {
    const auto got = net->Get("http://example.invalid/late", 2);
    // The frame lets the destruction take effect before the response arrives. The client still
    // calls the completion handler, which then has to leave the promise pending.
    Platform::Object::Destroy(net->gameObject());
    Frame();
    client->Complete(0, Ok("late"));
    Frame();
    EXPECT_PENDING(got);
}

}  // namespace
