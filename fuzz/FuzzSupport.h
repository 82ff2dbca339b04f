#pragma once

// What the fuzz targets share: the input as text or as a choice and a rest, the exceptions a parser documents, and
// one headless engine for the parsers that read stored settings, resources or the data folder.
//
//     extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
//         Fuzz::Input input(data, size);
//         const Record& record = input.Pick(kRecords, &Record::name);    // "Wallet\n{...}" picks Wallet
//         Fuzz::Expect<Platform::SerializationException>([&] { Parse(record, input.Rest()); });
//         return 0;
//     }
//
// An exception of a kind that Expect does not name escapes the target: libFuzzer stops with the input that threw it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : text_(reinterpret_cast<const char*>(data), size) {}

    // The whole input.
    std::string_view Text() const { return text_; }
    // A choice among `names`: the one that the first line names, else the first byte's (0 for an empty input);
    // Rest() is what follows the line or the byte. Seeds name their choice, so that they keep it when a list grows.
    template <class Names>
    std::size_t Choose(const Names& names) {
        std::size_t index = 0;
        for (const auto& name : names) {
            const std::string_view named(name);
            if (text_.size() > named.size() && text_.starts_with(named) && text_[named.size()] == '\n') {
                text_.remove_prefix(named.size() + 1);
                return index;
            }
            ++index;
        }
        if (index == 0 || text_.empty()) return 0;
        const auto choice = static_cast<unsigned char>(text_.front()) % index;
        text_.remove_prefix(1);
        return choice;
    }
    std::string_view Rest() const { return text_; }
    // The element of `items` that Choose picks among their names, `name(item)` each.
    template <class Items, class Name>
    const auto& Pick(const Items& items, Name name) {
        std::vector<std::string_view> names;
        for (const auto& item : items) names.emplace_back(std::invoke(name, item));
        return items[Choose(names)];
    }

private:
    std::string_view text_;
};

// Runs `parse`; an exception of one of the kinds the parser documents ends the input as an answer like any other.
template <class... Documented, class F>
void Expect(F&& parse) {
    if constexpr (sizeof...(Documented) == 0) {
        std::forward<F>(parse)();
    } else {
        [&]<class First, class... Others>() {
            try {
                Expect<Others...>(std::forward<F>(parse));
            } catch (const First&) {
            }
        }.template operator()<Documented...>();
    }
}

// A headless engine with settings in memory, a data folder of its own (in /dev/shm when there is one) and the source
// tree's assets, made once. The engine log is silent unless TOWER_FUZZ_LOG is set.
void StartEngine();
const std::filesystem::path& DataFolder();

}  // namespace Fuzz
