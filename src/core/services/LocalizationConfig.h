#pragma once

// The localization module's configuration asset, assets/Resources/Configs/LocalizationConfig.json:
//
//     {"$type": "LocalizationConfig", "publishedGoogleSheetUrl": "", "fallbackLanguage": 10, "extention": 0,
//      "availableLanguages": [{"language": 10, "icon": {"Path": "null"}}], "allowEnglishOnly": false}

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "core/app/Link.h"
#include "core/app/ModuleConfig.h"
#include "core/services/LanguageId.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

// The cell separator of the localization tables.
enum class Extention : std::int32_t { TSV = 0, CSV = 1 };
BOOST_DESCRIBE_ENUM(Extention, TSV, CSV)

// A language offered to the player, with the picture the language selector shows for it.
struct LocalizationLanguage {
    LanguageId language = LanguageId::English;
    SpriteLink icon;
};
BOOST_DESCRIBE_STRUCT(LocalizationLanguage, (), (language, icon))

struct LocalizationConfig : ModuleConfig {
    using Language = LocalizationLanguage;

    // The address of the published table; empty: no download.
    std::string publishedGoogleSheetUrl;
    LanguageId fallbackLanguage = LanguageId::English;
    // The separator of every table parsed: built-in, cached and downloaded.
    Extention extention = Extention::TSV;
    // In the order shown.
    std::vector<Language> availableLanguages;
    // The current language is always English.
    bool allowEnglishOnly = false;
};
BOOST_DESCRIBE_STRUCT(LocalizationConfig, (ModuleConfig),
                      (publishedGoogleSheetUrl, fallbackLanguage, extention, availableLanguages, allowEnglishOnly))

}  // namespace OrvaneFramework
