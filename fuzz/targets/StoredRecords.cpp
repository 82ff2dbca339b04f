// What the stored settings hold when the program starts (another build, a damaged file or a player wrote them): the
// first line names a key ("RateUsState"), the rest is its text, read by the code that reads it. Nothing may throw.
//
// A new stored record is one more entry in kReaders.

#include <array>
#include <functional>

#include "FuzzSupport.h"
#include "cloud/PlayfabProfile.h"
#include "core/data/Wallet.h"
#include "core/services/AndroidNotificationsManager.h"
#include "core/services/JsonSerializator.h"
#include "core/services/LocalizationManager.h"
#include "game/SaveController.h"
#include "platform/base/DateTime.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/PlayerPrefs.h"
#include "rewards/offerwall/OfferWallReceiver.h"
#include "rewards/progress/ProgressTracker.h"
#include "ui/stock/RateUsManager.h"

namespace {

using namespace OrvaneFramework;
using Platform::PlayerPrefs;

struct Reader {
    std::string_view key;
    std::function<void()> read;
};

// The local cache's record of T, in both of its forms.
template <class T>
Reader Cached(std::function<void(T&)> use = [](T&) {}) {
    return {RecordType::Of<T>().Name(), [use] {
                JsonSerializator cache;
                if (auto read = cache.Deserialize<T>()) use(*read);
                T overwritten;
                use(cache.Deserialize(overwritten));
            }};
}

const std::array kReaders = {
    Cached<RateUsState>(),
    Cached<NotificationsCache>([](NotificationsCache& cache) {
        std::int32_t id = 0;
        (void)cache.TryGetId("notification", id);
        cache.SetId("notification", id + 1);
    }),
    Cached<SelectedLanguage>(),
    Cached<Wallet>(),
    Cached<PlayfabProfile>([](PlayfabProfile& profile) {
        (void)profile.Id();
        (void)profile.DisplayName();
        (void)profile.LinkedToFacebook();
    }),
    Cached<KlemborSDK::ProgressTracker::ProgressData>(),
    Cached<KlemborSDK::OfferWallReceiver::OfferWallCache>(),
    // A reminder badge's last click (ClickReminder).
    Reader{"button_reminder",
           [] {
               if (const auto clicked = Platform::DateTime::TryParse(PlayerPrefs::GetString("button_reminder"))) {
                   (void)(Platform::DeviceClock::UtcNow() - *clicked > Platform::TimeSpan::FromHours(24));
               }
           }},
    // The game's skins.
    Reader{TowerGame::SaveController::unlockedSkinsKey, [] { (void)TowerGame::SaveController::GetUnlockedSkins(); }},
    Reader{TowerGame::SaveController::currentSkinKey, [] { (void)TowerGame::SaveController::GetCurrentSkin(); }},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const Reader& reader = input.Pick(kReaders, &Reader::key);
    PlayerPrefs::SetString(reader.key, input.Rest());
    reader.read();
    PlayerPrefs::DeleteKey(reader.key);
    return 0;
}
