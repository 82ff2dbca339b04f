/*
 * Moves each reported id through a confirmation: CompleteOffer sends it, and Answered files it
 * under completed or pending and settles the promise. A failure leads to ScheduleRetry, whose
 * timer runs RetryPass, which goes back through CompleteOffer. The three share the cache, the map
 * of calls under way and the flag for a waiting retry. A change of the cache is stored before the
 * promise settles, so a listener finds it already saved.
 */
#include "rewards/offerwall/OfferWallReceiver.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/app/IApp.h"
#include "core/services/ISerializator.h"
#include "core/services/ITimer.h"
#include "platform/base/Enum.h"
#include "platform/base/Exception.h"

namespace KlemborSDK {

TOWER_MODULE(OfferWallReceiver, OrvaneFramework::IOfferWallReceiver)

using namespace OrvaneFramework;

namespace {

using Code = CloudScriptResponseCode;

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::exception_ptr Error(std::string message) { return Platform::MakeError<Platform::Exception>(std::move(message)); }

}  // namespace

IPromise<> OfferWallReceiver::GetInitPromise() {
    ISerializator* store = app()->Serializator();
    if (!store->Exists<OfferWallCache>()) store->Serialize(OfferWallCache{}, true);
    if (std::optional<OfferWallCache> stored = store->Deserialize<OfferWallCache>()) {
        cache = std::move(*stored);
    } else {
        Store();
    }
    // Has to be set before OnInit runs the first retry pass, as CompleteOffer treats a null module
    // as a failed call.
    cloudScript = app()->GetModule<ICloudScriptManager>();
    return Promise<>::Resolved();
}

void OfferWallReceiver::Store() { app()->Serializator()->Serialize(cache, true); }

IPromise<> OfferWallReceiver::CompleteOffer(std::string id) {
    if (Contains(cache.completedOffers, id)) return Promise<>::Rejected(Error("Offer already completed"));
    if (const auto underWay = inFlight_.find(id); underWay != inFlight_.end()) return underWay->second;
    auto completed = Promise<>::Create();
    // Entered before the call goes out: the answer can come at once, as in the branch without a
    // module, and Answered drops an answer whose id is not in the map.
    inFlight_.emplace(id, completed);
    auto answered = [this, alive = std::weak_ptr<int>(alive_),
                     id](const CloudScriptResult<CompleteOfferResponse>& result) {
        if (!alive.expired()) Answered(id, result.first, result.second);
    };
    if (cloudScript) {
        cloudScript->ExecuteCloudScript<CompleteOfferResponse>("CompleteOfferWallAction", nullptr, true)
            .Done(std::move(answered));
    } else {
        // Takes the ordinary failure path, so the id becomes pending and is retried.
        answered({CompleteOfferResponse{}, Code::NotLoggedIn});
    }
    return completed;
}

void OfferWallReceiver::Answered(const std::string& id, const CompleteOfferResponse& response, Code code) {
    const auto underWay = inFlight_.find(id);
    if (underWay == inFlight_.end()) return;
    // Copied because the erase destroys the map's own. Erasing before settling lets a listener
    // that calls CompleteOffer again start a new call instead of getting this finished promise.
    const Promise<> completed = underWay->second;
    inFlight_.erase(underWay);
    // Both layers must agree: a transport code of OK with a record code of 500 is a failure and
    // rejects with the record's error, while a transport failure rejects with the name of its
    // code.
    if (code == Code::OK && response.code == 200) {
        std::erase(cache.pendingOffers, id);
        if (!Contains(cache.completedOffers, id)) cache.completedOffers.push_back(id);
        Store();
        completed.Resolve();
        onOfferCompleted_(id, response.reward);
        return;
    }
    // An id that is already pending needs no timer from here, since RetryPass schedules the next
    // pass itself while the list is not empty.
    if (!Contains(cache.pendingOffers, id)) {
        cache.pendingOffers.push_back(id);
        Store();
        ScheduleRetry();
    }
    completed.Reject(Error(code == Code::OK ? response.error : Platform::EnumName(code)));
}

void OfferWallReceiver::RetryPass() {
    if (cache.pendingOffers.empty()) return;
    // A confirmation that is answered at once changes the list.
    const std::vector<std::string> pending = cache.pendingOffers;
    for (const std::string& id : pending) CompleteOffer(id);
    if (!cache.pendingOffers.empty()) ScheduleRetry();
}

void OfferWallReceiver::ScheduleRetry() {
    ITimer* timer = app() ? app()->Timer() : nullptr;
    if (retryScheduled_ || !timer) return;
    retryScheduled_ = true;
    timer->WaitForUnscaled(kRetryDelay).Done([this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired()) return;
        // Cleared before the pass, or the ScheduleRetry inside it would return early and the
        // retries would stop.
        retryScheduled_ = false;
        RetryPass();
    });
}

}  // namespace KlemborSDK
