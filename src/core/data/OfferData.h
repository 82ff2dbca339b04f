#pragma once

// The offers of the offer wall as the backend defines them, and the player's state of each. Both travel as JSON
// between the app and the backend; the keys are the field names in declaration order.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "platform/engine/Assets.h"

namespace OrvaneFramework {

struct Offer {
    std::string title;
    std::string id;
    std::string titleId;
    // Hours the player has to complete the offer once accepted; 0 for no limit.
    std::int32_t hoursLimit = 0;
    std::int32_t reward = 0;
    std::string iconUrl;
    std::string storeUrl;
    std::string desc;
};
BOOST_DESCRIBE_STRUCT(Offer, (), (title, id, titleId, hoursLimit, reward, iconUrl, storeUrl, desc))

struct OfferData {
    // The player's state of one offer; the pair (id, titleId) names the offer.
    struct Data {
        std::string id;
        std::string titleId;
        bool completed = false;
        bool claimed = false;
        // Unix seconds of the server clock when the offer was accepted; 0 when it was not.
        std::int64_t startTimestamp = 0;
        bool deleted = false;
    };

    Offer config;
    Data data;
};
BOOST_DESCRIBE_STRUCT(OfferData::Data, (), (id, titleId, completed, claimed, startTimestamp, deleted))
BOOST_DESCRIBE_STRUCT(OfferData, (), (config, data))

// Computed by the offer wall from the records.
enum class OfferStatus : std::int32_t {
    Available = 0,
    InProgress = 1,
    Expired = 2,
    RewardAvailable = 3,
    Completed = 4,
    Deleted = 5,
};
BOOST_DESCRIBE_ENUM(OfferStatus, Available, InProgress, Expired, RewardAvailable, Completed, Deleted)

// A configuration asset listing offers.
struct OfferWallConfig : Platform::ScriptableObject {
    std::vector<Offer> offers;
};
BOOST_DESCRIBE_STRUCT(OfferWallConfig, (), (offers))

}  // namespace OrvaneFramework
