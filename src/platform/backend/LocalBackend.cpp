#include "platform/backend/LocalBackend.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/backend/detail/LocalServer.h"

namespace Platform::Backend {

// The thread that answers the calls, one after another.
class LocalBackend::Worker {
public:
    using Deliver = std::function<void(AnswerCallback answer, Answer result)>;

    Worker(LocalBackendOptions options, Deliver deliver)
        : server_(std::move(options)), deliver_(std::move(deliver)), thread_([this] { Run(); }) {}

    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void Enqueue(ApiCall call, std::string sessionTicket, AnswerCallback answer) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(Pending{std::move(call), std::move(sessionTicket), std::move(answer)});
        }
        wake_.notify_one();
    }

private:
    struct Pending {
        ApiCall call;
        std::string sessionTicket;
        AnswerCallback answer;
    };

    void Run() {
        while (true) {
            Pending next;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !calls_.empty(); });
                if (stopping_) return;
                next = std::move(calls_.front());
                calls_.pop_front();
            }
            Answer result = server_.Respond(next.call, next.sessionTicket);
            deliver_(std::move(next.answer), std::move(result));
        }
    }

    detail::LocalServer server_;
    Deliver deliver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::deque<Pending> calls_;
    // Last: it starts running once everything above is made.
    std::thread thread_;
};

LocalBackend::LocalBackend(LocalBackendOptions options) : ClientBase(options.deviceId) {
    worker_ = std::make_unique<Worker>(std::move(options), [this](AnswerCallback answer, Answer result) {
        Post(std::move(answer), std::move(result));
    });
}

LocalBackend::~LocalBackend() { worker_.reset(); }

void LocalBackend::Transport(ApiCall call, const std::string& sessionTicket, AnswerCallback answer) {
    worker_->Enqueue(std::move(call), sessionTicket, std::move(answer));
}

}  // namespace Platform::Backend
