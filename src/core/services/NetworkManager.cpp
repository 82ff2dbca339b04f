/*
 * Sends text, picture and raw byte requests and hands each result back as a promise. The
 * completions share one pattern: return if the module is gone, reject a failed request with its
 * own error, reject an empty result, else resolve. Each callback holds a weak reference to alive_,
 * which expires when the module is destroyed. Pictures also go through a cache that is read before
 * sending and filled on arrival, and raw downloads have a coroutine that polls the request for
 * progress.
 */
#include "core/services/NetworkManager.h"

#include <chrono>
#include <string_view>
#include <utility>

#include "core/app/ModuleRegistry.h"
#include "platform/base/Exception.h"
#include "platform/net/Http.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Texture.h"

namespace OrvaneFramework {

TOWER_MODULE(NetworkManager, INetworkManager)

namespace {

constexpr std::string_view kEmptyResponse = "Empty response";

bool Failed(const Platform::Net::WebRequest& request) { return request.isHttpError() || request.isNetworkError(); }

std::exception_ptr Error(std::string_view message) {
    return Platform::MakeError<Platform::Exception>(std::string(message));
}

// The picture's pixels become the texture's without a copy: the texture is made empty, then takes them.
Platform::Texture2D* MakeTexture(Platform::Net::Image picture) {
    Platform::Texture2D* texture = Platform::Texture2D::Create(0, 0);
    texture->texture()->SetImage(Platform::Render::Image(picture.width, picture.height, std::move(picture.pixels)));
    return texture;
}

}  // namespace

IPromise<std::string> NetworkManager::Get(std::string_view url, int timeoutSeconds) {
    auto promise = Promise<std::string>::Create();
    // Widened before multiplying, because the product can exceed a 32-bit int: 3,000,000 s is
    // 3,000,000,000 ms.
    const auto timeout = std::chrono::milliseconds(std::int64_t{timeoutSeconds} * 1000);
    Platform::Net::Http::Send(Platform::Net::Request::Get(std::string(url), timeout),
                              [promise, alive = std::weak_ptr<int>(alive_)](const Platform::Net::WebRequest& done) {
                                  if (alive.expired()) return;
                                  if (Failed(done)) {
                                      promise.Reject(Error(done.error()));
                                  } else if (done.text().empty()) {
                                      promise.Reject(Error(kEmptyResponse));
                                  } else {
                                      promise.Resolve(std::string(done.text()));
                                  }
                              });
    return promise;
}

IPromise<Platform::Texture2D*> NetworkManager::DownloadImage(std::string_view url) {
    // An entry whose texture pointer is empty counts as a miss and is downloaded again. Calls made
    // before the first download arrives also miss, so each sends its own request.
    if (const auto cached = downloadedTextures_.find(url); cached != downloadedTextures_.end() && cached->second) {
        return Promise<Platform::Texture2D*>::Resolved(cached->second.get());
    }
    auto promise = Promise<Platform::Texture2D*>::Create();
    auto arrived = [this, promise, alive = std::weak_ptr<int>(alive_)](Platform::Net::WebRequest& done) {
        // This test must come first: the callback holds a plain this, which is valid only while
        // alive_ exists.
        if (alive.expired()) return;
        if (Failed(done)) {
            promise.Reject(Error(done.error()));
            return;
        }
        if (!done.texture()) {
            promise.Reject(Error(kEmptyResponse));
            return;
        }
        // Taking the picture out changes the request, which is why this callback receives it as
        // non-const. The check above must precede the dereference.
        Platform::Texture2D* texture = MakeTexture(*done.TakeTexture());
        auto& kept = downloadedTextures_[done.url()];
        // When two downloads of one address overlap, the first to arrive stays in the cache, and
        // the later caller still gets its own texture.
        if (!kept) kept = texture;
        promise.Resolve(texture);
    };
    Platform::Net::Http::Send(Platform::Net::Request::Texture(std::string(url)), std::move(arrived));
    return promise;
}

IPromise<std::vector<std::uint8_t>> NetworkManager::DownloadRaw(std::string_view url,
                                                                std::function<void(std::int64_t)> progressBytes) {
    auto promise = Promise<std::vector<std::uint8_t>>::Create();
    auto request =
        Platform::Net::Http::Send(Platform::Net::Request::Get(std::string(url)),
                                  [promise, alive = std::weak_ptr<int>(alive_)](const Platform::Net::WebRequest& done) {
                                      if (alive.expired()) return;
                                      if (Failed(done)) {
                                          promise.Reject(Error(done.error()));
                                      } else if (done.data().empty()) {
                                          promise.Reject(Error(kEmptyResponse));
                                      } else {
                                          promise.Resolve(done.data());
                                      }
                                  });
    // The coroutine shares ownership of the request and holds a copy of the promise, so both last
    // as long as the polling does.
    StartCoroutine(ReportProgress(std::move(request), promise, std::move(progressBytes)));
    return promise;
}

// The parameters are taken by value so that they live in the coroutine's frame; references to
// DownloadRaw's locals would dangle once it returns.
Platform::Routine NetworkManager::ReportProgress(std::shared_ptr<Platform::Net::WebRequest> request,
                                                 Promise<std::vector<std::uint8_t>> promise,
                                                 std::function<void(std::int64_t)> progressBytes) {
    float lastProgress = 0;
    std::uint64_t lastBytes = 0;
    // The loop ends as soon as the request is done, so the last reported count can be below the
    // final size. The promise, not the progress, tells the caller that the transfer has ended.
    while (!request->isDone()) {
        const std::uint64_t bytes = request->downloadedBytes();
        // The callback is optional, and calling an empty std::function would throw. As lastBytes
        // starts at 0, nothing is reported until the first bytes arrive.
        if (progressBytes && bytes != lastBytes) {
            lastBytes = bytes;
            progressBytes(static_cast<std::int64_t>(bytes));
        }
        const float progress = request->downloadProgress();
        // Only a pending promise is given progress, so one that is already settled gets no further
        // reports.
        if (promise.CurrentState() == PromiseState::Pending && progress != lastProgress) {
            promise.ReportProgress(progress);
            lastProgress = progress;
        }
        // Suspends between polls; without it the loop would hold its thread until the request is
        // done.
        co_await nullptr;
    }
}

}  // namespace OrvaneFramework
