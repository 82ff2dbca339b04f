/*
 * Carries backend calls over HTTP. The constructor checks and normalises the base address,
 * Transport posts each call's JSON below it, and ReadEnvelope turns the response into data or an
 * error. Drain runs both the HTTP client's completions and the answers queued in ClientBase.
 */
#include "platform/backend/HttpBackendClient.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/base/Exception.h"
#include "platform/json/Json.h"
#include "platform/net/CurlHttpClient.h"

namespace Platform::Backend {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// The host of "scheme://[user@]host[:port][/...]", lower case; brackets kept for IPv6.
std::string HostOf(std::string_view url) {
    const auto start = url.find("://");
    std::string_view rest = url.substr(start + 3);
    // The path goes first, so that an '@' in a path or query is not taken for the end of the user
    // part.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != rest.npos) rest = rest.substr(at + 1);
    // An IPv6 address has colons of its own, so it ends at the bracket: "[::1]:8080" gives
    // "[::1]". Without a closing bracket the result is empty, which CheckBaseUrl refuses.
    if (!rest.empty() && rest.front() == '[') return Lower(rest.substr(0, rest.find(']') + 1));
    return Lower(rest.substr(0, rest.find(':')));
}

void CheckBaseUrl(const std::string& base) {
    if (base.empty()) return;
    const std::string lower = Lower(base);
    if (lower.starts_with("https://")) return;
    if (lower.starts_with("http://")) {
        const std::string host = HostOf(lower);
        // The whole host is compared, so a longer name that merely starts with "localhost" is
        // refused.
        if (host == "localhost" || host == "127.0.0.1" || host == "[::1]") return;
        throw ArgumentException("A backend address on another machine must use https: " + base);
    }
    throw ArgumentException("A backend address must be http or https: " + base);
}

// False for a missing field, which arrives as a null pointer, and for a number held as a double,
// such as 200.0.
bool IsInteger(const boost::json::value* value) { return value && (value->is_int64() || value->is_uint64()); }

}  // namespace

HttpBackendClient::HttpBackendClient(HttpBackendOptions options)
    : ClientBase(options.deviceId), options_(std::move(options)) {
    CheckBaseUrl(options_.baseUrl);
    while (!options_.baseUrl.empty() && options_.baseUrl.back() == '/') options_.baseUrl.pop_back();
    if (!options_.http) options_.http = std::make_shared<Net::CurlHttpClient>();
}

std::string HttpBackendClient::BaseUrl() const {
    if (!options_.baseUrl.empty()) return options_.baseUrl;
    if (TitleId().empty()) throw InvalidOperationException("No title id set for the backend");
    return "https://" + TitleId() + ".playfabapi.com";
}

std::size_t HttpBackendClient::Drain() {
    // A completion may replace this client; the HTTP client must outlive its own drain.
    const auto http = options_.http;
    return http->Drain() + ClientBase::Drain();
}

void HttpBackendClient::Transport(ApiCall call, const std::string& sessionTicket, AnswerCallback answer) {
    auto request = Net::Request::Post(BaseUrl() + "/Client/" + call.api, Json::ToJson(boost::json::value(call.request)),
                                      "application/json", options_.timeout);
    request.followRedirects = false;
    if (call.authenticated) request.headers.emplace_back("X-Authorization", sessionTicket);
    options_.http->Send(std::move(request),
                        [answer = std::move(answer)](const Net::WebRequest& done) { answer(ReadEnvelope(done)); });
}

// The envelope's own code decides between success and error, not the HTTP status, which is used
// only in the message for unreadable answers.
Answer ReadEnvelope(const Net::WebRequest& response) {
    if (response.isNetworkError()) return BackendError::Unavailable(response.error());
    const std::string unreadable = "No readable answer (HTTP " + std::to_string(response.responseCode()) + ")";
    boost::json::value envelope;
    try {
        envelope = Json::Parse(response.text());
    } catch (const SerializationException&) {
        return BackendError::Unavailable(unreadable);
    }
    const auto* object = envelope.if_object();
    // The at("code") further down relies on this check.
    if (!object || !IsInteger(object->if_contains("code"))) return BackendError::Unavailable(unreadable);
    // Tested before the success case, so a body with an integer errorCode is an error even if its
    // code is 200.
    if (IsInteger(object->if_contains("errorCode"))) {
        try {
            BackendError error = Json::FromValue<BackendError>(envelope);
            if (error.error.empty()) error.error = std::string(ErrorCodeName(error.errorCode));
            return error;
        } catch (const SerializationException&) {
            return BackendError::Unavailable(unreadable);
        }
    }
    const auto* data = object->if_contains("data");
    // Success needs code 200 and an object: an empty "data":{} is accepted, while "data":null ends
    // as ServiceUnavailable.
    if (object->at("code").to_number<std::int64_t>() == 200 && data && data->is_object()) return data->as_object();
    return BackendError::Unavailable(unreadable);
}

}  // namespace Platform::Backend
