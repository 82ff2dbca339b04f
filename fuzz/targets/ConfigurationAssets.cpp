// A configuration asset file (assets/Resources/**.json) as the resource loader reads it: "$type" names the class,
// the other members its fields. Only a SerializationException may tell that a file is not an asset.

#include "FuzzSupport.h"
#include "platform/engine/Resources.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    Fuzz::Expect<Platform::SerializationException>([&] { (void)Platform::AssetClasses::FromJson(input.Text()); });
    return 0;
}
