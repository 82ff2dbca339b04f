/*
 * Keeps the list of offer wall offers and carries out accepting, deleting and claiming them
 * through the backend. FetchOffersData rebuilds the list, and ReplaceState then updates single
 * entries from the answers. Requests go through Call, which passes on the answer with its
 * transport code; CallForOffer adds the shared error handling for the three actions on one offer.
 * GetStatus and GetTimeLeft derive what to show from an offer's data and the server clock.
 * GetInitPromise has to run first, because it looks up the script module that Call needs.
 */
#include "rewards/offerwall/KlemborOfferWall.h"

#include <algorithm>
#include <limits>

#include "core/app/IApp.h"
#include "core/modules/IWalletManager.h"
#include "core/services/IServerTime.h"
#include "platform/base/Enum.h"
#include "platform/base/Exception.h"
#include "platform/engine/Application.h"

namespace KlemborSDK {

TOWER_MODULE(KlemborOfferWall, OrvaneFramework::ICustomOfferWall)

using namespace OrvaneFramework;

namespace {

using Code = CloudScriptResponseCode;

std::exception_ptr Error(std::string message) { return Platform::MakeError<Platform::Exception>(std::move(message)); }

// The longest time a span holds, in seconds.
constexpr std::int64_t kTicksPerSecond = Platform::TimeSpan::TicksPerSecond;
// The integer division rounds down, so a span held to this many seconds still fits once it is
// multiplied back into ticks.
constexpr double kMaxSpanSeconds = static_cast<double>(std::numeric_limits<std::int64_t>::max() / kTicksPerSecond);

}  // namespace

std::int64_t KlemborOfferWall::Now() const {
    IServerTime* time = app() ? app()->ServerTime() : nullptr;
    // Falls back to 0 when there is no app or no server clock.
    return time ? time->Now().Value() : 0;
}

IPromise<> KlemborOfferWall::GetInitPromise() {
    cloudScript = app()->GetModule<ICloudScriptManager>();
    auto started = Promise<>::Create();
    // Always, so that a failed first fetch does not fail the start; the list is then filled by a
    // later fetch.
    FetchOffersData().Always([started] { started.Resolve(); });
    return started;
}

template <class Response, class Answered>
void KlemborOfferWall::Call(std::string_view function, CloudScriptArgs args, bool logStreamEvent, Answered answered) {
    // Without the module the call goes as far as a call that nobody is logged in for.
    if (!cloudScript) {
        // This runs the callback before Call returns, so a caller must have its promise ready
        // beforehand.
        answered(Response{}, Code::NotLoggedIn);
        return;
    }
    cloudScript->ExecuteCloudScript<Response>(function, std::move(args), logStreamEvent)
        .Done([alive = std::weak_ptr<int>(alive_), answered](const CloudScriptResult<Response>& result) mutable {
            // The callbacks capture this and must not run once alive_ has been released. The
            // answer is then dropped and its promise stays unsettled.
            if (!alive.expired()) answered(result.first, result.second);
        });
}

std::vector<std::shared_ptr<OfferData>> KlemborOfferWall::GetOffers() {
    std::vector<std::shared_ptr<OfferData>> shown;
    for (const auto& entry : offers) {
        // Deleted offers stay in the list and are only left out here. The entries are shared, not
        // copied, so the caller sees later changes made by ReplaceState.
        if (!entry->data.deleted) shown.push_back(entry);
    }
    return shown;
}

IPromise<> KlemborOfferWall::FetchOffersData() {
    // Too soon after the last good fetch, the current list simply stands. With an interval of 60
    // and a fetch at 1000, a call at 1059 does nothing and one at 1060 asks again.
    if (Now() - lastFetchTime < minTimeBetweenDataFetch) return Promise<>::Resolved();
    auto fetched = Promise<>::Create();
    Call<GetOfferWallDataRequest>("GetOfferWalls", nullptr, false,
                                  [this, fetched](const GetOfferWallDataRequest& response, Code code) {
                                      if (code != Code::OK) {
                                          fetched.Reject(Error(Platform::EnumName(code)));
                                          return;
                                      }
                                      // Set on success only, so a failed fetch does not start the
                                      // waiting time.
                                      lastFetchTime = Now();
                                      // Each fetch makes new objects. Pointers handed out earlier
                                      // stay valid but no longer follow changes to the offers.
                                      offers.clear();
                                      for (const OfferData& offer : response.offers) {
                                          offers.push_back(std::make_shared<OfferData>(offer));
                                      }
                                      fetched.Resolve();
                                  });
    return fetched;
}

Platform::TimeSpan KlemborOfferWall::GetTimeLeft(const OfferData& offerData) {
    const auto& data = offerData.data;
    // An offer that has not started, is completed or has no limit gives an empty span, so zero
    // alone does not mean that the time is up.
    if (data.startTimestamp == 0 || data.completed || offerData.config.hoursLimit == 0) return {};
    // In doubles, so that no limit or timestamp the backend sends can overflow; whole seconds stay exact.
    const double limit = static_cast<double>(offerData.config.hoursLimit) * 3600;
    const double elapsed = static_cast<double>(Now()) - static_cast<double>(data.startTimestamp);
    // With a limit of 2 hours, 3000 seconds after the start leave 7200 - 3000 = 4200 seconds;
    // after 8000 seconds the result is -800, which GetStatus reads as expired.
    const double left = std::clamp(limit - elapsed, -kMaxSpanSeconds, kMaxSpanSeconds);
    return Platform::TimeSpan::FromTicks(static_cast<std::int64_t>(left) * kTicksPerSecond);
}

OfferStatus KlemborOfferWall::GetStatus(const OfferData& offerData) {
    const auto& data = offerData.data;
    // The order of the tests matters: deletion overrides everything, and completion is tested
    // before the clock, so a completed offer keeps its reward after the limit has passed.
    if (data.deleted) return OfferStatus::Deleted;
    if (data.completed) return data.claimed ? OfferStatus::Completed : OfferStatus::RewardAvailable;
    if (data.startTimestamp != 0) {
        // The limit is tested here too, because GetTimeLeft returns zero for an offer without one,
        // and that would read as expired.
        const bool expired = offerData.config.hoursLimit != 0 && GetTimeLeft(offerData).Ticks() <= 0;
        return expired ? OfferStatus::Expired : OfferStatus::InProgress;
    }
    return OfferStatus::Available;
}

// Overwrites only the data of the matching entry, in place, and keeps its config. Returns null
// when the answer held no state or the list has no such offer; nothing is added.
std::shared_ptr<OfferData> KlemborOfferWall::ReplaceState(const std::optional<OfferData::Data>& state) {
    if (!state) return nullptr;
    const auto found = std::find_if(offers.begin(), offers.end(), [&](const auto& entry) {
        // Both ids must match: the same id under another title is a different offer.
        return entry->data.id == state->id && entry->data.titleId == state->titleId;
    });
    if (found == offers.end()) return nullptr;
    (*found)->data = *state;
    return *found;
}

template <class Response, class T, class Succeeded>
IPromise<T> KlemborOfferWall::CallForOffer(std::string_view function, const Offer& offer, Succeeded succeeded) {
    auto promise = Promise<T>::Create();
    Call<Response>(function, OfferRequest{offer.id, offer.titleId}, true,
                   [promise, succeeded](const Response& response, Code code) mutable {
                       // The transport code is judged first, since the response of a failed call
                       // may be an empty one, such as Call makes without a module.
                       if (code != Code::OK) {
                           promise.Reject(Error("No response"));
                       } else if (response.code != 200) {
                           promise.Reject(Error(response.error.empty() ? Platform::EnumName(code) : response.error));
                       } else {
                           // Only failures are settled here; on success the callback has to settle
                           // the promise itself.
                           succeeded(response, promise);
                       }
                   });
    return promise;
}

IPromise<std::shared_ptr<OfferData>> KlemborOfferWall::AcceptOffer(const Offer& offer) {
    // The store address is copied because offer is only a reference and may be gone when the
    // answer comes.
    return CallForOffer<AcceptOfferRequest, std::shared_ptr<OfferData>>(
        "AcceptOffer", offer,
        [this, storeUrl = offer.storeUrl](const AcceptOfferRequest& response, const auto& accepted) {
            accepted.Resolve(ReplaceState(response.offer));
            // The store opens only once the backend has accepted the offer, and after the promise
            // has been resolved.
            if (!storeUrl.empty()) Platform::Application::OpenURL(storeUrl);
        });
}

IPromise<> KlemborOfferWall::DeleteOffer(const Offer& offer) {
    return CallForOffer<AcceptOfferRequest, void>("DeleteOffer", offer,
                                                  [this](const AcceptOfferRequest& response, const Promise<>& deleted) {
                                                      // The returned entry is not needed: once its new
                                                      // data carries the deleted flag, GetOffers leaves it
                                                      // out.
                                                      ReplaceState(response.offer);
                                                      deleted.Resolve();
                                                  });
}

IPromise<std::pair<Wallet, std::shared_ptr<OfferData>>> KlemborOfferWall::ClaimOfferReward(const Offer& offer) {
    using Claimed = std::pair<Wallet, std::shared_ptr<OfferData>>;
    return CallForOffer<ClaimOfferRewardRequest, Claimed>(
        "ClaimOfferReward", offer, [this](const ClaimOfferRewardRequest& response, const Promise<Claimed>& claimed) {
            IWalletManager* walletModule = app()->GetModule<IWalletManager>();
            Wallet wallet;
            if (response.wallet) {
                wallet = *response.wallet;
                if (walletModule) walletModule->ForceRefresh(wallet.rubyCredits);
            } else if (walletModule) {
                // No balance came, so the claim reports what the wallet module holds and does not
                // refresh it. Without that module as well, the caller gets a default Wallet.
                wallet = {walletModule->Credits().Value(), walletModule->Country()};
            }
            claimed.Resolve({wallet, ReplaceState(response.offer)});
        });
}

}  // namespace KlemborSDK
