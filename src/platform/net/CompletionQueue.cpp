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
    std::lock_guard lock(mutex_);
    items_.clear();
}

std::size_t CompletionQueue::Size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace Platform::Net
