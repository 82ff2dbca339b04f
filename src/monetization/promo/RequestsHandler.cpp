/*
 * Turns the block's needs into web requests: the game record as text, a logo as a sprite and a
 * video as bytes. The API key is kept once for the process and goes only with the API call, not
 * with the downloads.
 */
#include "monetization/promo/RequestsHandler.h"

#include "monetization/promo/RequestProcessor.h"
#include "platform/base/Exception.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Api {

using Platform::ObjectPtr;
using Platform::Task;

namespace {
std::string& Key() {
    static std::string key;
    return key;
}
}  // namespace

void RequestsHandler::SetApiKey(std::string key) { Key() = std::move(key); }

// Reads the key anew at each call, so a changed key applies from the next request on.
std::pair<std::string, std::string> RequestsHandler::ApiKey() { return {std::string(ApiKeyHeader), Key()}; }

std::vector<std::pair<std::string, std::string>> RequestsHandler::Headers() { return {ApiKey()}; }

Task<std::string> RequestsHandler::GetGameInfo(std::string identifier) {
    RequestParameters parameters;
    parameters.RequestSuffix = "games";
    parameters.UrlParameters = {std::move(identifier)};
    parameters.Headers = Headers();
    auto done = co_await RequestProcessor::AsyncRequest(std::move(parameters));
    // The status is not checked here; the caller judges the answer by its parsed body.
    co_return std::string(done->text());
}

Task<ObjectPtr<Platform::Sprite>> RequestsHandler::DownloadingLogo(std::string url) {
    const std::vector<std::uint8_t> bytes = co_await RequestProcessor::DownloadData(std::move(url));
    // The 1 by 1 size is only a start: LoadImage resizes the texture to the picture, so width and
    // height are read after it.
    Platform::Texture2D* texture = Platform::Texture2D::Create(1, 1);
    if (!texture->LoadImage(bytes)) {
        // Nothing else refers to the texture yet, so it has to be destroyed before the throw.
        Platform::Object::Destroy(texture);
        throw Platform::FormatException("The advert's logo is not a PNG or JPEG picture");
    }
    co_return ObjectPtr<Platform::Sprite>(Platform::Sprite::Create(
        texture, Platform::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        {0.5f, 0.5f}));
}

Task<std::vector<std::uint8_t>> RequestsHandler::DownloadingVideo(std::string url) {
    co_return co_await RequestProcessor::DownloadData(std::move(url));
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts::Api
