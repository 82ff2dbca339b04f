#pragma once

// An HTTP server on 127.0.0.1 on a free port, for tests of clients.
//
//     LocalHttpServer server;
//     server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
//         res.set_content("hi", "text/plain");
//     });
//     server.Start();
//     client.Send(Request::Get(server.Url("/hello")));
//
// Routes are added before Start(). Every request is recorded before it is routed. A handler that must stall (a slow
// server, a download cut half-way) calls AwaitRelease(), which returns when the test calls Release() or the server
// stops; Stop() (also the destructor) releases every held handler, then waits for all of them. Connections are not
// kept alive, so stopping never waits for an idle client.

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Platform::Testing {

class LocalHttpServer {
public:
    struct RecordedRequest {
        std::string method;
        std::string path;
        httplib::Headers headers;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& server() { return server_; }

    // Binds a free port and serves on a thread of its own; throws std::runtime_error when it cannot.
    void Start();
    void Stop();

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(std::string_view path) const;

    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount(std::string_view path) const;

    // For handlers: blocks until Release() or Stop(); true when released, false when the server stops.
    bool AwaitRelease();
    // Lets every handler held now and later go on.
    void Release();
    // How many handlers are waiting in AwaitRelease() now.
    std::size_t HeldCount() const;

    // A port on 127.0.0.1 on which nothing listens, for refused connections.
    static int UnusedPort();

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool stopping_ = false;
    std::size_t held_ = 0;
    std::vector<RecordedRequest> requests_;
};

}  // namespace Platform::Testing
