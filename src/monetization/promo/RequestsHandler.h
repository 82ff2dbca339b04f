#pragma once

// The promotion API's calls and the downloads of an advert's logo and video.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/tasks/Task.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Api {

class RequestsHandler {
public:
    static constexpr std::string_view ApiKeyHeader = "Api-Key";

    // The API key that every call carries; empty until set. Never written to a log.
    static void SetApiKey(std::string key);
    // ("Api-Key", the key).
    static std::pair<std::string, std::string> ApiKey();
    static std::vector<std::pair<std::string, std::string>> Headers();

    // The body of GET {base}games/{identifier}, read as text whatever the HTTP status.
    static Platform::Task<std::string> GetGameInfo(std::string identifier);
    // A sprite of the whole downloaded picture (PNG or JPEG), pivot at its centre; a FormatException for other bytes.
    static Platform::Task<Platform::ObjectPtr<Platform::Sprite>> DownloadingLogo(std::string url);
    static Platform::Task<std::vector<std::uint8_t>> DownloadingVideo(std::string url);
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts::Api
