#pragma once

// The module that confirms the actions completed on an outside offer wall (IOfferWallReceiver), reported by the
// wall's id through Klembor::CompleteOfferWallAction. Each confirmation is the cloud function
// "CompleteOfferWallAction", which takes no argument: the id is only the client's bookkeeping, kept in the local
// store under "OfferWallCache", so that a confirmed id is never sent again and one that could not be confirmed is
// sent again every 10 seconds of real time, also after a restart.
//
// The backend cannot tell two confirmations of one id apart, so the client sends each id once at a time: a
// CompleteOffer of an id whose confirmation is under way shares that confirmation's outcome, and at most one retry
// waits at any time. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/ICloudConfigManager.h"
#include "core/modules/ICloudScriptManager.h"
#include "core/modules/IOfferWallReceiver.h"

namespace KlemborSDK {

class OfferWallReceiver : public OrvaneFramework::Module, public virtual OrvaneFramework::IOfferWallReceiver {
public:
    using DependsOnModules =
        OrvaneFramework::ModuleList<OrvaneFramework::ICloudConfigManager, OrvaneFramework::ICloudScriptManager>;

    // What the local store keeps.
    struct OfferWallCache {
        // Confirmed by the backend, in confirmation order, each once.
        std::vector<std::string> completedOffers{};
        // Not confirmed yet, waiting for a retry, in order of first failure, each once.
        std::vector<std::string> pendingOffers{};
    };
    // The answer of "CompleteOfferWallAction".
    struct CompleteOfferResponse {
        std::int32_t code = 0;
        std::string error;
        std::int32_t reward = 0;
    };

    // Seconds of real time between retries.
    static constexpr float kRetryDelay = 10;

    OfferWallReceiver() = default;

    Platform::Event<void(const std::string& id, std::int32_t reward)>& OnOfferCompleted() override {
        return onOfferCompleted_;
    }
    OrvaneFramework::IPromise<> CompleteOffer(std::string id) override;

    const OfferWallCache& Cache() const { return cache; }

protected:
    // Loads the cache (a new empty one, stored, when there is none or it does not read).
    OrvaneFramework::IPromise<> GetInitPromise() override;
    // Once the start has resolved: the ids left pending by the last run go out again.
    void OnInit() override { RetryPass(); }

private:
    // Sends every pending id; while any is still pending afterwards, waits and sends again.
    void RetryPass();
    // Schedules the next pass, unless one is scheduled.
    void ScheduleRetry();
    void Store();
    void Answered(const std::string& id, const CompleteOfferResponse& response,
                  OrvaneFramework::CloudScriptResponseCode code);

    Platform::Event<void(const std::string&, std::int32_t)> onOfferCompleted_;
    OrvaneFramework::ICloudScriptManager* cloudScript = nullptr;
    OfferWallCache cache;
    // The confirmations under way, by id.
    std::map<std::string, OrvaneFramework::Promise<>, std::less<>> inFlight_;
    bool retryScheduled_ = false;
    // Expires with the module, so that an answer or a wait arriving after it does not reach it.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

BOOST_DESCRIBE_STRUCT(OfferWallReceiver::OfferWallCache, (), (completedOffers, pendingOffers))
BOOST_DESCRIBE_STRUCT(OfferWallReceiver::CompleteOfferResponse, (), (code, error, reward))

}  // namespace KlemborSDK
