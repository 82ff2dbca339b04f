// What a cloud function answers, through the whole envelope: the HTTP body of ExecuteCloudScript, its script
// result, and the function's answer read into the caller's record. The first line names the record by its short
// name ("Wallet"); the rest is the body. Every answer resolves the call with a code; none throws.
//
// A new answer record is one more line in kRecords.

#include <array>

#include "Backend.h"
#include "FuzzSupport.h"
#include "cloud/PlayfabCloudScriptManager.h"
#include "cloud/PlayfabRecords.h"
#include "core/data/CloudScriptResponse.h"
#include "core/data/Wallet.h"
#include "platform/backend/Backend.h"
#include "rewards/lottery/DailyLotteryHandler.h"
#include "rewards/lottery/InstantLotteryHandler.h"
#include "rewards/lottery/SlotMachineHandler.h"
#include "rewards/offerwall/KlemborOfferWall.h"
#include "rewards/offerwall/OfferWallReceiver.h"
#include "rewards/progress/ProgressTracker.h"
#include "rewards/sdk/Klembor.h"

namespace {

using namespace OrvaneFramework;
using namespace KlemborSDK;

// Every record a caller reads a function's answer into.
const std::array kRecords = {
    &RecordType::Of<CloudScriptResponse>(),
    &RecordType::Of<Wallet>(),
    &RecordType::Of<Klembor::SpendZindelsResponse>(),
    // The login's reports.
    &RecordType::Of<AdReportResponse>(),
    &RecordType::Of<ReportReferrerResponse>(),
    // The progress tracker's sync and claims.
    &RecordType::Of<ProgressTracker::GetSummaryResponse>(),
    &RecordType::Of<ProgressTracker::GetProgressDataResponse>(),
    &RecordType::Of<ProgressTracker::UploadProgressResponse>(),
    &RecordType::Of<ProgressTracker::GetVersionResponse>(),
    &RecordType::Of<ProgressTracker::ClaimQuestRewardResponse>(),
    &RecordType::Of<ProgressTracker::ClaimAchievementRewardResponse>(),
    // The offer wall and the outside wall's receiver.
    &RecordType::Of<KlemborOfferWall::GetOfferWallDataRequest>(),
    &RecordType::Of<KlemborOfferWall::AcceptOfferRequest>(),
    &RecordType::Of<KlemborOfferWall::ClaimOfferRewardRequest>(),
    &RecordType::Of<OfferWallReceiver::CompleteOfferResponse>(),
    // The lotteries.
    &RecordType::Of<InstantLotteryHandler::InstantLotteryData>(),
    &RecordType::Of<InstantLotteryHandler::EnrollInstantLotteryResponse>(),
    &RecordType::Of<DailyLotteryData>(),
    &RecordType::Of<DailyLotteryHandler::RegisterTicketResponse>(),
    &RecordType::Of<DailyLotteryRewardResponse>(),
    &RecordType::Of<SlotMachineHandler::SlotMachineResponse>(),
};

const std::string& NameOf(const RecordType* type) { return type->Name(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const RecordType& record = *input.Pick(kRecords, &NameOf);
    const auto client = Fuzz::LoggedInClient(std::string(input.Rest()));
    Platform::Backend::Backend::SetClient(client);
    PlayfabCloudScriptManager manager;
    bool answered = false;
    manager.ExecuteCloudScript("Function", nullptr, false, false, record,
                               [&](std::any, CloudScriptResponseCode) { answered = true; });
    client->Drain();
    if (!answered) __builtin_trap();
    Platform::Backend::Backend::SetClient(nullptr);
    return 0;
}
