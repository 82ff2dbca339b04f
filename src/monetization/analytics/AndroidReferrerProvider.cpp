#include "monetization/analytics/AndroidReferrerProvider.h"

#include <memory>
#include <mutex>
#include <string>

#include "core/app/ModuleRegistry.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/device/InstallReferrer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace OrvaneFramework {

namespace {

using Platform::Device::IInstallReferrerService;
using Platform::Device::InstallReferrerInfo;

void Settle(const Promise<InstallReferrer>& promise, const InstallReferrerInfo& info) {
    Platform::Debug::Log("AndroidReferrerProvider referrer: " + info.referrer);
    if (!info.error.empty() || info.referrer.empty()) {
        Platform::Debug::LogError(Platform::Format("Deferred Deep Link Error!\n{0}\nIs Exception: {1}", info.error,
                                                   Platform::ToString(info.isException)));
        const std::string message = info.error.empty() ? std::string("Empty referrer") : info.error;
        promise.Reject(std::make_exception_ptr(Platform::Exception(message)), true);
        return;
    }
    promise.Resolve(InstallReferrer{info.referrer, info.referrerClickTime, info.installTime}, true);
}

// One call's handler: it settles with the first answer that reaches it and then takes itself off the event, so
// that handlers do not pile up call after call, each later answer hitting settled promises.
struct OneAnswer {
    std::mutex mutex;
    Platform::EventToken token;
    bool answered = false;
};

}  // namespace

IPromise<InstallReferrer> AndroidReferrerProvider::GetReferrer() {
    auto promise = Promise<InstallReferrer>::Create();
    if (Platform::Application::isEditor()) {
        promise.Resolve(InstallReferrer{"editor", Platform::DateTime::MinValue(), Platform::DateTime::MinValue()});
        return promise;
    }
    IInstallReferrerService& service = Platform::Device::InstallReferrer::Service();
    auto once = std::make_shared<OneAnswer>();
    // The service raises its event on its own thread, maybe before Add has returned the token (an earlier call's
    // answer): whichever of the two comes second removes the handler.
    const Platform::EventToken token =
        service.ReferrerInfoCollected.Add([once, promise, &service](const InstallReferrerInfo& info) {
            {
                std::lock_guard lock(once->mutex);
                if (once->answered) return;
                once->answered = true;
                if (once->token) service.ReferrerInfoCollected.Remove(once->token);
            }
            Settle(promise, info);
        });
    {
        std::lock_guard lock(once->mutex);
        once->token = token;
        if (once->answered) service.ReferrerInfoCollected.Remove(token);
    }
    service.Fetch();
    return promise;
}

}  // namespace OrvaneFramework

TOWER_MODULE(OrvaneFramework::AndroidReferrerProvider, OrvaneFramework::IInstallReferrerProvider)
