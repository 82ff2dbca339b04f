// A title-data document read as its reader reads it: the first line names a registered asset class
// ("LotteryConfig") or a configuration record ("TenjinConfig"), whose fresh configuration the document overwrites as
// the configuration module does, or "game_meta", the login's build gate. Only a SerializationException may refuse a
// document. A configuration that was read is then kept in the local store as its JSON text and read back at the next
// start: that must always succeed.
//
// A new configuration record is one more line in Documents(); asset classes need nothing.

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cloud/PlayfabRecords.h"
#include "core/modules/ICloudConfigManager.h"
#include "monetization/analytics/TenjinManager.h"
#include "platform/engine/Resources.h"
#include "platform/json/Json.h"

namespace {

using OrvaneFramework::ConfigType;

struct Document {
    std::string name;
    std::function<void(std::string_view text)> read;
};

// Overwrites `config` from the document, then reads what would be stored back into it.
void ReadAndKeep(const ConfigType& type, void* config, std::string_view text) {
    bool read = false;
    Fuzz::Expect<Platform::SerializationException>([&] {
        type.FromJson(text, config);
        read = true;
    });
    if (!read) return;
    const std::string kept = type.ToJson(config);
    type.FromJson(kept, config);
}

template <class T>
Document Record() {
    return {ConfigType::Of<T>().Name(), [](std::string_view text) {
                T config;
                ReadAndKeep(ConfigType::Of<T>(), &config, text);
            }};
}

// A document that its reader reads as a plain record, under its key.
template <class T>
Document Plain(std::string key) {
    return {std::move(key), [](std::string_view text) {
                Fuzz::Expect<Platform::SerializationException>([&] { (void)Platform::Json::FromJson<T>(text); });
            }};
}

const std::vector<Document>& Documents() {
    static const std::vector<Document> documents = [] {
        std::vector<Document> list;
        for (const std::string& name : Platform::AssetClasses::Names()) {
            list.push_back({name, [name](std::string_view text) {
                                const std::unique_ptr<Platform::ScriptableObject> asset =
                                    (*Platform::AssetClasses::Find(name))(boost::json::object{});
                                const ConfigType* type = ConfigType::Of(*asset);
                                if (!type) std::abort();
                                ReadAndKeep(*type, asset.get(), text);
                            }});
        }
        list.push_back(Record<OrvaneFramework::TenjinManager::TenjinConfig>());
        list.push_back(Plain<OrvaneFramework::GameMeta>("game_meta"));
        return list;
    }();
    return documents;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    input.Pick(Documents(), &Document::name).read(input.Rest());
    return 0;
}
