#pragma once

// The player's wallet as the cloud functions answer it ("GetWallet", and the wallet inside the answers of the
// functions that pay or spend), and as the local cache keeps it.

#include <cstdint>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

namespace OrvaneFramework {

struct Wallet {
    // The balance in Zindels.
    std::int32_t rubyCredits = 0;
    // The player's country as the backend reports it; none until a backend has said.
    std::optional<std::string> country{};
};
BOOST_DESCRIBE_STRUCT(Wallet, (), (rubyCredits, country))

}  // namespace OrvaneFramework
