#include "core/data/LeaderboardPlayerEntry.h"

namespace OrvaneFramework {

void LeaderboardPlayerEntry::SetAvatar(IPromise<Platform::Texture2D*> avatar) {
    avatar_ = std::move(avatar);
    avatarTexture_ = std::make_shared<Platform::ObjectPtr<Platform::Texture2D>>();
    if (avatar_) avatar_.Done([texture = avatarTexture_](Platform::Texture2D* arrived) { *texture = arrived; });
}

void LeaderboardPlayerEntry::Dispose() {
    if (!avatar_) return;
    avatar_.Done(
        [texture = std::move(avatarTexture_)](Platform::Texture2D*) { Platform::Object::Destroy(texture->get()); });
    avatar_ = {};
}

}  // namespace OrvaneFramework
