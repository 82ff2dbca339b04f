/*
 * Builds the promotion API's request addresses from one stored base and sends GET requests through
 * the platform's HTTP client. InitializeClient must come before AsyncRequest, or the address has
 * no base; DownloadData takes a full address and does not use the base.
 */
#include "monetization/promo/RequestProcessor.h"

#include "platform/base/Exception.h"
#include "platform/crypto/Encoding.h"
#include "platform/net/HttpTask.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Api {

namespace Net = Platform::Net;
using Platform::Task;

namespace {
std::string& Base() {
    static std::string base;
    return base;
}
}  // namespace

void RequestProcessor::InitializeClient(std::string_view apiUrl) {
    if (apiUrl.empty()) return;
    Base() = std::string(apiUrl);
}

const std::string& RequestProcessor::BaseAddress() { return Base(); }

// The suffix "games", the parameter "x" and the query a=1, b=2 give the base followed by
// "games/x?a=1&b=2". The suffix is joined as it is, so the base has to end with a slash.
std::string RequestProcessor::FormingRequestUri(std::string_view suffix, const std::vector<std::string>& urlParameters,
                                                const std::vector<std::pair<std::string, std::string>>& query) {
    std::string uri = Base();
    uri += suffix;
    for (const auto& parameter : urlParameters) uri += "/" + Platform::Crypto::UrlEncode(parameter);
    char separator = '?';
    for (const auto& [name, value] : query) {
        uri += separator;
        uri += Platform::Crypto::UrlEncode(name) + "=" + Platform::Crypto::UrlEncode(value);
        separator = '&';
    }
    return uri;
}

Task<std::shared_ptr<const Net::WebRequest>> RequestProcessor::AsyncRequest(RequestParameters parameters) {
    if (parameters.Body) throw Platform::NotSupportedException("Requests with a body are not supported");
    Net::Request request = Net::Request::Get(
        FormingRequestUri(parameters.RequestSuffix, parameters.UrlParameters, parameters.QueryStringParameters));
    // Moved in first and Accept added after; the other way round the move would overwrite Accept.
    request.headers = std::move(parameters.Headers);
    request.headers.emplace_back("Accept", std::string(JsonMediaTypeHeader));
    co_return co_await Net::SendAsync(std::move(request));
}

Task<std::vector<std::uint8_t>> RequestProcessor::DownloadData(std::string uri) {
    auto done = co_await Net::SendAsync(Net::Request::Get(std::move(uri)));
    // Turned into a failure so that the body of an error page is not taken for a picture or a
    // video.
    if (done->isHttpError()) throw Platform::IOException("Download failed: " + done->error());
    co_return done->data();
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts::Api
