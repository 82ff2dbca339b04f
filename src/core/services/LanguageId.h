#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

#include "platform/base/Enum.h"
#include "platform/engine/Application.h"

namespace OrvaneFramework {

// The languages by name and fixed number: the localization table names its columns by these names, and the local
// cache stores the chosen one by its number.
enum class LanguageId : std::int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};
BOOST_DESCRIBE_ENUM(LanguageId, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish,
                    Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
                    Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
                    Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
                    ChineseSimplified, ChineseTraditional, Unknown)

// The language of the engine's language of the same name; Unknown for one the table cannot name (Hindi).
inline LanguageId ToLanguageId(Platform::SystemLanguage language) {
    return Platform::TryParseEnum<LanguageId>(Platform::EnumName(language)).value_or(LanguageId::Unknown);
}

}  // namespace OrvaneFramework
