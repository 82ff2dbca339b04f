/*
 * Holds the current set of promoted games, steps through its adverts and fills in their logos and
 * videos. Setup replaces the record first and then works through the adverts in order, taking a
 * video from the cache folder when its checksum matches and downloading it otherwise. The record
 * is therefore readable while adverts further down still lack a logo or a video path. The fills
 * counter lets an overtaken Setup notice that it is out of date and stop.
 */
#include "monetization/promo/GameDataRepository.h"

#include <algorithm>
#include <filesystem>

#include "monetization/promo/FilesUtility.h"
#include "monetization/promo/RequestsHandler.h"
#include "platform/base/Exception.h"
#include "platform/engine/Application.h"
#include "platform/files/Files.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Repositories {

using Models::FileInfo;
using Models::GameModel;
using Platform::Task;

namespace {

// Changes ASCII letters only, which is enough for hexadecimal digits and does not depend on the
// locale.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    return text;
}

// A static list, so that Adverts can return a reference even before the first Setup.
const std::vector<GameModel>& NoAdverts() {
    static const std::vector<GameModel> none;
    return none;
}

}  // namespace

// Accepts either letter case. The hash also becomes a file name in Setup, so this check keeps path
// separators and empty names out of it.
bool GameDataRepository::IsVideoHash(const std::string& hash) {
    return hash.size() == 40 && std::all_of(hash.begin(), hash.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

std::string GameDataRepository::CachePath() { return Platform::Application::persistentDataPath(); }

// The reference points into the current record, so do not keep it across a Setup.
const std::vector<GameModel>& GameDataRepository::Adverts() const { return game ? game->Adverts : NoAdverts(); }

const GameModel& GameDataRepository::CurrentAdvert() const {
    const auto& adverts = Adverts();
    if (indexAdvert < 0 || static_cast<std::size_t>(indexAdvert) >= adverts.size()) {
        throw Platform::ArgumentOutOfRangeException("There is no advert at " + std::to_string(indexAdvert));
    }
    return adverts[static_cast<std::size_t>(indexAdvert)];
}

// Wraps round at the end: with 3 adverts, index 2 gives 3 % 3 = 0. A stored index of -5 gives -4,
// whose remainder is -1, and adding 3 makes it 2. With no adverts the index still moves on and
// CurrentAdvert throws. The sum is done in long long so that the largest int does not overflow.
const GameModel& GameDataRepository::NextAdvert() {
    const auto count = static_cast<long long>(Adverts().size());
    long long next = static_cast<long long>(indexAdvert) + 1;
    // A stored index below zero still lands inside the list.
    if (count > 0) next = ((next % count) + count) % count;
    indexAdvert = static_cast<int>(next);
    return CurrentAdvert();
}

const GameModel& GameDataRepository::Reset() {
    indexAdvert = 0;
    return CurrentAdvert();
}

// Compares in upper case, the form the cached checksums have. Among files with the same content
// the one named after the hash wins, otherwise the first in the list. The result points into the
// given list, and is null when nothing matches.
const FileInfo* GameDataRepository::FindCached(const std::vector<FileInfo>& cached, const std::string& hash) {
    const std::string checkSum = Upper(hash);
    const std::string ownName = hash + ".mp4";
    const FileInfo* first = nullptr;
    for (const FileInfo& file : cached) {
        if (file.CheckSum != checkSum) continue;
        if (std::filesystem::path(file.FullPath).filename() == ownName) return &file;
        if (!first) first = &file;
    }
    return first;
}

Task<> GameDataRepository::Setup(Models::GameData data) {
    game = std::move(data);
    // Each run remembers its own number; it is current only as long as no other Setup has raised
    // the counter.
    const unsigned fill = ++fills;
    const std::string folder = CachePath();
    const std::vector<FileInfo> cached = FilesUtility::ReadCachedVideoFiles(folder);
    for (std::size_t i = 0; i < game->Adverts.size(); ++i) {
        auto logo = co_await Api::RequestsHandler::DownloadingLogo(game->Adverts[i].Image);
        // A later Setup replaced the record while this one waited: that one fills it.
        if (fill != fills) co_return;
        GameModel& advert = game->Adverts[i];
        advert.Logo = logo;
        if (!IsVideoHash(advert.VideoHash)) {
            // Ends the whole run: the adverts before this one stay filled, those after it are not
            // touched.
            throw Platform::FormatException("The advert \"" + advert.Title + "\" has no valid VideoHash");
        }
        if (const FileInfo* file = FindCached(cached, advert.VideoHash)) {
            advert.VideoPath = file->FullPath;
            continue;
        }
        const auto video = co_await Api::RequestsHandler::DownloadingVideo(advert.Video);
        // Must come before the record is indexed again, since the one that replaced it may have
        // fewer adverts.
        if (fill != fills) co_return;
        // Named after the hash so that FindCached prefers this file at the next Setup.
        const std::filesystem::path path = std::filesystem::path(folder) / (game->Adverts[i].VideoHash + ".mp4");
        Platform::Files::WriteAllBytes(path, video);
        game->Adverts[i].VideoPath = path.string();
    }
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts::Repositories
