// Cloud calls per second through the envelope against the embedded backend: "GetWallet" read into a Wallet, each
// call a transaction on the database on disk, answered through the backend's worker. One call at a time, and 64
// in flight at once.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "cloud/PlayfabCloudScriptManager.h"
#include "core/data/Wallet.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LocalBackend.h"
#include "server/CloudFunctions.h"

namespace {

using namespace OrvaneFramework;
using Platform::Backend::Backend;

// A logged-in player of a fresh embedded backend in a folder of its own, installed as the process's backend.
class LocalPlayer {
public:
    LocalPlayer()
        : folder_(std::filesystem::temp_directory_path() / ("tower-cloud-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        auto backend = std::make_shared<Platform::Backend::LocalBackend>(
            Platform::Backend::LocalBackendOptions{.database = folder_ / "backend.db",
                                                   .settings = {{"startingCredits", 100}},
                                                   .functions = TowerServer::CloudFunctions::Table()});
        backend->SetTitleId("BENCH");
        bool loggedIn = false;
        backend->LoginWithCustomID({.CustomId = "bench", .CreateAccount = true}, [&](const auto&) { loggedIn = true; },
                                   {});
        while (!loggedIn) backend->Drain();
        Backend::SetClient(backend);
    }
    ~LocalPlayer() {
        Backend::SetClient(nullptr);
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
};

void BM_EnvelopeCallsAgainstTheLocalBackend(benchmark::State& state) {
    LocalPlayer player;
    PlayfabCloudScriptManager script;
    const auto inFlight = static_cast<std::size_t>(state.range(0));
    std::int64_t credits = 0;
    for (auto _ : state) {
        std::size_t answered = 0;
        for (std::size_t i = 0; i < inFlight; ++i) {
            script.ExecuteCloudScript<Wallet>("GetWallet", boost::json::object{})
                .Done([&](const CloudScriptResult<Wallet>& answer) {
                    credits += answer.first.rubyCredits;
                    ++answered;
                });
        }
        while (answered < inFlight) Backend::Drain();
    }
    benchmark::DoNotOptimize(credits);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inFlight));
}
BENCHMARK(BM_EnvelopeCallsAgainstTheLocalBackend)->Arg(1)->Arg(64)->UseRealTime();

}  // namespace
