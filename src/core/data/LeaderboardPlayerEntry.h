#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/app/Pool.h"
#include "core/data/BigNumber.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Object.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

// A row of a leaderboard, taken from a SimplePool<LeaderboardPlayerEntry> and filled by the backend's
// leaderboard. Going back to the pool disposes the row: it lets go of its avatar texture, now or when it arrives,
// and the texture is destroyed once no row holds it any more; the other values stay until the next fill.
class LeaderboardPlayerEntry : public BasePooled {
public:
    LeaderboardPlayerEntry();
    ~LeaderboardPlayerEntry() override;

    // The rank.
    std::int64_t Position() const { return position_; }
    void SetPosition(std::int64_t position) { position_ = position; }
    const std::string& DisplayName() const { return displayName_; }
    void SetDisplayName(std::string displayName) { displayName_ = std::move(displayName); }
    const BigNumber& Score() const { return score_; }
    void SetScore(BigNumber score) { score_ = std::move(score); }
    // The downloaded picture; an empty handle when there is none.
    const IPromise<Platform::Texture2D*>& Avatar() const { return avatar_; }
    void SetAvatar(IPromise<Platform::Texture2D*> avatar);
    Platform::Sprite* ValueIcon() const { return valueIcon_.get(); }
    void SetValueIcon(Platform::Sprite* valueIcon) { valueIcon_ = valueIcon; }

    // Forgets the avatar, and lets go of its texture once it arrives (at once when it has).
    void Dispose() override;

protected:
    void OnReturnedToPool() override { Dispose(); }

private:
    class SharedTexture;
    struct AvatarHold;

    std::int64_t position_ = 0;
    std::string displayName_;
    BigNumber score_;
    IPromise<Platform::Texture2D*> avatar_;
    std::shared_ptr<AvatarHold> avatarHold_;
    Platform::ObjectPtr<Platform::Sprite> valueIcon_;
};

}  // namespace OrvaneFramework
