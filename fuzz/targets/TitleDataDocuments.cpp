// A title-data document read into a configuration class: the first line names one of the registered configuration
// asset classes ("LocalizationConfig"), the rest is the document. Only a SerializationException may refuse it.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/engine/Resources.h"
#include "platform/json/Json.h"

namespace {

const std::vector<std::string>& Classes() {
    static const std::vector<std::string> names = Platform::AssetClasses::Names();
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const std::string& name = Classes()[input.Choose(Classes())];
    const auto& read = *Platform::AssetClasses::Find(name);
    Fuzz::Expect<Platform::SerializationException>([&] {
        const boost::json::value document = Platform::Json::Parse(input.Rest());
        if (const auto* object = document.if_object()) (void)read(*object);
    });
    return 0;
}
