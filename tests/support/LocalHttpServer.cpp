/*
 * Serves HTTP on loopback from a background thread while the test thread inspects requests and
 * holds or releases handlers. One mutex guards the request list, the held count and both flags,
 * and changed_ wakes the held handlers once a flag is set. Neither flag is ever cleared, so after
 * Release() or Stop() AwaitRelease() no longer blocks.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "support/Wait.h"

namespace Platform::Testing {

LocalHttpServer::LocalHttpServer() {
    server_.set_keep_alive_max_count(1);
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        requests_.push_back(RecordedRequest{request.method, request.path, request.headers});
        // Unhandled passes the request on to the routes; Handled would end it here.
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

LocalHttpServer::~LocalHttpServer() { Stop(); }

void LocalHttpServer::Start() {
    // Binding happens before the thread starts, so port_ is already set when serving begins.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LocalHttpServer: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so Stop() could not end it.
    if (!WaitUntil([this] { return server_.is_running(); })) {
        throw std::runtime_error("LocalHttpServer: the server did not start");
    }
}

void LocalHttpServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a handler that has just tested the flags but is not yet asleep
        // cannot miss the wake-up.
        stopping_ = true;
    }
    changed_.notify_all();
    // False before Start() and after an earlier Stop(), so the destructor may follow an explicit
    // Stop().
    if (thread_.joinable()) {
        server_.stop();
        thread_.join();
    }
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<LocalHttpServer::RecordedRequest> LocalHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LocalHttpServer::RequestCount(std::string_view path) const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& request : requests_) count += request.path == path ? 1 : 0;
    return count;
}

bool LocalHttpServer::AwaitRelease() {
    std::unique_lock lock(mutex_);
    ++held_;
    changed_.wait(lock, [this] { return released_ || stopping_; });
    --held_;
    // Stopping wins: when both flags are set the handler gets false.
    return !stopping_;
}

void LocalHttpServer::Release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

std::size_t LocalHttpServer::HeldCount() const {
    std::lock_guard lock(mutex_);
    return held_;
}

int LocalHttpServer::UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("LocalHttpServer: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then reads the choice back. The socket never
    // listens and is closed before returning, so the port is not reserved.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    if (!bound) throw std::runtime_error("LocalHttpServer: cannot find a free port");
    return ntohs(address.sin_port);
}

}  // namespace Platform::Testing
