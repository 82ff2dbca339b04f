// notifications.json as the desktop notification service finds it in the data folder at start (a crash may cut it,
// a player may edit it): loaded, then the due ones shown, one more sent and one cancelled. Nothing may throw.

#include <fstream>

#include "FuzzSupport.h"
#include "platform/device/DesktopNotificationService.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Platform::Device::DesktopNotificationService;
    Fuzz::Input input(data, size);
    const auto folder = Fuzz::DataFolder() / "notifications";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / DesktopNotificationService::kFileName, std::ios::binary | std::ios::trunc)
        .write(input.Text().data(), static_cast<std::streamsize>(input.Text().size()));

    DesktopNotificationService service(
        {.folder = folder, .clock = [] { return std::int64_t{1'700'000'000}; }, .log = [](std::string_view) {}});
    service.Initialize();
    (void)service.LastIntent();
    service.Update();
    if (!service.Channels().empty()) {
        const int id =
            service.Send({.title = "t", .text = "x", .fireTime = 1'600'000'000}, service.Channels().front().id);
        service.Update();
        service.Cancel(id);
    }
    if (!service.Scheduled().empty()) service.Cancel(service.Scheduled().front().id);
    return 0;
}
