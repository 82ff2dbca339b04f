// install-referrer.json as the desktop install-referrer service finds it in the data folder (the campaign link's
// referrer text and its times): read into the answer of a fetch, whose times the analytics then write out.
// Nothing may throw: a file that does not read is an answer with its error.

#include <fstream>

#include "FuzzSupport.h"
#include "platform/device/InstallReferrer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Platform::Device::DesktopInstallReferrerService;
    Fuzz::Input input(data, size);
    const auto file = Fuzz::DataFolder() / DesktopInstallReferrerService::kFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(input.Text().data(), static_cast<std::streamsize>(input.Text().size()));
    const Platform::Device::InstallReferrerInfo info = DesktopInstallReferrerService::Read(file);
    (void)info.installTime.ToString();
    (void)info.referrerClickTime.ToUnixSeconds();
    return 0;
}
