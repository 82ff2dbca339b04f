#pragma once

// The block's web access: requests to the promotion API under one base address, and plain downloads of absolute
// addresses. Requests run on the HTTP client's worker; the tasks go on on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/WebRequest.h"
#include "platform/tasks/Task.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Api {

// The platform's HTTP client speaks GET only.
enum class MethodType { Get };

struct RequestParameters {
    MethodType Method = MethodType::Get;
    std::string RequestSuffix;
    std::vector<std::string> UrlParameters;
    std::vector<std::pair<std::string, std::string>> QueryStringParameters;
    std::vector<std::pair<std::string, std::string>> Headers;
    // JSON text; none for a GET.
    std::optional<std::string> Body;
};

class RequestProcessor {
public:
    static constexpr std::string_view JsonMediaTypeHeader = "application/json";
    static constexpr std::string_view MultipartFormData = "multipart/form-data";

    // Nothing for an empty address; otherwise the base address of every later request.
    static void InitializeClient(std::string_view apiUrl);
    static const std::string& BaseAddress();

    // The finished request, whatever its HTTP status; fails with the network error. A body is refused with a
    // NotSupportedException, since nothing here sends one.
    static Platform::Task<std::shared_ptr<const Platform::Net::WebRequest>> AsyncRequest(RequestParameters parameters);

    // The base address, the suffix, each URL parameter after a "/", then "?" name "=" value for the first query
    // entry and "&" name "=" value for each further one; parameters and query texts are URL-encoded.
    static std::string FormingRequestUri(std::string_view suffix, const std::vector<std::string>& urlParameters,
                                         const std::vector<std::pair<std::string, std::string>>& query);

    // The bytes of an absolute address; an HTTP error status fails it like a network error.
    static Platform::Task<std::vector<std::uint8_t>> DownloadData(std::string uri);
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts::Api
