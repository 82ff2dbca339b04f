#pragma once

// The player's profile as the last successful login returned it: the backend's combined player information (the
// player profile with its id, display name and avatar address; the account with its Facebook part), the avatar
// picture downloading from that address, and the linked Facebook user, made on demand.
//
// Only `info` is kept in the local store ("PlayfabProfile"), without the account's login ids (its custom and
// device ids, which are credentials and which nothing reads). A profile read back from the store has no avatar and
// makes its Facebook user again from the stored full name. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "core/modules/ICloudAuthentication.h"
#include "platform/backend/Records.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

class INetworkManager;

class PlayfabProfile : public ICloudProfile, public std::enable_shared_from_this<PlayfabProfile> {
public:
    using Payload = Platform::Backend::GetPlayerCombinedInfoResultPayload;

    // The form the local store reads into.
    PlayfabProfile() = default;
    // Starts the avatar's download when the player profile names an address; without one the avatar stays pending.
    PlayfabProfile(Payload payload, INetworkManager* network);

    std::optional<std::string> Id() const override;
    std::string DisplayName() const override;
    std::shared_ptr<OrvaneFramework::FacebookProfile> FacebookProfile() override;
    IPromise<Platform::Texture2D*> Avatar() override { return avatar_; }
    void UnlinkFacebookProfile() override;
    bool LinkedToFacebook() const override;
    // The full name is copied in when the profile's name resolves, while this profile is held by a shared_ptr.
    void LinkFacebookProfile(std::shared_ptr<OrvaneFramework::FacebookProfile> profile) override;

    // Writes the player profile's display name; nothing for a payload without a player profile.
    void SetName(std::optional<std::string> displayName);

    Payload info;

private:
    IPromise<Platform::Texture2D*> avatar_;
    std::shared_ptr<OrvaneFramework::FacebookProfile> facebookProfile_;
};
BOOST_DESCRIBE_STRUCT(PlayfabProfile, (), (info))

}  // namespace OrvaneFramework
