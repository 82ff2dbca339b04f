// What the login module offers once the player is known to the backend: the player's data there (a key-value store
// and the save slot on top of it), the reports of adverts and of the install referrer, the minimum-build gate and
// the account web page. None of them is available yet: the data operations reject, the account page is not opened,
// and the hooks that the login calls do nothing.

#include "cloud/PlayfabAuthManager.h"
#include "platform/base/Exception.h"

namespace OrvaneFramework {

namespace {

std::exception_ptr NotAvailable(const std::string& what) {
    return Platform::MakeError<Platform::NotImplementedException>("PLAYFAB: " + what + " is not available yet");
}

}  // namespace

IPromise<> PlayfabAuthManager::UploadData(std::string, std::string) {
    return Promise<>::Rejected(NotAvailable("the player's data"));
}

IPromise<std::string> PlayfabAuthManager::GetData(std::string) {
    return Promise<std::string>::Rejected(NotAvailable("the player's data"));
}

IPromise<std::shared_ptr<ICloudSave>> PlayfabAuthManager::DownloadSaveData(const CloudSaveType&) {
    return Promise<std::shared_ptr<ICloudSave>>::Rejected(NotAvailable("the save slot"));
}

IPromise<> PlayfabAuthManager::UploadSaveData(const ICloudSave&, const CloudSaveType&) {
    return Promise<>::Rejected(NotAvailable("the save slot"));
}

IPromise<std::shared_ptr<ICloudSave>> PlayfabAuthManager::GetSaveData(const CloudSaveType&,
                                                                      std::function<std::shared_ptr<ICloudSave>()>) {
    return Promise<std::shared_ptr<ICloudSave>>::Rejected(NotAvailable("the save slot"));
}

void PlayfabAuthManager::OpenWebInterface() { std::rethrow_exception(NotAvailable("the account page")); }

// Once every module has started: the advert reports subscribe to the ads module.
void PlayfabAuthManager::OnModulesInitialized() {}

// After a processed login while validateProductionBundleId is set: reads "game_meta" and may raise
// OnAppRedirectionReceived.
void PlayfabAuthManager::StartBuildGate() {}

// After a processed login while an IInstallReferrerProvider exists: sends "ReportInstallReferrer".
void PlayfabAuthManager::ReportInstallReferrer() {}

}  // namespace OrvaneFramework
