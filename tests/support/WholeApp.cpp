/*
 * Runs the whole application without a display inside a temporary folder and lets a test step it
 * frame by frame. Start builds the engine and then the run on top of it, and End takes them down
 * in the reverse order; both clear the static state that would otherwise leak from one run into
 * the next. The folder's contents carry over a Restart. Boot, Frames, RunUntil and Seconds all
 * advance through Frame, which keeps the ad network's thread in step. The credit and account calls
 * bypass the application and open the backend's database file directly.
 */
#include "WholeApp.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/app/App.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/Application.h"
#include "platform/sql/Database.h"
#include "rewards/sdk/Klembor.h"
#include "tower/Run.h"

namespace TestSupport {

namespace {

std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tower-app-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string's own buffer, so after it succeeds the
    // pattern is the path of the new folder.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make a temporary folder");
    return pattern;
}

void ResetStatics() {
    OrvaneFramework::App<>::ResetStatics();
    KlemborSDK::Klembor::ResetStatics();
}

}  // namespace

WholeApp::WholeApp(WholeAppOptions options)
    : options_(std::move(options)),
      root_(MakeTempFolder()),
      dataFolder_(root_ / "data"),
      titleData_(root_ / "title-data") {
    // Without the recursive option this copies the files directly in the folder and no subfolders.
    // Tests edit the copy, so the shipped documents stay as they are.
    std::filesystem::copy(Platform::Resources::assetsFolder() / "Backend" / "title-data", titleData_);
    Start();
}

WholeApp::~WholeApp() {
    End();
    for (const auto id : provided_) Platform::Resources::Unregister(id);
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void WholeApp::Start() {
    ResetStatics();
    Platform::Testing::HeadlessOptions headless;
    headless.engine.dataFolder = dataFolder_;
    headless.engine.persistentSettings = true;
    headless.engine.systemLanguage = Platform::SystemLanguage::English;
    headless.boot = false;
    engine_ = std::make_unique<Platform::Testing::HeadlessEngine>(std::move(headless));
    run_ = std::make_unique<TowerApp::Run>(engine_->engine(), TowerApp::RunOptions{.backend = options_.backend,
                                                                                   .simulatedTime = true,
                                                                                   .titleData = titleData_,
                                                                                   .backendSettings =
                                                                                       options_.backendSettings,
                                                                                   .consent = options_.consent});
    run_->Boot();
    frames_ = 0;
}

void WholeApp::End() {
    // The run ends the engine, then the scene objects' hold on the statics is gone.
    run_.reset();
    engine_.reset();
    ResetStatics();
}

void WholeApp::Restart(std::optional<std::string> backend) {
    End();
    if (backend) options_.backend = std::move(*backend);
    Start();
}

bool WholeApp::Boot(int frames) {
    // A failed boot or a quit also ends the wait, so the result is asked again of the facade
    // instead of taken from RunUntil.
    RunUntil([this] { return KlemborSDK::Klembor::Initialized() || bootError() || engine_->engine().quitRequested(); },
             frames);
    return KlemborSDK::Klembor::Initialized();
}

void WholeApp::Frame(float realDeltaTime) {
    engine_->Frame(realDeltaTime);
    // The ad network reports from its own thread: what fell due in this frame is on the main thread's queue before
    // the next, as if the network took no time.
    if (auto* network = dynamic_cast<Platform::Ads::SimulatedAdNetwork*>(&Platform::Ads::AdNetwork::Service())) {
        network->WaitIdle();
    }
    ++frames_;
}

void WholeApp::Frames(int count, float realDeltaTime) {
    for (int i = 0; i < count; ++i) Frame(realDeltaTime);
}

bool WholeApp::RunUntil(const std::function<bool()>& done, int frames, float realDeltaTime) {
    // Tested before each frame: a condition that already holds costs no frame, and one met by the
    // last allowed frame still counts at the return.
    for (int i = 0; i < frames && !done(); ++i) Frame(realDeltaTime);
    return done();
}

void WholeApp::Seconds(float seconds) {
    // Rounded to the nearest tenth: 0.25 becomes 3 frames, 1.0 becomes 10, and a positive time
    // under 0.05 runs none.
    const int frames = static_cast<int>(seconds * 10.0f + 0.5f);
    Frames(frames, 0.1f);
}

Platform::LogCapture& WholeApp::log() { return engine_->log(); }

std::exception_ptr WholeApp::bootError() const { return run_->bootError(); }

void WholeApp::WriteTitleData(std::string_view key, std::string_view document) const {
    std::ofstream out(titleData_ / (std::string(key) + ".json"), std::ios::binary | std::ios::trunc);
    out << document;
    if (!out) throw std::runtime_error("Cannot write the title data " + std::string(key));
}

void WholeApp::Provide(std::string path, Platform::Resources::Factory factory) {
    // The ids are kept until the destructor, so a provided asset stays in force over a Restart.
    provided_.push_back(Platform::Resources::Register(std::move(path), std::move(factory)));
}

std::optional<std::int64_t> WholeApp::BackendCredits() const {
    const std::filesystem::path file = dataFolder_ / "backend.db";
    if (!std::filesystem::exists(file)) return std::nullopt;
    auto db = Platform::Sql::Database::Open(file);
    // The balance query below names no account, so it has a clear meaning only while there is
    // exactly one.
    if (db.QueryValue<std::int64_t>("SELECT count(*) FROM accounts").value_or(0) != 1) return std::nullopt;
    return db.QueryValue<std::int64_t>("SELECT balance FROM credits");
}

std::int64_t WholeApp::BackendAccounts() const {
    const std::filesystem::path file = dataFolder_ / "backend.db";
    if (!std::filesystem::exists(file)) return 0;
    return Platform::Sql::Database::Open(file).QueryValue<std::int64_t>("SELECT count(*) FROM accounts").value_or(0);
}

void WholeApp::SetBackendCredits(std::int64_t credits) const {
    if (BackendAccounts() != 1) throw std::logic_error("The backend keeps no single account to credit");
    auto db = Platform::Sql::Database::Open(dataFolder_ / "backend.db");
    db.Run("UPDATE credits SET balance = ?", credits);
}

}  // namespace TestSupport
