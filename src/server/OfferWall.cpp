// The offer wall's functions over the title-data document "OfferWallConfig": its `offers` are the catalogue, each
// offer with the seconds after its acceptance at which the other title reports it played (`completeAfterSeconds`),
// and `actionReward` is what a confirmed action of an outside offer wall pays.
//
// "GetOfferWalls" -> {offers: [{config, data}]}: every offer of the catalogue with the player's state of it.
// "AcceptOffer" {offerId, titleId} -> {code, error, offer}: starts an offer that is not started yet.
// "ClaimOfferReward" {offerId, titleId} -> {code, error, wallet, offer}: pays a completed offer once.
// "DeleteOffer" {offerId, titleId} -> {code, error, offer}: hides the offer from the player for good.
// "CompleteOfferWallAction" (no argument) -> {code, error, reward}: pays `actionReward`.
// A refusal is {code: 400, error: <why>}, and changes nothing.
//
// An accepted offer completes `completeAfterSeconds` after its start, unless its `hoursLimit` (when not 0) has run
// out by then; a state is brought up to the call's time whenever a function reads it.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/Json.h"
#include "server/CloudFunctions.h"
#include "server/Credits.h"

namespace TowerServer {

TOWER_SERVER_TABLE(
    "CREATE TABLE IF NOT EXISTS offer_states (player_id TEXT NOT NULL REFERENCES accounts (player_id), "
    "offer_id TEXT NOT NULL, title_id TEXT NOT NULL, start_timestamp INTEGER NOT NULL DEFAULT 0, "
    "completed INTEGER NOT NULL DEFAULT 0, claimed INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0, "
    "PRIMARY KEY (player_id, offer_id, title_id))")

namespace {

// What the client shows of an offer; the fields and their order are the client's.
struct OfferConfig {
    std::string title;
    std::string id;
    std::string titleId;
    std::int32_t hoursLimit = 0;
    std::int32_t reward = 0;
    std::string iconUrl;
    std::string storeUrl;
    std::string desc;
};
BOOST_DESCRIBE_STRUCT(OfferConfig, (), (title, id, titleId, hoursLimit, reward, iconUrl, storeUrl, desc))

struct CatalogueOffer : OfferConfig {
    std::int64_t completeAfterSeconds = 0;
};
BOOST_DESCRIBE_STRUCT(CatalogueOffer, (OfferConfig), (completeAfterSeconds))

struct Catalogue {
    std::vector<CatalogueOffer> offers;
    std::int32_t actionReward = 0;
};
BOOST_DESCRIBE_STRUCT(Catalogue, (), (offers, actionReward))

// The player's state of an offer, as the client reads it.
struct OfferState {
    std::string id;
    std::string titleId;
    bool completed = false;
    bool claimed = false;
    std::int64_t startTimestamp = 0;
    bool deleted = false;
};
BOOST_DESCRIBE_STRUCT(OfferState, (), (id, titleId, completed, claimed, startTimestamp, deleted))

struct OfferRequest {
    std::string offerId;
    std::string titleId;
};
BOOST_DESCRIBE_STRUCT(OfferRequest, (), (offerId, titleId))

boost::json::object Refused(std::string_view reason) { return {{"code", 400}, {"error", reason}}; }

// The document of the call's title data; an empty catalogue without one. A document that is no such record fails
// the call.
Catalogue CatalogueOf(const CloudFunctionContext& call) {
    const std::optional<std::string> document = call.titleData().Get("OfferWallConfig");
    if (!document) return {};
    try {
        return Platform::Json::FromJson<Catalogue>(*document);
    } catch (const Platform::SerializationException& error) {
        throw ScriptError("OfferWallConfig: " + error.Message());
    }
}

// The catalogue's first offer of the id and title; null when it has none.
const CatalogueOffer* Find(const Catalogue& catalogue, std::string_view id, std::string_view titleId) {
    for (const CatalogueOffer& offer : catalogue.offers) {
        if (offer.id == id && offer.titleId == titleId) return &offer;
    }
    return nullptr;
}

// Whether an offer accepted at `start` has completed by `now`. The limit is counted in 64 bits, as any 32-bit
// number of hours in seconds fits there.
bool CompletedBy(const CatalogueOffer& offer, std::int64_t start, std::int64_t now) {
    const std::int64_t after = std::max<std::int64_t>(offer.completeAfterSeconds, 0);
    if (now - start < after) return false;
    return offer.hoursLimit == 0 || after <= std::int64_t{offer.hoursLimit} * 3600;
}

void Save(CloudFunctionContext& call, const OfferState& state) {
    call.db().Run(
        "INSERT INTO offer_states (player_id, offer_id, title_id, start_timestamp, completed, claimed, deleted) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (player_id, offer_id, title_id) DO UPDATE SET "
        "start_timestamp = excluded.start_timestamp, completed = excluded.completed, claimed = excluded.claimed, "
        "deleted = excluded.deleted",
        call.account().playFabId, state.id, state.titleId, state.startTimestamp, state.completed, state.claimed,
        state.deleted);
}

// The player's state of the offer at the call's time; a completion that became due is kept.
OfferState Load(CloudFunctionContext& call, const CatalogueOffer& offer) {
    OfferState state{.id = offer.id, .titleId = offer.titleId};
    Platform::Sql::Statement& row = call.db().Query(
        "SELECT start_timestamp, completed, claimed, deleted FROM offer_states "
        "WHERE player_id = ?1 AND offer_id = ?2 AND title_id = ?3",
        call.account().playFabId, offer.id, offer.titleId);
    if (row.Step()) {
        state.startTimestamp = row.Int64(0);
        state.completed = row.Int64(1) != 0;
        state.claimed = row.Int64(2) != 0;
        state.deleted = row.Int64(3) != 0;
    }
    row.Reset();
    if (state.startTimestamp != 0 && !state.completed && !state.deleted &&
        CompletedBy(offer, state.startTimestamp, call.Now())) {
        state.completed = true;
        Save(call, state);
    }
    return state;
}

boost::json::value GetOfferWalls(const boost::json::value&, CloudFunctionContext& call) {
    const Catalogue catalogue = CatalogueOf(call);
    boost::json::array offers;
    for (const CatalogueOffer& offer : catalogue.offers) {
        // A repeated pair is the first one again.
        if (Find(catalogue, offer.id, offer.titleId) != &offer) continue;
        offers.push_back({{"config", Platform::Json::ToValue(static_cast<const OfferConfig&>(offer))},
                          {"data", Platform::Json::ToValue(Load(call, offer))}});
    }
    return {{"offers", std::move(offers)}};
}

// Runs `change` on the state of the offer the request names, or refuses a request that names none.
template <class Change>
boost::json::value ForOffer(const boost::json::value& args, CloudFunctionContext& call, Change change) {
    OfferRequest request;
    try {
        request = Platform::Json::FromValue<OfferRequest>(args);
    } catch (const Platform::Exception&) {
        return Refused("Invalid request");
    }
    const Catalogue catalogue = CatalogueOf(call);
    const CatalogueOffer* offer = Find(catalogue, request.offerId, request.titleId);
    if (!offer) return Refused("Unknown offer");
    OfferState state = Load(call, *offer);
    if (state.deleted) return Refused("Offer deleted");
    return change(*offer, state);
}

boost::json::value AcceptOffer(const boost::json::value& args, CloudFunctionContext& call) {
    return ForOffer(args, call, [&](const CatalogueOffer& offer, OfferState& state) -> boost::json::value {
        if (state.startTimestamp != 0) return Refused("Offer already accepted");
        state.startTimestamp = call.Now();
        // An offer that asks for no play at all is done at once.
        state.completed = CompletedBy(offer, state.startTimestamp, call.Now());
        Save(call, state);
        return {{"code", 200}, {"error", nullptr}, {"offer", Platform::Json::ToValue(state)}};
    });
}

boost::json::value ClaimOfferReward(const boost::json::value& args, CloudFunctionContext& call) {
    return ForOffer(args, call, [&](const CatalogueOffer& offer, OfferState& state) -> boost::json::value {
        if (!state.completed) return Refused("Offer not completed");
        if (state.claimed) return Refused("Reward already claimed");
        state.claimed = true;
        Save(call, state);
        Credits::Add(call, std::max(offer.reward, 0));
        return {{"code", 200},
                {"error", nullptr},
                {"wallet", Credits::Wallet(call)},
                {"offer", Platform::Json::ToValue(state)}};
    });
}

boost::json::value DeleteOffer(const boost::json::value& args, CloudFunctionContext& call) {
    return ForOffer(args, call, [&](const CatalogueOffer&, OfferState& state) -> boost::json::value {
        state.deleted = true;
        Save(call, state);
        return {{"code", 200}, {"error", nullptr}, {"offer", Platform::Json::ToValue(state)}};
    });
}

// The action's id stays with the client, which keeps the ones confirmed; every call pays.
boost::json::value CompleteOfferWallAction(const boost::json::value&, CloudFunctionContext& call) {
    const std::int32_t reward = CatalogueOf(call).actionReward;
    if (reward <= 0) return Refused("No reward for offer-wall actions");
    Credits::Add(call, reward);
    return {{"code", 200}, {"error", nullptr}, {"reward", reward}};
}

}  // namespace

TOWER_CLOUD_FUNCTION("GetOfferWalls", GetOfferWalls)
TOWER_CLOUD_FUNCTION("AcceptOffer", AcceptOffer)
TOWER_CLOUD_FUNCTION("ClaimOfferReward", ClaimOfferReward)
TOWER_CLOUD_FUNCTION("DeleteOffer", DeleteOffer)
TOWER_CLOUD_FUNCTION("CompleteOfferWallAction", CompleteOfferWallAction)

}  // namespace TowerServer
