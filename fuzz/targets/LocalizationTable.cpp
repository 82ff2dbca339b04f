// The localization table as the localization module reads it (the cached download or the built-in file), and its
// texts formatted with arguments, as GetText(key, args) does. Only a FormatException may refuse a text.

#include <array>
#include <vector>

#include "FuzzSupport.h"
#include "core/services/LocalizationTable.h"
#include "platform/base/Format.h"

namespace {

using OrvaneFramework::LanguageId;
using OrvaneFramework::LocalizationTable;

// Enough to reach every kind of text without making one input cost seconds.
constexpr std::size_t kFormattedTexts = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const auto lines = LocalizationTable::SplitLines(input.Text());
    (void)LocalizationTable::IsUsable(lines, '\t');
    LocalizationTable table;
    table.Parse(LocalizationTable::SplitRows(input.Text()), '\t', [](std::string_view) {});

    std::size_t formatted = 0;
    for (const LanguageId language : {LanguageId::English, LanguageId::Russian, LanguageId::German}) {
        const LocalizationTable::Texts* texts = table.Find(language);
        if (!texts) continue;
        for (const auto& entry : *texts) {
            if (++formatted > kFormattedTexts) return 0;
            const std::string& key = entry.first;
            (void)table.Find(language, key);
            Fuzz::Expect<Platform::FormatException>([&] { (void)Platform::Format(entry.second, key, 7, 2.5f); });
        }
    }
    return 0;
}
