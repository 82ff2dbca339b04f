/*
 * Wraps the login's player information, answering questions about identity and Facebook from
 * `info` and keeping the picture and the Facebook user beside it. Linking and unlinking change
 * both `info` and the cached user, because either one alone is enough for FacebookProfile to
 * return a user.
 */
#include "cloud/PlayfabProfile.h"

#include <utility>

#include "core/services/INetworkManager.h"

namespace OrvaneFramework {

PlayfabProfile::PlayfabProfile(Payload payload, INetworkManager* network) : info(std::move(payload)) {
    if (info.AccountInfo) {
        info.AccountInfo->CustomIdInfo.reset();
        info.AccountInfo->AndroidDeviceInfo.reset();
        info.AccountInfo->IosDeviceInfo.reset();
    }
    auto avatar = Promise<Platform::Texture2D*>::Create();
    avatar_ = avatar;
    const auto* address = info.PlayerProfile ? &info.PlayerProfile->AvatarUrl : nullptr;
    if (network && address && *address && !(*address)->empty()) {
        // Captures the promise and not `this`, so a download that ends after the profile is gone
        // still settles for whoever holds the avatar. Only success is passed on.
        network->DownloadImage(**address).Done([avatar](Platform::Texture2D* texture) { avatar.Resolve(texture); });
    }
}

std::optional<std::string> PlayfabProfile::Id() const {
    if (!info.PlayerProfile) return std::nullopt;
    return info.PlayerProfile->PlayerId;
}

std::string PlayfabProfile::DisplayName() const {
    return info.PlayerProfile ? info.PlayerProfile->DisplayName.value_or(std::string()) : std::string();
}

bool PlayfabProfile::LinkedToFacebook() const {
    // The conditional yields a temporary optional, empty without an account, which this reference
    // keeps alive until the function ends.
    const auto& facebook = info.AccountInfo ? info.AccountInfo->FacebookInfo : std::nullopt;
    return facebook && facebook->FacebookId && !facebook->FacebookId->empty();
}

std::shared_ptr<FacebookProfile> PlayfabProfile::FacebookProfile() {
    // The user is made once and then reused; the result is null when nothing is cached and no
    // Facebook id is stored.
    if (facebookProfile_ || !LinkedToFacebook()) return facebookProfile_;
    facebookProfile_ = std::make_shared<OrvaneFramework::FacebookProfile>();
    facebookProfile_->SetId(*info.AccountInfo->FacebookInfo->FacebookId);
    facebookProfile_->SetName(
        Promise<std::string>::Resolved(info.AccountInfo->FacebookInfo->FullName.value_or(std::string())));
    return facebookProfile_;
}

void PlayfabProfile::UnlinkFacebookProfile() {
    if (info.AccountInfo) info.AccountInfo->FacebookInfo.reset();
    facebookProfile_.reset();
}

void PlayfabProfile::LinkFacebookProfile(std::shared_ptr<OrvaneFramework::FacebookProfile> profile) {
    facebookProfile_ = std::move(profile);
    if (!info.AccountInfo) info.AccountInfo.emplace();
    // Replaces the whole record so that a previous user's full name does not stay. With a null
    // profile the record remains without an id, which LinkedToFacebook reads as not linked.
    info.AccountInfo->FacebookInfo = Platform::Backend::UserFacebookInfo{};
    if (!facebookProfile_) return;
    info.AccountInfo->FacebookInfo->FacebookId = facebookProfile_->Id();
    if (!facebookProfile_->Name()) return;
    facebookProfile_->Name().Done([self = weak_from_this()](const std::string& name) {
        const auto held = self.lock();
        // An unlink may have come before the name resolved; the record is then gone and the name
        // is dropped.
        if (held && held->info.AccountInfo && held->info.AccountInfo->FacebookInfo) {
            held->info.AccountInfo->FacebookInfo->FullName = name;
        }
    });
}

void PlayfabProfile::SetName(std::optional<std::string> displayName) {
    if (info.PlayerProfile) info.PlayerProfile->DisplayName = std::move(displayName);
}

}  // namespace OrvaneFramework
