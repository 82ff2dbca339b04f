#pragma once

// The reward layer's own offer wall: offers to install and play other titles for a reward, whose list and states
// live on the backend. The wall keeps the last list fetched; the backend's answers replace an entry's state in
// place, so an entry that a row holds always shows its latest state. An offer is named by its (id, titleId). Main
// thread only.
//
//     wall->FetchOffersData().Always([wall] { for (const auto& offer : wall->GetOffers()) ... });

#include <memory>
#include <utility>
#include <vector>

#include "core/app/IModule.h"
#include "core/data/OfferData.h"
#include "platform/base/DateTime.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

// The backend's wallet record, declared in core/data/Wallet.h, which callers of ClaimOfferReward include.
struct Wallet;

class ICustomOfferWall : public virtual IModule {
public:
    // The entries of the last list fetched that are not deleted, in the backend's order, read when called.
    virtual std::vector<std::shared_ptr<OfferData>> GetOffers() = 0;
    // Accepts the offer; resolves with its entry, whose state the answer replaced (null when the list has none),
    // then opens the offer's store page when it has one. Rejects with "No response", the answer's error or the
    // response code's name.
    virtual IPromise<std::shared_ptr<OfferData>> AcceptOffer(const Offer& offer) = 0;
    // Fetches the list, replacing the kept one; resolves at once without a call within 10 server-clock seconds of
    // the last successful fetch. Rejects with the response code's name, leaving the list as it was.
    virtual IPromise<> FetchOffersData() = 0;
    // The time left to complete an accepted offer with a limit, negative once the limit has passed; zero for one
    // not started, completed or without a limit.
    virtual Platform::TimeSpan GetTimeLeft(const OfferData& offerData) = 0;
    virtual OfferStatus GetStatus(const OfferData& offerData) = 0;
    // Deletes the offer, replacing its entry's state; rejects as AcceptOffer.
    virtual IPromise<> DeleteOffer(const Offer& offer) = 0;
    // Claims a completed offer's reward: publishes the returned wallet's credits, replaces the entry's state and
    // resolves with the wallet and the entry (null when the list has none). Rejects as AcceptOffer.
    virtual IPromise<std::pair<Wallet, std::shared_ptr<OfferData>>> ClaimOfferReward(const Offer& offer) = 0;
};

}  // namespace OrvaneFramework
