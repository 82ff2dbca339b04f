// What a cloud function answers, through the whole envelope: the HTTP body of ExecuteCloudScript, its script
// result, and the function's answer read into the caller's record.
// body. The first line names the record by its short name ("Wallet"); the rest is the body. Every answer resolves
// the call with a code; none throws.
//
// A new answer record is one more line in kRecords.

#include <array>
#include <vector>

#include "Backend.h"
#include "FuzzSupport.h"
#include "cloud/PlayfabCloudScriptManager.h"
#include "core/data/CloudScriptResponse.h"
#include "core/data/Wallet.h"
#include "platform/backend/Backend.h"
#include "rewards/sdk/Klembor.h"

namespace {

using namespace OrvaneFramework;

const std::array kRecords = {
    &RecordType::Of<CloudScriptResponse>(),
    &RecordType::Of<Wallet>(),
    &RecordType::Of<KlemborSDK::Klembor::SpendZindelsResponse>(),
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    static const auto names = [] {
        std::vector<std::string_view> list;
        for (const RecordType* record : kRecords) list.push_back(record->Name());
        return list;
    }();
    const RecordType& record = *kRecords[input.Choose(names)];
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
