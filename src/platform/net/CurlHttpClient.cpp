/*
 * Runs HTTP transfers through one libcurl multi handle on a background thread and hands their
 * results to the thread that drains. Send checks the headers, queues the request and wakes the
 * worker; Run turns queued requests into easy handles, drives them and ends them on completion,
 * abort or stall. Finish packs the outcome into a queued completion, and Drain runs it to fill the
 * WebRequest and call its callback. A mutex covers the incoming list and the stop flag, while the
 * active transfers belong to the worker thread, which must be joined before the multi handle is
 * cleaned up.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/net/CompletionQueue.h"
#include "platform/net/detail/RequestControl.h"

namespace Platform::Net {

using detail::RequestControl;

namespace {

// The function-local static runs the global setup on the first call, even with threads racing, and
// keeps its result, so a failed setup is not retried and later calls throw the same error.
void InitCurlOnce() {
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) throw InvalidOperationException(std::string("libcurl: ") + curl_easy_strerror(result));
}

std::string_view ReasonPhrase(long status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Range Not Satisfiable";
        case 422: return "Unprocessable Entity";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        default: return {};
    }
}

// A status without a known phrase gives just the number: 404 becomes "HTTP/1.1 404 Not Found", 599
// becomes "HTTP/1.1 599".
std::string HttpErrorText(long status) {
    std::string text = "HTTP/1.1 " + std::to_string(status);
    const auto reason = ReasonPhrase(status);
    if (!reason.empty()) text.append(" ").append(reason);
    return text;
}

// Maps curl's codes to the fixed texts of WebRequest, several codes sharing one text where the
// cause is the same kind; other codes get curl's own wording. The worker passes the abort and
// timeout codes itself when it ends a transfer, so those read the same as when curl reports them.
std::string NetworkErrorText(CURLcode code) {
    switch (code) {
        case CURLE_ABORTED_BY_CALLBACK: return std::string(WebRequest::kAborted);
        case CURLE_OPERATION_TIMEDOUT: return std::string(WebRequest::kTimeout);
        case CURLE_COULDNT_CONNECT: return std::string(WebRequest::kCannotConnect);
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return std::string(WebRequest::kCannotResolve);
        case CURLE_UNSUPPORTED_PROTOCOL: return std::string(WebRequest::kUnsupportedProtocol);
        case CURLE_URL_MALFORMAT: return std::string(WebRequest::kMalformedUrl);
        case CURLE_TOO_MANY_REDIRECTS: return std::string(WebRequest::kTooManyRedirects);
        case CURLE_FILESIZE_EXCEEDED: return std::string(WebRequest::kTooLarge);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE: return std::string(WebRequest::kSslError);
        case CURLE_SEND_ERROR: return std::string(WebRequest::kSendFailed);
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_WEIRD_SERVER_REPLY: return std::string(WebRequest::kReceiveFailed);
        default: return curl_easy_strerror(code);
    }
}

// The explicit length 3 keeps the NUL in the search set; a view made from the bare literal would
// end before it.
bool HasLineBreakOrNul(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos; }

// Each header becomes one "Name: value" C string in Begin, so a line break would start another
// header line, a NUL would cut the text short, and a colon in the name would move the split
// between name and value.
void CheckHeaders(const Request& request) {
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || name.find(':') != name.npos || HasLineBreakOrNul(name) || HasLineBreakOrNul(value)) {
            throw ArgumentException("Invalid request header \"" + name + "\"");
        }
    }
}

}  // namespace

class CurlHttpClient::Worker {
public:
    explicit Worker(const HttpClientOptions& options) : options_(options), multi_(curl_multi_init()) {
        if (multi_ == nullptr) throw InvalidOperationException("libcurl: cannot make a multi handle");
    }

    ~Worker() {
        Stop();
        curl_multi_cleanup(multi_);
    }

    // Call once, after construction: the thread uses the mutex and lists, which must exist before
    // Run touches them.
    void Start() {
        thread_ = std::thread([this] { Run(); });
    }

    // Only the first call wakes and joins, so the destructor may call this again after the client
    // already has. Must not run on the worker thread, which cannot join itself.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
        }
        // Without the wakeup the loop could sleep out its poll, up to a second, before seeing the
        // flag.
        curl_multi_wakeup(multi_);
        if (thread_.joinable()) thread_.join();
    }

    void Enqueue(std::shared_ptr<WebRequest> request, Completion onComplete) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(Pending{std::move(request), std::move(onComplete)});
        }
        // A wakeup sent while the worker is not polling makes its next poll return at once, so a
        // request queued in between is not left waiting.
        curl_multi_wakeup(multi_);
    }

    void Wake() { curl_multi_wakeup(multi_); }

    // Filled by Finish on the worker thread and emptied by the client's Drain; it has its own
    // lock, apart from mutex_.
    CompletionQueue completions;

private:
    struct Pending {
        std::shared_ptr<WebRequest> request;
        Completion onComplete;
    };

    using Clock = std::chrono::steady_clock;

    // Worker thread only, but for the request's atomics.
    struct Transfer {
        Pending pending;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::vector<std::uint8_t> body;
        std::uint64_t maxBytes = 0;
        // Set when OnWrite refuses data. Curl then reports a plain write error, so Finish needs
        // this flag to name the real cause.
        bool tooLarge = false;
        // When something last arrived (or the transfer began); the stall limit counts from there.
        Clock::time_point lastReceived = Clock::now();

        // A limit of zero or less turns the check off. With a limit of 5000 ms, 4999 ms of silence
        // passes and 5000 ms counts as stalled.
        bool Stalled(Clock::time_point now) const {
            const auto limit = pending.request->request().stallTimeout;
            return limit.count() > 0 && now - lastReceived >= limit;
        }

        ~Transfer() {
            // The easy handle goes first, as it still refers to the header list. If it was added
            // to the multi handle, it must have been removed from there before this runs.
            if (easy != nullptr) curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
        }
    };

    // Returning fewer bytes than offered makes curl fail the transfer. A body of exactly maxBytes
    // is accepted; one byte more is refused before it is stored.
    static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (transfer.body.size() + bytes > transfer.maxBytes) {
            transfer.tooLarge = true;
            return 0;
        }
        // An exception must not unwind through curl's C code, so running out of memory is reported
        // as a body that is too large.
        try {
            transfer.body.insert(transfer.body.end(), data, data + bytes);
        } catch (const std::bad_alloc&) {
            transfer.tooLarge = true;
            return 0;
        }
        RequestControl::SetReceived(*transfer.pending.request, transfer.body.size());
        transfer.lastReceived = Clock::now();
        return bytes;
    }

    // Headers are not kept here; they count as activity for the stall limit. Returning less than
    // the full size would fail the transfer.
    static size_t OnHeader(char*, size_t size, size_t count, void* user) {
        static_cast<Transfer*>(user)->lastReceived = Clock::now();
        return size * count;
    }

    // Curl calls this regularly, also while no data moves. An unknown total arrives as 0, and a
    // nonzero return ends the transfer with CURLE_ABORTED_BY_CALLBACK.
    static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t) {
        auto& transfer = *static_cast<Transfer*>(user);
        RequestControl::SetExpected(*transfer.pending.request,
                                    static_cast<std::uint64_t>(std::max<curl_off_t>(0, downloadTotal)));
        return RequestControl::AbortRequested(*transfer.pending.request) ? 1 : 0;
    }

    // Each pass starts new requests, ends aborted ones, lets curl work, collects finished
    // transfers, then ends stalled ones and sleeps until socket activity, a wakeup or the time
    // limit.
    void Run() {
        while (true) {
            std::vector<Pending> incoming;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                // Swapping the list out lets Begin run without the lock, so Enqueue does not wait
                // for it.
                incoming.swap(incoming_);
            }
            for (auto& pending : incoming) Begin(std::move(pending));
            for (auto it = active_.begin(); it != active_.end();) {
                if (RequestControl::AbortRequested(*(*it)->pending.request)) {
                    // Moved out before the erase, so the transfer lives on until its handle is
                    // removed and Finish has read it.
                    auto transfer = std::move(*it);
                    it = active_.erase(it);
                    curl_multi_remove_handle(multi_, transfer->easy);
                    Finish(*transfer, CURLE_ABORTED_BY_CALLBACK);
                } else {
                    ++it;
                }
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                // Copied out now because the message is no longer valid once its handle is removed
                // from the multi handle.
                const CURL* easy = message->easy_handle;
                const CURLcode result = message->data.result;
                auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& t) { return t->easy == easy; });
                if (it == active_.end()) continue;
                auto transfer = std::move(*it);
                active_.erase(it);
                curl_multi_remove_handle(multi_, transfer->easy);
                Finish(*transfer, result);
            }
            curl_multi_poll(multi_, nullptr, 0, EndStalled(), nullptr);
        }
        // Transfers still running at the stop get no completion. Their handles leave the multi
        // handle before clear() destroys them.
        for (auto& transfer : active_) curl_multi_remove_handle(multi_, transfer->easy);
        active_.clear();
    }

    // Ends the transfers that received nothing for their stall limit; answers how long the next poll may wait, so
    // that the next one to stall is seen in time.
    int EndStalled() {
        const auto now = Clock::now();
        // Upper bound for the sleep when no transfer is due to stall sooner.
        auto wait = std::chrono::milliseconds(1000);
        for (auto it = active_.begin(); it != active_.end();) {
            Transfer& transfer = **it;
            if (transfer.Stalled(now)) {
                auto stalled = std::move(*it);
                it = active_.erase(it);
                curl_multi_remove_handle(multi_, stalled->easy);
                Finish(*stalled, CURLE_OPERATION_TIMEDOUT);
                continue;
            }
            if (const auto limit = transfer.pending.request->request().stallTimeout; limit.count() > 0) {
                // Rounded up so that the poll does not end just before the limit: with a 5000 ms
                // limit and 4700.4 ms of silence, 299.6 ms remain and the wait is 300.
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(transfer.lastReceived + limit - now);
                wait = std::min(wait, left);
            }
            ++it;
        }
        return static_cast<int>(std::max<std::int64_t>(1, wait.count()));
    }

    // Either adds the transfer to active_ or reports a failure through Finish; on the early
    // returns the local transfer frees what was built so far.
    void Begin(Pending pending) {
        auto transfer = std::make_unique<Transfer>();
        transfer->pending = std::move(pending);
        transfer->maxBytes = options_.maxDownloadBytes;
        if (RequestControl::AbortRequested(*transfer->pending.request)) {
            Finish(*transfer, CURLE_ABORTED_BY_CALLBACK);
            return;
        }
        const Request& request = transfer->pending.request->request();
        transfer->easy = curl_easy_init();
        if (transfer->easy == nullptr) {
            Finish(*transfer, CURLE_OUT_OF_MEMORY);
            return;
        }
        for (const auto& [name, value] : request.headers) {
            // "Name:" would remove curl's own header of that name; "Name;" sends it empty.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            // A failed append returns null and leaves the old list intact, so the result is
            // checked before it replaces the list that the transfer must free.
            curl_slist* longer = curl_slist_append(transfer->headers, line.c_str());
            if (longer == nullptr) {
                Finish(*transfer, CURLE_OUT_OF_MEMORY);
                return;
            }
            transfer->headers = longer;
        }
        if (request.method == Request::Method::Post) {
            // Without this curl waits for a "100 Continue" before sending a larger body.
            curl_slist* longer = curl_slist_append(transfer->headers, "Expect:");
            if (longer == nullptr) {
                Finish(*transfer, CURLE_OUT_OF_MEMORY);
                return;
            }
            transfer->headers = longer;
        }
        CURL* easy = transfer->easy;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        if (request.method == Request::Method::Post) {
            // The body lives in the request, which the transfer holds until it finishes.
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        // Keeps curl from using signals for its timeouts, which does not suit a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options_.maxRedirects);
        // Refuses a body whose announced length is over the limit; OnWrite covers one that
        // announces no length.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxDownloadBytes));
        if (request.timeout.count() > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
        // Curl does not copy this list, so it stays with the transfer until the easy handle is
        // gone.
        if (transfer->headers != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::OnWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        // Progress callbacks are off by default; without this OnProgress would not be called.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Worker::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            Finish(*transfer, CURLE_FAILED_INIT);
            return;
        }
        active_.push_back(std::move(transfer));
    }

    // Runs on the worker thread and consumes the transfer's body and pending request. Works
    // without an easy handle too, for requests that ended before one was made.
    void Finish(Transfer& transfer, CURLcode result) {
        RequestControl::Response response;
        if (transfer.easy != nullptr) curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.responseCode);
        if (result == CURLE_OK) {
            response.data = std::move(transfer.body);
            // A status of 400 or above sets the error text but not networkError, and the body is
            // still delivered.
            if (response.responseCode >= 400) {
                response.error = HttpErrorText(response.responseCode);
            } else if (transfer.pending.request->request().decodeTexture) {
                // Decoding happens here, on the worker thread, so the draining thread does not
                // spend time on it.
                response.texture = DecodeImage(response.data);
            }
        } else {
            response.networkError = true;
            response.error = transfer.tooLarge ? std::string(WebRequest::kTooLarge) : NetworkErrorText(result);
        }
        completions.Push([pending = std::move(transfer.pending), response = std::move(response)]() mutable {
            // The response is stored first, so the callback sees a completed request.
            RequestControl::Complete(*pending.request, std::move(response));
            if (pending.onComplete) pending.onComplete(*pending.request);
        });
    }

    const HttpClientOptions options_;
    // Used by the worker thread while it runs; other threads may only call curl_multi_wakeup on
    // it.
    CURLM* const multi_;
    std::thread thread_;
    // Guards stopping_ and incoming_.
    std::mutex mutex_;
    bool stopping_ = false;
    std::vector<Pending> incoming_;
    // Held by pointer because curl keeps each Transfer's address for its callbacks, and the vector
    // moves its elements as it grows or shrinks.
    std::vector<std::unique_ptr<Transfer>> active_;
};

CurlHttpClient::CurlHttpClient(HttpClientOptions options) {
    // Must come before the Worker, whose constructor already makes a curl handle.
    InitCurlOnce();
    worker_ = std::make_shared<Worker>(options);
    worker_->Start();
}

CurlHttpClient::~CurlHttpClient() {
    worker_->Stop();
    // Cleared after the join, when the worker can push no more completions.
    worker_->completions.Clear();
}

std::shared_ptr<WebRequest> CurlHttpClient::Send(Request request, Completion onComplete) {
    CheckHeaders(request);
    // The request may outlive the client. The weak pointer keeps it from holding the worker alive,
    // and waking does nothing once the worker is gone.
    auto webRequest = RequestControl::Make(std::move(request), [weak = std::weak_ptr<Worker>(worker_)] {
        if (auto worker = weak.lock()) worker->Wake();
    });
    worker_->Enqueue(webRequest, std::move(onComplete));
    return webRequest;
}

std::size_t CurlHttpClient::Drain() {
    // A completion may destroy this client; the queue must outlive the drain.
    const auto worker = worker_;
    return worker->completions.Drain();
}

}  // namespace Platform::Net
