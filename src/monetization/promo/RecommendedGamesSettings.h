#pragma once

// The promotion API's address and key: deployment settings (Platform::DeploymentSettings), never logged.
//
//     TOWER_PROMO_API_URI   the API's base address, http or https; a missing final "/" is added
//     TOWER_PROMO_API_KEY   the key the service expects, 32 hexadecimal digits

#include <optional>
#include <string>
#include <string_view>

namespace Plugins::RecommendedGamesBlock::Scripts {

struct RecommendedGamesSettings {
    static constexpr std::string_view kUriName = "TOWER_PROMO_API_URI";
    static constexpr std::string_view kKeyName = "TOWER_PROMO_API_KEY";

    std::string apiUri;
    std::string apiKey;

    struct Outcome;
    static Outcome Read();
};

// Both values, or the reason there are none (without either value in it).
struct RecommendedGamesSettings::Outcome {
    std::optional<RecommendedGamesSettings> settings;
    std::string problem;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
