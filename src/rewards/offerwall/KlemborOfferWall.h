#pragma once

// The reward layer's own offer wall (ICustomOfferWall): the list of offers and the player's state of each come
// from the backend ("GetOfferWalls"), and every change of a state is the backend's answer to "AcceptOffer",
// "ClaimOfferReward" or "DeleteOffer", which the wall writes into the entry it keeps. A fetch within 10 seconds of
// the server clock after the last successful one makes no call. Entries are shared: a row that holds one keeps it
// across a fetch that replaces the list, and sees the state that later answers write into it.
//
// An offer's status comes from its state: deleted, then completed (claimed or not), then started (expired once its
// hours have passed, when it has a limit), else available. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/data/OfferData.h"
#include "core/data/Wallet.h"
#include "core/modules/ICloudConfigManager.h"
#include "core/modules/ICloudScriptManager.h"
#include "core/modules/ICustomOfferWall.h"

namespace KlemborSDK {

class KlemborOfferWall : public OrvaneFramework::Module, public virtual OrvaneFramework::ICustomOfferWall {
public:
    using DependsOnModules =
        OrvaneFramework::ModuleList<OrvaneFramework::ICloudScriptManager, OrvaneFramework::ICloudConfigManager>;

    using Offer = OrvaneFramework::Offer;
    using OfferData = OrvaneFramework::OfferData;
    using OfferStatus = OrvaneFramework::OfferStatus;
    using Wallet = OrvaneFramework::Wallet;

    // The argument of "AcceptOffer", "ClaimOfferReward" and "DeleteOffer": the offer's id and titleId.
    struct OfferRequest {
        std::string offerId;
        std::string titleId;
    };
    // The answer of "GetOfferWalls", whatever its name says.
    struct GetOfferWallDataRequest {
        std::vector<OfferData> offers;
    };
    // The answer of "AcceptOffer" and "DeleteOffer".
    struct AcceptOfferRequest {
        std::string error;
        std::int32_t code = 0;
        // The offer's new state; none when the answer has none.
        std::optional<OfferData::Data> offer;
    };
    // The answer of "ClaimOfferReward".
    struct ClaimOfferRewardRequest {
        std::string error;
        std::int32_t code = 0;
        // The balance after the reward; none when the answer has none, and the balance then stays as it is.
        std::optional<Wallet> wallet;
        std::optional<OfferData::Data> offer;
    };

    // Server-clock seconds from one successful fetch before the next one calls the backend.
    static constexpr std::int64_t minTimeBetweenDataFetch = 10;

    KlemborOfferWall() = default;

    std::vector<std::shared_ptr<OfferData>> GetOffers() override;
    OrvaneFramework::IPromise<std::shared_ptr<OfferData>> AcceptOffer(const Offer& offer) override;
    OrvaneFramework::IPromise<> FetchOffersData() override;
    Platform::TimeSpan GetTimeLeft(const OfferData& offerData) override;
    OfferStatus GetStatus(const OfferData& offerData) override;
    OrvaneFramework::IPromise<> DeleteOffer(const Offer& offer) override;
    // Without a wallet in the answer the balance stays, and the wallet resolved is the one the wallet module knows.
    OrvaneFramework::IPromise<std::pair<Wallet, std::shared_ptr<OfferData>>> ClaimOfferReward(
        const Offer& offer) override;

protected:
    // Looks the cloud-function module up and fetches the list; resolves once the fetch settles, either way.
    OrvaneFramework::IPromise<> GetInitPromise() override;

private:
    // Calls the function and hands `answered` the record and its transport code, unless the module is gone by then.
    template <class Response, class Answered>
    void Call(std::string_view function, OrvaneFramework::CloudScriptArgs args, bool logStreamEvent, Answered answered);
    // Calls the offer's function; `succeeded` gets an answer of code 200, the promise is rejected otherwise.
    template <class Response, class T, class Succeeded>
    OrvaneFramework::IPromise<T> CallForOffer(std::string_view function, const Offer& offer, Succeeded succeeded);
    // Writes the state into the first entry of the same (id, titleId) and answers that entry; null when none.
    std::shared_ptr<OfferData> ReplaceState(const std::optional<OfferData::Data>& state);
    std::int64_t Now() const;

    std::vector<std::shared_ptr<OfferData>> offers;
    OrvaneFramework::ICloudScriptManager* cloudScript = nullptr;
    // Server-clock unix seconds of the last successful fetch.
    std::int64_t lastFetchTime = 0;
    // Expires with the module, so that an answer arriving after it does not reach it.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

BOOST_DESCRIBE_STRUCT(KlemborOfferWall::OfferRequest, (), (offerId, titleId))
BOOST_DESCRIBE_STRUCT(KlemborOfferWall::GetOfferWallDataRequest, (), (offers))
BOOST_DESCRIBE_STRUCT(KlemborOfferWall::AcceptOfferRequest, (), (error, code, offer))
BOOST_DESCRIBE_STRUCT(KlemborOfferWall::ClaimOfferRewardRequest, (), (error, code, wallet, offer))

}  // namespace KlemborSDK
