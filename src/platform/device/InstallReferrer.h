#pragma once

// The install-referrer service: where the app's install came from (the store's referrer text of the campaign
// link the player followed) with when the link was clicked and when the install began. A fetch is answered by the
// ReferrerInfoCollected event, raised on the service's own thread, as the phone's service does; a failure is an
// answer too, with its error text.
//
// On the desktop the answer comes from install-referrer.json in the data folder:
//
//     {"referrer": "utm_source=partner&utm_medium=banner", "referrerClickTime": 1704067200, "installTime": 1704067260}
//
// (times in unix seconds, 0 or missing: the start of 1970). Without the file the answer has an empty referrer and
// no error, as for an app installed without a campaign link; a file that cannot be read answers its error. Tests
// script the answers with ScriptedInstallReferrerService.
//
// Fetch from the main thread; handlers may be added and removed from any thread.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/DateTime.h"
#include "platform/base/Event.h"
#include "platform/base/SerialWorker.h"

namespace Platform::Device {

struct InstallReferrerInfo {
    std::string referrer{};
    // UTC.
    DateTime installTime{};
    DateTime referrerClickTime{};
    // The failure was an exception of the service rather than an answer it gave.
    bool isException = false;
    // Empty unless the fetch failed.
    std::string error{};

    bool operator==(const InstallReferrerInfo&) const = default;
};

class IInstallReferrerService {
public:
    virtual ~IInstallReferrerService() = default;
    // Asks for the information; every fetch is answered once through ReferrerInfoCollected.
    virtual void Fetch() = 0;

    Event<void(const InstallReferrerInfo&)> ReferrerInfoCollected;
};

class DesktopInstallReferrerService final : public IInstallReferrerService {
public:
    static constexpr std::string_view kFileName = "install-referrer.json";

    // The folder of the file; empty: the engine's data folder at each fetch.
    explicit DesktopInstallReferrerService(std::filesystem::path folder = {});
    // Answers the fetches still under way first.
    ~DesktopInstallReferrerService() override;

    void Fetch() override;

    // The answer that the file gives now (what a fetch raises).
    static InstallReferrerInfo Read(const std::filesystem::path& file);

private:
    std::filesystem::path folder_;
    // Last, so that it stops before the event it raises goes.
    SerialWorker thread_;
};

// Counts the fetches and answers only when the test says so.
class ScriptedInstallReferrerService final : public IInstallReferrerService {
public:
    void Fetch() override { ++fetches_; }
    std::size_t Fetches() const noexcept { return fetches_; }

    // Raises the answer on the calling thread.
    void Deliver(const InstallReferrerInfo& info) { ReferrerInfoCollected.Invoke(info); }
    // Raises the answer on a thread of its own and waits for it to finish.
    void DeliverFromAnotherThread(const InstallReferrerInfo& info);

private:
    std::atomic<std::size_t> fetches_ = 0;
};

// The process's install-referrer service.
class InstallReferrer {
public:
    // The one installed last, else a desktop one on the engine's data folder, made on first use.
    static IInstallReferrerService& Service();
    // Null goes back to the default one.
    static void SetService(std::shared_ptr<IInstallReferrerService> service);
};

}  // namespace Platform::Device
