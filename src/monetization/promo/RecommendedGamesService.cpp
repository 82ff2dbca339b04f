/*
 * Drives the block from its start to the store page. Initialize hands the settings to the request
 * classes, UpdateData fetches and parses the answer and fills the repository, and from then on
 * each finished video moves the view to the next advert. isInitialized says that a start has begun
 * and isReady that the adverts are in; showing, stepping and opening the store page all wait for
 * isReady.
 */
#include "monetization/promo/RecommendedGamesService.h"

#include "monetization/promo/RecommendedGamesSettings.h"
#include "monetization/promo/RequestProcessor.h"
#include "monetization/promo/RequestsHandler.h"
#include "platform/base/Exception.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

using Platform::ObjectPtr;
using Platform::Task;

namespace {

// One address for the whole process, shared by all instances of the service.
std::string& Uri() {
    static std::string uri;
    return uri;
}

// The service's reason for a refusal: the first message of its first error.
std::string FirstMessage(const Models::GameResponseModel& response) {
    if (response.Errors.empty() || response.Errors.front().Messages.empty()) {
        return "The promotion service refused the request without a message";
    }
    return response.Errors.front().Messages.front();
}

}  // namespace

const std::string& RecommendedGamesService::APIUri() { return Uri(); }

// Stays empty without a base address, so that a bare "api/v1/" is never handed on as one.
std::string RecommendedGamesService::ApiUrl() { return Uri().empty() ? std::string() : Uri() + std::string(APIVersion); }

void RecommendedGamesService::Start() {
    if (gameView) gameView->Hide();
    Initialize();
}

// Shows nothing when the component is first enabled, as both flags are still false; a later
// enabling brings the current advert back.
void RecommendedGamesService::OnEnable() { Show(); }

void RecommendedGamesService::OnDisable() {
    if (gameView) gameView->Hide();
}

void RecommendedGamesService::Show() {
    if (isInitialized && isReady && gameView) gameView->Show();
}

void RecommendedGamesService::Hide() {
    if (gameView) gameView->Hide();
}

void RecommendedGamesService::NextGame() {
    if (!isReady || !gameRepository || gameRepository->Adverts().empty()) return;
    // The new clip is set before Show, because Show also starts playback. With a single advert the
    // same one is set and played again.
    UpdateView(gameRepository->NextAdvert());
    Show();
}

void RecommendedGamesService::UpdateView(const Models::GameViewData& data) {
    if (gameView) gameView->Setup(data);
}

void RecommendedGamesService::OpenStorePage() {
    if (!isReady || !gameRepository || gameRepository->Adverts().empty()) return;
    const std::string& url = gameRepository->CurrentAdvert().GooglePlayUrl;
    if (!url.empty()) Platform::Application::OpenURL(url);
}

void RecommendedGamesService::OnPointerDown(Platform::PointerEventData&) { OpenStorePage(); }

Task<> RecommendedGamesService::Initialize() {
    if (isInitialized) co_return;
    // Set before the first co_await, so a second call during the start returns at once. It also
    // stays set after a failure, so the start is not tried again.
    isInitialized = true;
    const auto read = RecommendedGamesSettings::Read();
    if (!read.settings) {
        Platform::Debug::LogWarning("Recommended games are off: " + read.problem);
        co_return;
    }
    // The address must be stored before ApiUrl is called, and key and client must be set before
    // UpdateData sends its request.
    Uri() = read.settings->apiUri;
    Api::RequestsHandler::SetApiKey(read.settings->apiKey);
    Api::RequestProcessor::InitializeClient(ApiUrl());

    std::exception_ptr failure;
    try {
        co_await UpdateData();
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed request, parse or fill ends the start here, before any handler is added to the
    // view.
    if (failure) {
        Platform::Debug::LogError("Recommended games: the block cannot start: " + Platform::Describe(failure).message);
        co_return;
    }

    // Added only after the adverts are in. The handlers hold a checked pointer, since the video
    // service may raise its events after this component is gone.
    gameView->VideoEnded().Add([self = ObjectPtr<RecommendedGamesService>(this)] {
        if (self) self->NextGame();
    });
    gameView->ErrorReceived().Add([self = ObjectPtr<RecommendedGamesService>(this)] {
        if (self) self->Hide();
    });
    // Filled even when the block is not shown at the start, so that a later Show has an advert to
    // play.
    UpdateView(gameRepository->NextAdvert());
    if (ShowBannerOnStart) Show();
}

Task<> RecommendedGamesService::UpdateData() {
    isReady = false;
    const std::string text = co_await Api::RequestsHandler::GetGameInfo(Platform::Application::identifier());
    auto response = Platform::Json::FromJson<Models::GameResponseModel>(text);
    // The body is parsed whatever the HTTP status, so a refusal that comes with an error status
    // can still give its own message.
    if (!response.Success) throw Platform::InvalidOperationException(FirstMessage(response));
    if (!response.Game) throw Platform::InvalidOperationException("The promotion service answered without a game");
    if (response.Game->Adverts.empty()) throw Platform::InvalidOperationException("Adverts list is empty for this game!");
    co_await gameRepository->Setup(std::move(*response.Game));
    // Reached only when the whole fill succeeded; a throw above leaves isReady false.
    isReady = true;
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
