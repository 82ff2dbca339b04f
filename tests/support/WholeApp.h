#pragma once

// The whole program headless, for tests over the whole application (tests/app): the engine as the program makes
// it (stored settings on disk, in a temporary data folder that outlives restarts), the program's own run of
// apps/tower (TowerApp::Run) with the embedded backend answering every call by the next frame and the consent
// window answered, and the first scene, the game's, open while the reward application boots from the shipped
// BootConfig and manifest.
// Frames are those of the fake clock; nothing waits on the wall clock but the embedded backend's worker and the ad
// network's thread, whose reports due in a frame reach the main thread by the next.
//
//     TestSupport::WholeApp app({.backendSettings = {{"startingCredits", 40}}});
//     ASSERT_TRUE(app.Boot());                       // frames until Klembor is initialized
//     EXPECT_EQ(app.BackendCredits(), 40);           // what the backend keeps for the player
//     app.WriteTitleData("LotteryConfig", R"({"spins": 5})");
//     app.Restart();                                 // the program quits and starts again on the same data folder
//
// The backend serves a copy of the shipped title data that the test may edit. Assets a test provides come before
// the shipped files until the harness ends. One WholeApp at a time; it resets the application's and the facade's
// statics as it starts and ends.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/object.hpp>

#include "platform/engine/Resources.h"
#include "support/HeadlessEngine.h"
#include "tower/HeadlessConsent.h"

namespace TowerApp {
class Run;
}

namespace TestSupport {

struct WholeAppOptions {
    // Settings of the embedded backend over the shipped ones, such as {"startingCredits", 40}.
    boost::json::object backendSettings{};
    // Who answers the consent window; none: it stays up.
    std::optional<ConsentAnswer> consent = ConsentAnswer::Accept;
    // The backend client of the run, as --backend takes it: local (the embedded backend) or a server's address, such
    // as http://127.0.0.1:1, where nothing answers.
    std::string backend = "local";
};

class WholeApp {
public:
    // Starts the program, not booted yet: Boot() runs the frames.
    explicit WholeApp(WholeAppOptions options = {});
    // Ends the program and removes its folders.
    ~WholeApp();
    WholeApp(const WholeApp&) = delete;
    WholeApp& operator=(const WholeApp&) = delete;

    // Runs frames until the reward layer is up (Klembor::Initialized), the boot failed or the program quit, at
    // most `frames` of them; whether it is up.
    bool Boot(int frames = 600);
    // Ends the program as its process ends, and starts it again on the same data folder, not booted yet; with a
    // backend, on that one from now on.
    void Restart(std::optional<std::string> backend = std::nullopt);

    void Frame(float realDeltaTime = Platform::Testing::kFrameTime);
    void Frames(int count, float realDeltaTime = Platform::Testing::kFrameTime);
    // Runs frames until `done` holds, at most `frames` of them; whether it held.
    bool RunUntil(const std::function<bool()>& done, int frames = 600,
                  float realDeltaTime = Platform::Testing::kFrameTime);
    // Seconds of real time, in frames of a tenth of a second.
    void Seconds(float seconds);
    // The frames run since the program started (or restarted).
    long frames() const noexcept { return frames_; }

    // The engine log of the current run.
    Platform::LogCapture& log();
    Platform::Testing::HeadlessEngine& headless() { return *engine_; }
    const std::filesystem::path& dataFolder() const noexcept { return dataFolder_; }
    // The reward layer's boot error, once it failed.
    std::exception_ptr bootError() const;

    // The title data the embedded backend serves, read at every call: a copy of the shipped documents.
    const std::filesystem::path& titleDataFolder() const noexcept { return titleData_; }
    // Writes the document of a title-data key.
    void WriteTitleData(std::string_view key, std::string_view document) const;
    // An asset the program loads from `path` instead of the shipped one, from the next load on.
    void Provide(std::string path, Platform::Resources::Factory factory);

    // What the embedded backend keeps, read from its database: the credits of its one account; none before it
    // has an account with credits.
    std::optional<std::int64_t> BackendCredits() const;
    // The number of accounts it keeps.
    std::int64_t BackendAccounts() const;
    // Sets the balance of its one account, as another device of the player's would by spending.
    void SetBackendCredits(std::int64_t credits) const;

private:
    void Start();
    void End();

    WholeAppOptions options_;
    std::filesystem::path root_;
    std::filesystem::path dataFolder_;
    std::filesystem::path titleData_;
    std::unique_ptr<Platform::Testing::HeadlessEngine> engine_;
    std::unique_ptr<TowerApp::Run> run_;
    std::vector<Platform::Resources::RegistrationId> provided_;
    long frames_ = 0;
};

}  // namespace TestSupport
