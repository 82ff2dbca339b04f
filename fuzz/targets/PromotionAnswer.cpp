// What the promotion API answers for this app, read by the recommended-games block as it fills its adverts: the
// answer is the input; logos and videos download from a scripted network. A failure may only be one of the kinds
// the block reports in its error line: the service's refusal or a missing game (InvalidOperationException), an
// answer that does not read (SerializationException), a bad checksum or picture (FormatException), a download or
// file that fails (IOException).

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Backend.h"
#include "FuzzSupport.h"
#include "monetization/promo/RecommendedGamesService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/files/Files.h"
#include "platform/net/Http.h"
#include "platform/render/Image.h"

namespace {

namespace Promo = Plugins::RecommendedGamesBlock::Scripts;

// The answers after the games route's: a logo and a video for each of the first adverts.
std::vector<std::string> Downloads() {
    Platform::Render::Image image(4, 4, Platform::Color32(40, 120, 200, 255));
    const auto path = Fuzz::DataFolder() / "logo.png";
    Platform::Render::WritePng(image, path.string());
    const auto bytes = Platform::Files::ReadAllBytes(path);
    std::filesystem::remove(path);
    const std::string logo(bytes.begin(), bytes.end());
    return {logo, "video one", logo, "video two", logo};
}

// The videos the block kept, so that the data folder does not grow from input to input.
void RemoveVideos() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Fuzz::DataFolder(), error)) {
        if (entry.path().extension() == ".mp4") std::filesystem::remove(entry.path(), error);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> downloads = Downloads();
    Fuzz::Input input(data, size);
    std::vector<std::string> answers{std::string(input.Text())};
    answers.insert(answers.end(), downloads.begin(), downloads.end());
    Platform::Net::Http::SetClient(std::make_shared<Fuzz::ScriptedHttp>(std::move(answers)));

    auto* object = Platform::GameObject::Create("RecommendedGames");
    auto* service = object->AddComponent<Promo::RecommendedGamesService>();
    service->gameRepository = Platform::ScriptableObject::CreateInstance<Promo::Repositories::GameDataRepository>();
    auto filled = service->UpdateData();
    auto& engine = Platform::Engine::Instance();
    for (int frame = 0; frame < 60 && !filled.IsCompleted(); ++frame) engine.Frame(1.0f / 60.0f);
    if (!filled.IsCompleted()) __builtin_trap();
    if (filled.IsFaulted()) {
        Fuzz::Expect<Platform::InvalidOperationException, Platform::SerializationException, Platform::FormatException,
                     Platform::IOException>([&] { std::rethrow_exception(filled.Exception()); });
    }

    Platform::Object::Destroy(service->gameRepository.get());
    Platform::Object::Destroy(object);
    engine.Frame(1.0f / 60.0f);
    Platform::Net::Http::SetClient(nullptr);
    RemoveVideos();
    return 0;
}
