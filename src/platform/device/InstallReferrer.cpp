/*
 * Answers an install-referrer fetch from a small JSON file. Fetch settles the path on the calling
 * thread and posts the reading to the service's worker, where Read turns the file into an answer
 * that the event hands to its handlers. Failed checks and parse errors become answers with an
 * error text, so handlers hear of them too. The process-wide service sits in one shared pointer,
 * filled on first use and replaceable.
 */
#include "platform/device/InstallReferrer.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <utility>

#include <boost/describe/class.hpp>

#include "platform/base/Exception.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"

namespace Platform::Device {

namespace {

// The desktop file's form.
struct ReferrerFile {
    std::string referrer;
    std::int64_t referrerClickTime = 0;
    std::int64_t installTime = 0;
};
BOOST_DESCRIBE_STRUCT(ReferrerFile, (), (referrer, referrerClickTime, installTime))

// A referrer is a short query text; anything far larger is not one.
constexpr std::uintmax_t kLargestFile = 64 * 1024;

std::shared_ptr<IInstallReferrerService>& Current() {
    static std::shared_ptr<IInstallReferrerService> service;
    return service;
}

// The times are left default-constructed here, whereas the answer for a missing file sets them to
// the epoch. Only the file name goes into the text, not its folder.
InstallReferrerInfo Failure(const std::filesystem::path& file, std::string_view why) {
    InstallReferrerInfo info;
    info.isException = true;
    info.error = file.filename().string() + " cannot be read: " + std::string(why);
    return info;
}

}  // namespace

DesktopInstallReferrerService::DesktopInstallReferrerService(std::filesystem::path folder)
    : folder_(std::move(folder)), thread_([](const std::exception_ptr& error) { Debug::LogException(error); }) {}

// The posted tasks hold a plain `this`, so they have to finish before the members and the event
// go.
DesktopInstallReferrerService::~DesktopInstallReferrerService() { thread_.Drain(); }

void DesktopInstallReferrerService::Fetch() {
    // The data folder is the engine's, read here on the main thread; the file is read on the service's thread.
    const auto folder = folder_.empty() ? std::filesystem::path(Application::persistentDataPath()) : folder_;
    // The path is captured by value because `folder` is gone by the time the worker runs.
    thread_.Post([this, file = folder / kFileName] { ReferrerInfoCollected.Invoke(Read(file)); });
}

InstallReferrerInfo DesktopInstallReferrerService::Read(const std::filesystem::path& file) {
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    // exists() also returns false when the check fails, so the error is tested first; otherwise a
    // failed check would pass for an install without a referrer.
    if (error) return Failure(file, error.message());
    if (!exists)
        return InstallReferrerInfo{.installTime = DateTime::UnixEpoch(), .referrerClickTime = DateTime::UnixEpoch()};
    const auto size = std::filesystem::file_size(file, error);
    if (error) return Failure(file, error.message());
    // Checked before the text is loaded, so an oversized file never fills memory: 65536 bytes
    // pass, 65537 do not.
    if (size > kLargestFile) return Failure(file, "it is larger than " + std::to_string(kLargestFile) + " bytes");
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || !in.is_open()) return Failure(file, "the file cannot be opened");
    try {
        const auto record = Json::FromJson<ReferrerFile>(text);
        // For example, the click time 1704067200 becomes 2024-01-01 00:00:00 UTC.
        return InstallReferrerInfo{.referrer = record.referrer,
                                   .installTime = DateTime::FromUnixSeconds(record.installTime),
                                   .referrerClickTime = DateTime::FromUnixSeconds(record.referrerClickTime)};
    } catch (const Exception& e) {
        return Failure(file, e.Message());
    }
}

void ScriptedInstallReferrerService::DeliverFromAnotherThread(const InstallReferrerInfo& info) {
    // The reference to `info` stays valid because join() waits for the thread before this call
    // returns.
    std::thread([this, &info] { ReferrerInfoCollected.Invoke(info); }).join();
}

IInstallReferrerService& InstallReferrer::Service() {
    auto& service = Current();
    if (!service) service = std::make_shared<DesktopInstallReferrerService>();
    return *service;
}

// Service() hands out a plain reference, so code holding one must not use it after the swap unless
// another shared pointer keeps the old service alive.
void InstallReferrer::SetService(std::shared_ptr<IInstallReferrerService> service) { Current() = std::move(service); }

}  // namespace Platform::Device
