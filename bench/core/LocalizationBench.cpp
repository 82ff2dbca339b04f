// The localization module on a table of 2,000 keys in 10 languages: parsing the table, and GetText lookups of
// keys that the current language has and of keys that only the fallback language has.

#include "core/BenchApp.h"
#include "core/app/App.h"
#include "core/services/JsonSerializator.h"
#include "core/services/LocalizationManager.h"
#include "core/services/LocalizationTable.h"
#include "core/services/NetworkManager.h"
#include "platform/base/Enum.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace OrvaneFramework;

constexpr int kKeys = 2000;
// This order is the order of the table's columns, since the header and the rows both loop over
// this array.
constexpr LanguageId kLanguages[] = {
    LanguageId::English, LanguageId::Russian, LanguageId::German,  LanguageId::French,     LanguageId::Spanish,
    LanguageId::Italian, LanguageId::Polish,  LanguageId::Turkish, LanguageId::Portuguese, LanguageId::Dutch};

std::string Key(int index) { return std::string("#bench_key_").append(std::to_string(index)); }

// Every key has a text in every language but Russian, which lacks the odd keys.
const std::string& Table() {
    // Built once, then shared by the parsing benchmark and the text asset that LocalizationRun
    // registers.
    static const std::string table = [] {
        std::string text = "Key";
        for (const LanguageId language : kLanguages) text.append("\t").append(Platform::EnumName(language));
        text += "\n";
        for (int i = 0; i < kKeys; ++i) {
            text += Key(i);
            for (const LanguageId language : kLanguages) {
                text += '\t';
                // The tab is already written at this point, so an odd key gets an empty Russian
                // cell and the languages after it stay in their columns. Row 1 reads "Text 1 in"
                // English, then nothing, then "Text 1 in" German, and so on.
                if (language == LanguageId::Russian && i % 2 == 1) continue;
                text.append("Text ").append(std::to_string(i)).append(" in ");
                text.append(Platform::EnumName(language)).append(": {0} left");
            }
            text += "\n";
        }
        return text;
    }();
    return table;
}

void BM_ParseTable(benchmark::State& state) {
    // Fetched before the loop so that building the text is not timed. The loop does time the
    // construction and destruction of a fresh LocalizationTable along with the parsing.
    const std::string& text = Table();
    const auto ignore = [](std::string_view) {};
    for (auto _ : state) {
        LocalizationTable table;
        table.Parse(LocalizationTable::SplitRows(text), '\t', ignore);
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseTable)->Unit(benchmark::kMillisecond);

// A started localization module whose built-in table is the benchmark's, the device speaking Russian.
class LocalizationRun {
public:
    LocalizationRun() {
        // The process id in the name keeps benchmark processes running at the same time out of
        // each other's folders.
        folder_ = std::filesystem::temp_directory_path() / ("tower-bench-localization-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        Platform::EngineOptions options;
        options.dataFolder = folder_;
        options.systemLanguage = Platform::SystemLanguage::Russian;
        Platform::Engine::Reset(options);
        // The ids are kept so that the destructor can unregister both resources. The config's name
        // must match the one given to ModuleConfigLink below.
        registrations_ = {
            Platform::Resources::Register(
                "localization", [] { return std::make_unique<Platform::TextAsset>("localization", Table()); }),
            Platform::Resources::Register("Bench/LocalizationConfig",
                                          [] { return std::make_unique<LocalizationConfig>(); }),
        };
        factory_.Add<JsonSerializator, ISerializator>().Add<NetworkManager, INetworkManager>().Add(
            ModuleLink::Create<ILocalizationManager>(ModuleRegistry::Class<LocalizationManager>(), {},
                                                     ModuleConfigLink("Bench/LocalizationConfig")));
        App<>::ResetStatics();
        Bench::BenchApp::Create(nullptr, logger_, factory_, false);
    }
    // Undoes the constructor in reverse: the application, the resources, the engine, then the
    // folder. The logger and the factory are members, so they are destroyed after this body and
    // outlast the application that was given them.
    ~LocalizationRun() {
        App<>::ResetStatics();
        for (const auto id : registrations_) Platform::Resources::Unregister(id);
        Platform::Engine::Shutdown();
        std::filesystem::remove_all(folder_);
    }
    ILocalizationManager* local() { return Bench::BenchApp::Main().Local(); }

private:
    std::filesystem::path folder_;
    Bench::SilentLogger logger_;
    Bench::LinkFactory factory_;
    std::vector<Platform::Resources::RegistrationId> registrations_;
};

// Keys of the current language (the even ones) or of the fallback language only (the odd ones).
void LookUp(benchmark::State& state, int parity) {
    LocalizationRun run;
    ILocalizationManager* local = run.local();
    // Parity separates direct hits from fallback lookups only while Russian is the current
    // language, so any other state ends the benchmark with an error instead of a misleading time.
    if (!local || local->CurrentLanguage() != LanguageId::Russian) {
        state.SkipWithError("the localization module did not start");
        return;
    }
    std::vector<std::string> keys;
    // The key strings are made before the loop, so the lookup is timed without building them.
    // Parity 0 gives keys 0, 2, ... 1998 and parity 1 gives 1, 3, ... 1999, 1,000 keys either way.
    for (int i = parity; i < kKeys; i += 2) keys.push_back(Key(i));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(local->GetText(keys[next]));
        // Wraps to the first key after the last, however many iterations the library chooses.
        if (++next == keys.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GetText(benchmark::State& state) { LookUp(state, 0); }
BENCHMARK(BM_GetText);

void BM_GetTextFromTheFallbackLanguage(benchmark::State& state) { LookUp(state, 1); }
BENCHMARK(BM_GetTextFromTheFallbackLanguage);

void BM_GetTextWithAnArgument(benchmark::State& state) {
    LocalizationRun run;
    ILocalizationManager* local = run.local();
    // An even key, so the Russian column has its text, "Text 42 in" Russian, with a {0} for the
    // argument 7.
    const std::string key = Key(42);
    for (auto _ : state) benchmark::DoNotOptimize(local->GetText(key, 7));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetTextWithAnArgument);

}  // namespace
