#include "core/data/LeaderboardPlayerEntry.h"

#include <unordered_map>

#include "core/app/Dispatcher.h"

namespace OrvaneFramework {

// A downloaded picture that rows share: the network module hands the same texture to every row of one address, so
// a refreshed board's rows show the texture of the rows they replace. The last holder to go destroys it.
class LeaderboardPlayerEntry::SharedTexture {
public:
    // The holder of the texture, shared with the other rows that hold it.
    static std::shared_ptr<SharedTexture> Of(Platform::Texture2D* texture) {
        std::weak_ptr<SharedTexture>& slot = Holders()[texture];
        // A texture destroyed elsewhere may have left its address to a new one: that one gets a holder of its own.
        if (auto held = slot.lock(); held && held->texture_.get() == texture) return held;
        auto made = std::make_shared<SharedTexture>(texture);
        slot = made;
        return made;
    }

    explicit SharedTexture(Platform::Texture2D* texture) : address_(texture), texture_(texture) {}
    ~SharedTexture() {
        Platform::Object::Destroy(texture_.get());
        auto& holders = Holders();
        if (const auto it = holders.find(address_); it != holders.end() && it->second.expired()) holders.erase(it);
    }
    SharedTexture(const SharedTexture&) = delete;
    SharedTexture& operator=(const SharedTexture&) = delete;

private:
    static std::unordered_map<const Platform::Texture2D*, std::weak_ptr<SharedTexture>>& Holders() {
        static std::unordered_map<const Platform::Texture2D*, std::weak_ptr<SharedTexture>> holders;
        return holders;
    }

    const Platform::Texture2D* address_;
    Platform::ObjectPtr<Platform::Texture2D> texture_;
};

// What the row and its download's callback share: the row's hold on the texture once it arrived.
struct LeaderboardPlayerEntry::AvatarHold {
    bool disposed = false;
    std::shared_ptr<SharedTexture> texture;
};

LeaderboardPlayerEntry::LeaderboardPlayerEntry() = default;
LeaderboardPlayerEntry::~LeaderboardPlayerEntry() = default;

void LeaderboardPlayerEntry::SetAvatar(IPromise<Platform::Texture2D*> avatar) {
    Dispose();
    avatar_ = std::move(avatar);
    if (!avatar_) return;
    avatarHold_ = std::make_shared<AvatarHold>();
    avatar_.Done([hold = avatarHold_](Platform::Texture2D* arrived) {
        if (!arrived) return;
        std::shared_ptr<SharedTexture> texture = SharedTexture::Of(arrived);
        if (!hold->disposed) {
            hold->texture = std::move(texture);
            return;
        }
        // A row that went back first lets go once the other rows of the download have taken theirs: the texture
        // goes unless one of them shows it.
        Dispatcher::RunOnMainThread([texture = std::move(texture)]() mutable { texture.reset(); });
    });
}

void LeaderboardPlayerEntry::Dispose() {
    if (!avatar_) return;
    avatarHold_->disposed = true;
    avatarHold_->texture.reset();
    avatarHold_.reset();
    avatar_ = {};
}

}  // namespace OrvaneFramework
