/*
 * Runs the curl client against a real HTTP server on the local machine. Send starts a transfer in
 * the background and returns a shared WebRequest at once; byte counts and progress move while it
 * runs, but the result and the completion arrive only when the test thread calls Drain. Most tests
 * therefore poll through WaitUntil, or use Fetch, which does the draining. Stalling routes hold a
 * response until the server is released, so a test can look at a transfer in a known half-finished
 * state without relying on timing.
 */
#include "platform/net/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/base/Exception.h"
#include "platform/net/TestImages.h"
#include "support/LocalHttpServer.h"
#include "support/Wait.h"

namespace Platform::Net {
namespace {

using namespace std::chrono_literals;
using Testing::LocalHttpServer;
using Testing::WaitUntil;

std::string Bytes(std::size_t count) { return std::string(count, 'x'); }

// Routes every test can use; a route that stalls waits for server.Release().
void AddRoutes(LocalHttpServer& server) {
    auto& s = server.server();
    s.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    // Answers with whichever code the path asks for, and with a body, so a test can see whether
    // error pages are kept.
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("page of " + std::string(req.matches[1]), "text/html");
    });
    // The target comes from the query as it is and may have another scheme, which the tests use to
    // aim a redirect at a file.
    s.Get("/redirect",
          [](const httplib::Request& req, httplib::Response& res) { res.set_redirect(req.get_param_value("to")); });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // Answers "<content type>|<body>".
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    s.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(Bytes(std::stoul(req.matches[1])), "application/octet-stream");
    });
    // Sends the body without announcing its length, so the client can't know the size beforehand.
    s.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const auto total = std::stoul(req.matches[1]);
        res.set_chunked_content_provider("application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
            // For a total of 1001 this gives ten parts of 100 bytes and, at offset 1000, one of 1
            // byte, which also ends the body.
            const auto part = Bytes(std::min<std::size_t>(100, total - offset));
            sink.write(part.data(), part.size());
            if (offset + part.size() == total) sink.done();
            return true;
        });
    });
    s.Get("/slow", [&server](const httplib::Request&, httplib::Response& res) {
        // Without a release the handler returns with no content set.
        if (server.AwaitRelease()) res.set_content("late", "text/plain");
    });
    // 400 of 1000 announced bytes, then the rest once released.
    s.Get("/held-length", [&server](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1000, "application/octet-stream",
                                 [&server](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The second call comes at offset 400 and waits here.
                                     // Returning false breaks the transfer off instead of
                                     // completing it.
                                     if (offset > 0 && !server.AwaitRelease()) return false;
                                     const auto part = Bytes(offset == 0 ? 400 : 600);
                                     sink.write(part.data(), part.size());
                                     return true;
                                 });
    });
    // 100 bytes of unknown length, then the end once released.
    s.Get("/held-chunked", [&server](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [&server](size_t offset, httplib::DataSink& sink) {
            // The second call sends nothing more: once released, it only marks the end of the
            // body.
            if (offset > 0) {
                if (!server.AwaitRelease()) return false;
                sink.done();
                return true;
            }
            const auto part = Bytes(100);
            sink.write(part.data(), part.size());
            return true;
        });
    });
    // Four parts of 10 bytes, 50 ms apart.
    s.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            // Only the three later parts wait, so the whole body takes at least 150 ms.
            if (offset > 0) std::this_thread::sleep_for(50ms);
            const auto part = Bytes(10);
            sink.write(part.data(), part.size());
            if (offset + part.size() == 40) sink.done();
            return true;
        });
    });
    s.Get("/png", [](const httplib::Request&, httplib::Response& res) {
        const auto png = TestImages::Png(2, 2, 4, TestImages::kQuad);
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The routes are in place before the server starts to accept requests.
        AddRoutes(server);
        server.Start();
    }

    // Sends the request and drains until its completion has run.
    std::shared_ptr<WebRequest> Fetch(Request request) {
        // A plain int is enough, because completions run inside Drain on this thread.
        int completions = 0;
        auto sent = client->Send(std::move(request), [&](const WebRequest&) { ++completions; });
        EXPECT_TRUE(WaitUntil([&] {
            client->Drain();
            return completions > 0;
        }));
        // Catches a completion that ran twice within a single Drain.
        EXPECT_EQ(completions, 1);
        return sent;
    }

    // Declared before the client so that it is destroyed after it: running transfers are given up
    // while their server still exists.
    LocalHttpServer server;
    std::unique_ptr<CurlHttpClient> client = std::make_unique<CurlHttpClient>();
};

TEST_F(CurlHttpClientTest, ABodyArrivesOnTheDrainingThread) {
    std::thread::id completedOn;
    bool done = false;
    auto request = client->Send(Request::Get(server.Url("/text")), [&](const WebRequest& r) {
        completedOn = std::this_thread::get_id();
        // The request must already count as done while its completion runs.
        done = r.isDone();
    });
    // Nothing has been drained yet, so the request is unfinished and its text empty even if the
    // answer has already come in.
    EXPECT_FALSE(request->isDone());
    EXPECT_TRUE(request->text().empty());
    ASSERT_TRUE(WaitUntil([&] { return client->Drain() > 0; }));

    EXPECT_TRUE(done);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_FALSE(request->isHttpError());
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "hello");
    EXPECT_EQ(request->downloadedBytes(), 5u);
    // Progress ends at exactly 1 for a finished download.
    EXPECT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(CurlHttpClientTest, AnEmptyBodyIsASuccess) {
    const auto request = Fetch(Request::Get(server.Url("/empty")));
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_FALSE(request->isHttpError() || request->isNetworkError());
    EXPECT_TRUE(request->data().empty());
}

TEST_F(CurlHttpClientTest, ErrorStatusesAreHttpErrorsThatKeepTheBody) {
    // The error text is the protocol, the code and the reason phrase. 499 has no standard phrase,
    // so its text ends after the code.
    const struct {
        int status;
        std::string error;
    } cases[] = {
        {400, "HTTP/1.1 400 Bad Request"},
        {404, "HTTP/1.1 404 Not Found"},
        {500, "HTTP/1.1 500 Internal Server Error"},
        {503, "HTTP/1.1 503 Service Unavailable"},
        {499, "HTTP/1.1 499"},
    };
    for (const auto& c : cases) {
        const auto request = Fetch(Request::Get(server.Url("/status/" + std::to_string(c.status))));
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_TRUE(request->isHttpError()) << c.status;
        EXPECT_FALSE(request->isNetworkError()) << c.status;
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(request->text(), "page of " + std::to_string(c.status));
    }
    // 399 is the last code that isn't an HTTP error; 400, the first that is, stands in the table
    // above.
    EXPECT_FALSE(Fetch(Request::Get(server.Url("/status/399")))->isHttpError());
}

TEST_F(CurlHttpClientTest, FailuresWithoutACompleteResponseAreNetworkErrors) {
    const auto port = std::to_string(server.port());
    // The ftp address uses the port on which the server does listen, so the expected error must
    // come from the scheme and not from a failed connection. The redirect to a file shows that the
    // limit on schemes also holds for the targets of redirects. The last address lacks its closing
    // bracket.
    const struct {
        std::string url;
        std::string_view error;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/text", WebRequest::kCannotConnect},
        {"ftp://127.0.0.1:" + port + "/text", WebRequest::kUnsupportedProtocol},
        {"file:///etc/hostname", WebRequest::kUnsupportedProtocol},
        {server.Url("/redirect?to=file:///etc/hostname"), WebRequest::kUnsupportedProtocol},
        {server.Url("/loop"), WebRequest::kTooManyRedirects},
        {"http://[::1/text", WebRequest::kMalformedUrl},
    };
    for (const auto& c : cases) {
        const auto request = Fetch(Request::Get(c.url));
        EXPECT_TRUE(request->isNetworkError()) << c.url;
        EXPECT_FALSE(request->isHttpError()) << c.url;
        EXPECT_EQ(request->error(), c.error) << c.url;
        // A redirect response that was received on the way doesn't leave a body behind.
        EXPECT_TRUE(request->data().empty()) << c.url;
    }
}

TEST_F(CurlHttpClientTest, RedirectsBetweenHttpAddressesAreFollowed) {
    const auto request = Fetch(Request::Get(server.Url("/redirect?to=" + server.Url("/text"))));
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello");
    // One hit on each route shows that the client went through the redirect once and did not
    // repeat either request.
    EXPECT_EQ(server.RequestCount("/redirect"), 1u);
    EXPECT_EQ(server.RequestCount("/text"), 1u);
}

TEST_F(CurlHttpClientTest, ARedirectIsTheAnswerWhenRedirectsAreNotFollowed) {
    auto sent = Request::Get(server.Url("/redirect?to=" + server.Url("/text")));
    sent.followRedirects = false;
    const auto request = Fetch(std::move(sent));
    // The 302 itself is the result, neither a network error nor a reason to contact the target.
    EXPECT_EQ(request->responseCode(), 302);
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_EQ(server.RequestCount("/text"), 0u);
}

TEST_F(CurlHttpClientTest, APostSendsItsBodyWithItsContentType) {
    // Past 1 KiB curl would otherwise wait for a "100 Continue" first.
    for (const std::string& body : {std::string(R"({"a":1})"), std::string(), Bytes(70'000)}) {
        const auto request = Fetch(Request::Post(server.Url("/echo"), body, "application/json"));
        EXPECT_EQ(request->responseCode(), 200);
        // The route echoes type and body, so the empty body must still arrive as a POST with its
        // content type.
        EXPECT_EQ(request->text(), "application/json|" + body);
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    // The third request carries the 70,000 bytes, the only body here large enough for curl to add
    // this header by itself.
    EXPECT_EQ(requests[2].headers.count("Expect"), 0u);
}

TEST_F(CurlHttpClientTest, ASlowServerRunsIntoTheTimeOut) {
    // The second argument limits the request as a whole. The server is never released here, so
    // only this limit can end the wait.
    const auto request = Fetch(Request::Get(server.Url("/slow"), 100ms));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error(), WebRequest::kTimeout);
    EXPECT_TRUE(request->data().empty());
}

TEST_F(CurlHttpClientTest, AServerThatStopsSendingRunsIntoTheStallLimit) {
    // Nothing at all, and 400 of 1000 announced bytes.
    for (const char* path : {"/slow", "/held-length"}) {
        auto stalling = Request::Get(server.Url(path));
        // No overall limit is given; this one measures the time without any progress.
        stalling.stallTimeout = 100ms;
        const auto request = Fetch(std::move(stalling));
        EXPECT_TRUE(request->isNetworkError()) << path;
        // A stall is reported with the same error as an overall time-out, and the 400 bytes that
        // did arrive don't turn it into a success.
        EXPECT_EQ(request->error(), WebRequest::kTimeout) << path;
    }
    // Parts that keep coming count as progress, however long the whole takes.
    auto trickle = Request::Get(server.Url("/trickle"));
    // Lies between the 50 ms gap and the 150 ms total: the request passes only if each part
    // restarts the clock.
    trickle.stallTimeout = 120ms;
    const auto request = Fetch(std::move(trickle));
    EXPECT_FALSE(request->isNetworkError()) << request->error();
    EXPECT_EQ(request->data().size(), 40u);
}

TEST_F(CurlHttpClientTest, AReleasedSlowServerIsWaitedForWithoutATimeOut) {
    bool done = false;
    const auto request = client->Send(Request::Get(server.Url("/slow")), [&](const WebRequest&) { done = true; });
    // Makes sure the request is really being held by the server before it is released.
    ASSERT_TRUE(WaitUntil([&] { return server.HeldCount() == 1; }));
    server.Release();
    ASSERT_TRUE(WaitUntil([&] {
        client->Drain();
        return done;
    }));
    EXPECT_EQ(request->text(), "late");
}

TEST_F(CurlHttpClientTest, HeadersAreSent) {
    auto request = Request::Get(server.Url("/text"));
    request.headers = {{"X-Token", "abc 123"}, {"Accept", "text/plain"}};
    Fetch(std::move(request));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& headers = requests[0].headers;
    ASSERT_EQ(headers.count("X-Token"), 1u);
    EXPECT_EQ(headers.find("X-Token")->second, "abc 123");
    // curl sends an Accept header of its own by default, so a count of one shows that the given
    // header replaces it and isn't added to it.
    ASSERT_EQ(headers.count("Accept"), 1u);
    EXPECT_EQ(headers.find("Accept")->second, "text/plain");
}

TEST_F(CurlHttpClientTest, HeadersThatWouldSplitTheRequestAreRefused) {
    // Covers line breaks in the value and in the name, a colon in the name, an empty name, and a
    // nul in the value. The last string needs its explicit length, or it would end at the nul.
    const std::pair<std::string, std::string> cases[] = {
        {"X-A", "v\r\nX-Injected: 1"},   {"X-A", "v\n"}, {"X-A\r\nX-B", "v"}, {"X-A: v", "w"}, {"", "v"},
        {"X-A", std::string("v\0w", 3)},
    };
    for (const auto& header : cases) {
        auto request = Request::Get(server.Url("/text"));
        request.headers = {header};
        // The refusal comes straight from Send as an exception, not later through a completion.
        EXPECT_THROW(client->Send(std::move(request)), ArgumentException) << header.first;
    }
}

TEST_F(CurlHttpClientTest, ProgressMovesWhileTheBodyArrives) {
    const auto request = client->Send(Request::Get(server.Url("/held-length")));
    // Both numbers are read without a Drain, so they are updated while the transfer runs. The test
    // waits for both, as they need not change at the same moment.
    ASSERT_TRUE(WaitUntil([&] { return request->downloadedBytes() == 400 && request->downloadProgress() > 0; }));
    // 400 of the 1000 announced bytes.
    EXPECT_FLOAT_EQ(request->downloadProgress(), 0.4f);
    client->Drain();
    // Draining in the middle of a transfer finishes nothing.
    EXPECT_FALSE(request->isDone());

    server.Release();
    ASSERT_TRUE(WaitUntil([&] {
        client->Drain();
        return request->isDone();
    }));
    EXPECT_EQ(request->downloadedBytes(), 1000u);
    EXPECT_EQ(request->data().size(), 1000u);
    EXPECT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(CurlHttpClientTest, ProgressOfABodyOfUnknownLengthStaysAtZeroUntilDone) {
    const auto request = client->Send(Request::Get(server.Url("/held-chunked")));
    ASSERT_TRUE(WaitUntil([&] { return request->downloadedBytes() == 100; }));
    // With no announced length there is nothing to divide by, so progress stays at 0 although 100
    // bytes are here, and jumps to 1 at the end.
    EXPECT_EQ(request->downloadProgress(), 0.0f);
    server.Release();
    ASSERT_TRUE(WaitUntil([&] {
        client->Drain();
        return request->isDone();
    }));
    EXPECT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(CurlHttpClientTest, ADownloadAbortedHalfWayCompletesOnceAsAborted) {
    int completions = 0;
    const auto request =
        client->Send(Request::Get(server.Url("/held-chunked")), [&](const WebRequest&) { ++completions; });
    ASSERT_TRUE(WaitUntil([&] { return request->downloadedBytes() == 100; }));
    // Abort only asks for the end: the completion still runs through Drain, like that of any other
    // request.
    request->Abort();
    ASSERT_TRUE(WaitUntil([&] {
        client->Drain();
        return completions > 0;
    }));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error(), WebRequest::kAborted);
    // The 100 bytes already received are not handed out.
    EXPECT_TRUE(request->data().empty());

    // A second Abort on a finished request changes nothing.
    request->Abort();
    server.Release();
    // A complete request on the same client drains several times if needed, which gives a stray
    // second completion of the aborted one the chance to show up.
    Fetch(Request::Get(server.Url("/text")));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->error(), WebRequest::kAborted);
}

TEST_F(CurlHttpClientTest, ARequestAbortedAtOnceNeverReachesItsEnd) {
    int completions = 0;
    const auto request = client->Send(Request::Get(server.Url("/slow")), [&](const WebRequest&) { ++completions; });
    // Comes right after Send, so the transfer may not even have started. The completion must run
    // in that case too.
    request->Abort();
    ASSERT_TRUE(WaitUntil([&] {
        client->Drain();
        return completions > 0;
    }));
    EXPECT_EQ(request->error(), WebRequest::kAborted);
}

TEST_F(CurlHttpClientTest, BodiesAboveTheMaximumSizeAreCut) {
    // Replaces the client of the fixture, as the limit is an option given at construction.
    client = std::make_unique<CurlHttpClient>(HttpClientOptions{.maxDownloadBytes = 1000});
    const struct {
        std::string path;
        bool tooLarge;
    } cases[] = {
        {"/bytes/1000", false},  {"/bytes/1001", true},   {"/chunked/1000", false},
        {"/chunked/1001", true}, {"/chunked/5000", true},
    };
    for (const auto& c : cases) {
        const auto request = Fetch(Request::Get(server.Url(c.path)));
        EXPECT_EQ(request->isNetworkError(), c.tooLarge) << c.path;
        EXPECT_EQ(request->error(), c.tooLarge ? WebRequest::kTooLarge : "") << c.path;
        // A body that is too large is dropped whole, not shortened to the limit.
        EXPECT_EQ(request->data().size(), c.tooLarge ? 0u : 1000u) << c.path;
    }
}

TEST_F(CurlHttpClientTest, TextureRequestsDecodeThePicture) {
    const auto png = Fetch(Request::Texture(server.Url("/png")));
    ASSERT_TRUE(png->texture());
    EXPECT_EQ(png->texture()->width, 2);
    EXPECT_EQ(png->texture()->pixels, TestImages::kQuadPixels);

    // A body that can't be decoded is no error of the request: the texture is empty and the text
    // can still be read.
    const auto notAPicture = Fetch(Request::Texture(server.Url("/text")));
    EXPECT_FALSE(notAPicture->texture());
    EXPECT_FALSE(notAPicture->isNetworkError() || notAPicture->isHttpError());
    EXPECT_EQ(notAPicture->text(), "hello");

    const auto missing = Fetch(Request::Texture(server.Url("/status/404")));
    EXPECT_FALSE(missing->texture());
    EXPECT_TRUE(missing->isHttpError());

    // The same picture fetched by a plain Get isn't decoded; only a texture request asks for that.
    EXPECT_FALSE(Fetch(Request::Get(server.Url("/png")))->texture());
}

TEST_F(CurlHttpClientTest, ManyRequestsRunSideBySide) {
    std::vector<std::shared_ptr<WebRequest>> requests;
    int completions = 0;
    for (int i = 0; i < 20; ++i) {
        // Odd indexes ask for the text and even ones for a 404, so a response given to the wrong
        // request shows up in its code.
        requests.push_back(client->Send(Request::Get(server.Url(i % 2 ? "/text" : "/status/404")),
                                        [&](const WebRequest&) { ++completions; }));
    }
    // Drain may deliver the completions in any grouping, so the test waits for the total.
    ASSERT_TRUE(WaitUntil([&] {
        client->Drain();
        return completions == 20;
    }));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(requests[i]->responseCode(), i % 2 ? 200 : 404);
}

TEST_F(CurlHttpClientTest, AClientGoneWithRequestsRunningCompletesNothing) {
    bool completed = false;
    const auto request = client->Send(Request::Get(server.Url("/slow")), [&](const WebRequest&) { completed = true; });
    // The transfer is under way at the server when the client goes, not merely waiting to start.
    ASSERT_TRUE(WaitUntil([&] { return server.HeldCount() == 1; }));
    // Has to return even though the server still holds the response.
    client.reset();
    // The caller shares ownership of the request, so it outlives the client and may still be
    // aborted. It then stays unfinished for good, since nobody is left to drain it.
    request->Abort();
    EXPECT_FALSE(completed);
    EXPECT_FALSE(request->isDone());
}

TEST_F(CurlHttpClientTest, AClientDestroyedByACompletionRunsNoMoreOfThem) {
    int completions = 0;
    // Destroys the client from inside its own Drain, so after this call Drain must not use the
    // client again.
    const auto destroy = [&](const WebRequest&) {
        ++completions;
        client.reset();
    };
    const auto first = client->Send(Request::Get(server.Url("/text")), destroy);
    const auto second = client->Send(Request::Get(server.Url("/text")), destroy);
    // Both bodies of 5 bytes have arrived, though their completions may not be queued yet.
    ASSERT_TRUE(WaitUntil([&] { return first->downloadedBytes() == 5 && second->downloadedBytes() == 5; }));
    // Gives both completions time to be queued, so that the single Drain below finds two and has
    // one to drop.
    std::this_thread::sleep_for(5ms);
    client->Drain();
    // The second completion was dropped along with the client.
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace Platform::Net
