#pragma once

// The adverts of the current run and the one on show. Setup fills each advert's logo and local video: a cached file
// of the data folder whose checksum is the advert's VideoHash is used as it is, otherwise the video is downloaded
// into "<VideoHash>.mp4" there.

#include <optional>
#include <string>
#include <vector>

#include "monetization/promo/Models.h"
#include "platform/engine/Assets.h"
#include "platform/tasks/Task.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Repositories {

class GameDataRepository : public Platform::ScriptableObject {
public:
    GameDataRepository() = default;

    // The position of the advert on show; starts at the asset's stored value.
    int indexAdvert = 0;

    // Stores the game record, then fills its adverts one after another; any failure fails the whole fill.
    Platform::Task<> Setup(Models::GameData data);

    // Moves to the next advert (after the last comes the first) and answers it.
    const Models::GameModel& NextAdvert();
    const Models::GameModel& Reset();

    // ArgumentOutOfRangeException while indexAdvert is outside the adverts.
    const Models::GameModel& CurrentAdvert() const;
    const std::optional<Models::GameData>& CurrentGame() const { return game; }
    // None before Setup.
    const std::vector<Models::GameModel>& Adverts() const;
    // The data folder.
    static std::string CachePath();

    // 40 hexadecimal digits of either case: the only VideoHash that can name a cache file.
    static bool IsVideoHash(const std::string& hash);

private:
    // The cached file for the hash: "<hash>.mp4" when it matches, else the first match; null for none.
    static const Models::FileInfo* FindCached(const std::vector<Models::FileInfo>& cached, const std::string& hash);

    std::optional<Models::GameData> game;
    // Counts the Setups, so that a fill replaced by a later one stops.
    unsigned fills = 0;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts::Repositories
