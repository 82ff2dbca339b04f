/*
 * Answers API calls from an embedded server on a thread of its own, so the caller does not wait
 * for the database. Transport queues a call, the worker takes the queue in order, and each answer
 * goes through Post to the base class, where Drain picks it up. The mutex guards the queue and the
 * two flags, while the server itself is used by the worker thread alone once it has been built.
 */
#include "platform/backend/LocalBackend.h"

#include <chrono>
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

    // Until every call enqueued so far has been answered, or the time is up.
    void WaitUntilAnswered(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        // A call being answered has already left the queue, so an empty queue alone would not
        // prove that its answer is there.
        answered_.wait_for(lock, limit, [this] { return calls_.empty() && !busy_; });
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
                // Checked before the queue: with three calls waiting, a stop leaves all three.
                if (stopping_) return;
                next = std::move(calls_.front());
                calls_.pop_front();
                busy_ = true;
            }
            // Runs without the lock, so Enqueue can add calls while the database works.
            Answer result = server_.Respond(next.call, next.sessionTicket);
            deliver_(std::move(next.answer), std::move(result));
            {
                std::lock_guard lock(mutex_);
                // Cleared after the delivery, so a waiting Drain finds the answer already posted.
                busy_ = false;
            }
            answered_.notify_all();
        }
    }

    detail::LocalServer server_;
    Deliver deliver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable answered_;
    bool stopping_ = false;
    // A call is being answered.
    bool busy_ = false;
    std::deque<Pending> calls_;
    // Last: it starts running once everything above is made.
    std::thread thread_;
};

LocalBackend::LocalBackend(LocalBackendOptions options)
    : ClientBase(options.deviceId), answerByNextDrain_(options.answerByNextDrain) {
    worker_ = std::make_unique<Worker>(std::move(options), [this](AnswerCallback answer, Answer result) {
        Post(std::move(answer), std::move(result));
    });
}

// Joins the worker while the base class that its answers are posted to still exists.
LocalBackend::~LocalBackend() { worker_.reset(); }

std::size_t LocalBackend::Drain() {
    // Bounded, so that a database held by another program holds a frame back only so long.
    if (answerByNextDrain_) worker_->WaitUntilAnswered(std::chrono::seconds(5));
    return ClientBase::Drain();
}

void LocalBackend::Transport(ApiCall call, const std::string& sessionTicket, AnswerCallback answer) {
    worker_->Enqueue(std::move(call), sessionTicket, std::move(answer));
}

}  // namespace Platform::Backend
