#pragma once

// The records of the recommended-games block: what the promotion API answers (its JSON names, letter case as
// written) and what the block keeps of its cached video files.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Object.h"
#include "platform/json/Json.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Models {

struct Error {
    std::string Key;
    std::vector<std::string> Messages;
};
BOOST_DESCRIBE_STRUCT(Error, (), (Key, Messages))

// What the view shows of an advert. Logo and VideoPath are filled on the device and never read from the answer.
struct GameViewData {
    std::string Title;
    std::string Description;
    Platform::ObjectPtr<Platform::Sprite> Logo;
    std::string VideoPath;
};
BOOST_DESCRIBE_STRUCT(GameViewData, (), (Title, Description))

struct GameModel : GameViewData {
    int ID = 0;
    std::string GooglePlayUrl;
    // The address of the logo image.
    std::string Image;
    // The address of the promotion video.
    std::string Video;
    // The SHA-1 of the video file, hexadecimal.
    std::string VideoHash;
};
BOOST_DESCRIBE_STRUCT(GameModel, (GameViewData), (ID, GooglePlayUrl, Image, Video, VideoHash))

struct GameData : GameModel {
    std::vector<GameModel> Adverts;
};
BOOST_DESCRIBE_STRUCT(GameData, (GameModel), (Adverts))

struct GameResponseModel {
    bool Success = false;
    std::vector<Error> Errors;
    // Empty when the answer has none (or null).
    std::optional<GameData> Game;
};
BOOST_DESCRIBE_STRUCT(GameResponseModel, (), (Success, Errors, Game))

// A file of the cache folder.
struct FileInfo {
    // The SHA-1 of the file's bytes, 40 upper-case hexadecimal digits.
    std::string CheckSum;
    std::string FullPath;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts::Models
