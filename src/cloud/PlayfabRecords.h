#pragma once

// What the login module sends to the backend's report functions and reads from its title data. The request keys
// are the functions' parameters, in this order; the answers of the reports are not read.
//
//     "ReportInterstitialAd"    InterstitialAdReport    answered AdReportResponse
//     "ReportRewardedAd"        RewardedAdReport        answered AdReportResponse
//     "ReportInstallReferrer"   InstallReferrerReport   answered ReportReferrerResponse
//     title data "game_meta"    GameMeta

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/Json.h"

namespace OrvaneFramework {

struct InterstitialAdReport {
    // The held profile's player id.
    std::optional<std::string> userId;
    // The custom id of the last device login; null while none has succeeded.
    std::optional<std::string> advertisementId;
    std::int32_t buildNumber = 0;
};
BOOST_DESCRIBE_STRUCT(InterstitialAdReport, (), (userId, advertisementId, buildNumber))

struct RewardedAdReport {
    std::optional<std::string> userId;
    // The placement the advert was shown for.
    std::string placement;
    std::optional<std::string> advertisementId;
    std::int32_t buildNumber = 0;
};
BOOST_DESCRIBE_STRUCT(RewardedAdReport, (), (userId, placement, advertisementId, buildNumber))

struct InstallReferrerReport {
    std::string referrer;
    std::int32_t buildNumber = 0;
    // The partner game platform's app is on the device.
    bool isPembleInstalled = false;
};
BOOST_DESCRIBE_STRUCT(InstallReferrerReport, (), (referrer, buildNumber, isPembleInstalled))

struct AdReportResponse {};
BOOST_DESCRIBE_STRUCT(AdReportResponse, (), ())

struct ReportReferrerResponse {
    std::int32_t code = 0;
};
BOOST_DESCRIBE_STRUCT(ReportReferrerResponse, (), (code))

// The minimum-build gate's document.
struct GameMeta {
    // The production build's bundle id; a document without one checks minVersion only.
    std::string bundleId;
    // The lowest build number allowed to run.
    std::int32_t minVersion = 0;
    // When not empty, the account page's base address.
    std::string host;
};
BOOST_DESCRIBE_STRUCT(GameMeta, (), (bundleId, minVersion, host))

}  // namespace OrvaneFramework
