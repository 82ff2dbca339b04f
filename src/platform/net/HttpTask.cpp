#include "platform/net/HttpTask.h"

#include "platform/net/Http.h"

namespace Platform::Net {

Task<std::shared_ptr<const WebRequest>> SendAsync(Request request) {
    TaskSource<std::shared_ptr<const WebRequest>> source;
    // The completion runs in a later Drain, so the request is in the holder by then.
    auto holder = std::make_shared<std::shared_ptr<const WebRequest>>();
    *holder = Http::Send(std::move(request), [source, holder](const WebRequest& done) {
        std::shared_ptr<const WebRequest> finished = std::move(*holder);
        if (done.isNetworkError()) {
            source.SetException(std::make_exception_ptr(IOException(done.error())));
        } else {
            source.SetResult(std::move(finished));
        }
    });
    return source.task();
}

}  // namespace Platform::Net
