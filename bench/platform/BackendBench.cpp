// The backend client's own cost per call: building the request, writing its JSON, reading the envelope and the
// typed result. Measured over an HTTP client that answers at once from memory, and over a real round trip to a
// server on this machine beside the same POST sent raw, so that the difference is the client's share.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/HttpBackendClient.h"
#include "platform/json/Json.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/detail/RequestControl.h"
#include "support/LocalHttpServer.h"

namespace {

using namespace Platform::Backend;
using Platform::Net::detail::RequestControl;

// The answer of a title-data call with two documents.
const std::string kTitleData =
    R"({"code":200,"status":"OK","data":{"Data":{"game_meta":"{\"bundleId\":\"com.example.tower\",\"minVersion\":1}",)"
    R"("LotteryConfig":"{\"lotteries\":[{\"id\":\"fortune_wheel\",\"cooldownHours\":4}]}"}}})";
const std::string kLogin = R"({"code":200,"status":"OK","data":{"SessionTicket":"T","PlayFabId":"P1"}})";

// Answers every request, at the next Drain, with the envelope its path asks for.
class MemoryHttpClient final : public Platform::Net::IHttpClient {
public:
    std::shared_ptr<Platform::Net::WebRequest> Send(Platform::Net::Request request,
                                                    Platform::Net::Completion onComplete) override {
        auto sent = RequestControl::Make(std::move(request), {});
        pending_.emplace_back(sent, std::move(onComplete));
        return sent;
    }
    std::size_t Drain() override {
        auto due = std::move(pending_);
        pending_.clear();
        for (auto& [request, onComplete] : due) {
            const std::string& body = request->url().ends_with("LoginWithCustomID") ? kLogin : kTitleData;
            RequestControl::Response response;
            response.responseCode = 200;
            response.data.assign(body.begin(), body.end());
            RequestControl::Complete(*request, std::move(response));
            onComplete(*request);
        }
        return due.size();
    }

private:
    std::vector<std::pair<std::shared_ptr<Platform::Net::WebRequest>, Platform::Net::Completion>> pending_;
};

void LogIn(HttpBackendClient& client) {
    client.SetTitleId("ABC12");
    client.LoginWithCustomID({.CustomId = "bench"}, {}, {});
    while (!client.IsClientLoggedIn()) client.Drain();
}

// One call, answered.
template <class Client>
void TitleData(Client& client) {
    bool answered = false;
    client.GetTitleData(
        {.Keys = std::vector<std::string>{"game_meta", "LotteryConfig"}},
        [&](const GetTitleDataResult& result) {
            benchmark::DoNotOptimize(result);
            answered = true;
        },
        [&](const BackendError&) { answered = true; });
    while (!answered) client.Drain();
}

void BM_BackendClientOwnCost(benchmark::State& state) {
    HttpBackendClient client(HttpBackendOptions{
        .baseUrl = "https://bench.example.com", .http = std::make_shared<MemoryHttpClient>(), .deviceId = "bench"});
    LogIn(client);
    for (auto _ : state) TitleData(client);
}
BENCHMARK(BM_BackendClientOwnCost);

// A server on this machine that answers the title-data envelope to every POST.
class Loopback {
public:
    Loopback() {
        server.server().Post(R"(/Client/\w+)", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.path.ends_with("LoginWithCustomID") ? kLogin : kTitleData, "application/json");
        });
        server.Start();
    }
    Platform::Testing::LocalHttpServer server;
};

void BM_RawPostRoundTrip(benchmark::State& state) {
    Loopback loopback;
    Platform::Net::CurlHttpClient http;
    const std::string url = loopback.server.Url("/Client/GetTitleData");
    const std::string body = R"({"Keys":["game_meta","LotteryConfig"]})";
    for (auto _ : state) {
        bool done = false;
        auto request = Platform::Net::Request::Post(url, body, "application/json");
        request.headers.emplace_back("X-Authorization", "T");
        http.Send(std::move(request), [&](const Platform::Net::WebRequest& answer) {
            benchmark::DoNotOptimize(answer.text());
            done = true;
        });
        while (!done) http.Drain();
    }
}
BENCHMARK(BM_RawPostRoundTrip)->UseRealTime();

void BM_BackendClientRoundTrip(benchmark::State& state) {
    Loopback loopback;
    HttpBackendClient client(HttpBackendOptions{.baseUrl = loopback.server.Url(""), .deviceId = "bench"});
    LogIn(client);
    for (auto _ : state) TitleData(client);
}
BENCHMARK(BM_BackendClientRoundTrip)->UseRealTime();

}  // namespace
