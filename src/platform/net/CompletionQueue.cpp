#include "platform/net/CompletionQueue.h"

namespace Platform::Net {

void CompletionQueue::Push(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(work));
}

std::size_t CompletionQueue::Drain() {
    std::size_t due = Size();
    std::size_t ran = 0;
    for (; ran < due; ++ran) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            // The work may have cleared the queue.
            if (items_.empty()) break;
            work = std::move(items_.front());
            items_.pop_front();
        }
        work();
    }
    return ran;
}

void CompletionQueue::Clear() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(items_);
    }
    // Destroyed outside the lock: what the work holds may push more work as it goes.
}

std::size_t CompletionQueue::Size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace Platform::Net
