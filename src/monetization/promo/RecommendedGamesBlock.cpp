/*
 * Assembles the block's object tree in code: a root with the service, a card with the view, and
 * the video, logo, title and description under the card. The service points to the view and the
 * repository, and the view to its widgets and video service, so control runs from the service
 * down. Playback events come back up through the video service.
 */
#include "monetization/promo/RecommendedGamesBlock.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"
#include "ui/stock/StockStyle.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

namespace StockStyle = OrvaneFramework::StockStyle;
using Platform::Color;
using Platform::RectTransform;
using Platform::TextAnchor;
using Platform::Vector2;

namespace {

constexpr Color kCard{0.09f, 0.11f, 0.19f, 0.94f};
constexpr Color kVideoBackground{0, 0, 0, 1};
constexpr Color kTitleColour{1, 1, 1, 1};
constexpr Color kDescriptionColour{0.78f, 0.81f, 0.88f, 1};
constexpr float kPadding = 25;
// With a card of 1000 by 330 the video is 330 - 2 * 25 = 280 high and 280 * 16 / 9, about 497.8,
// wide. The column then starts at 25 + 497.8 + 30 = 552.8 and is 1000 - 552.8 - 25 = 422.2 wide.
constexpr float kVideoHeight = RecommendedGamesBlock::kHeight - 2 * kPadding;
constexpr float kVideoWidth = kVideoHeight * 16 / 9;
constexpr float kColumnLeft = kPadding + kVideoWidth + 30;
constexpr float kColumnWidth = RecommendedGamesBlock::kWidth - kColumnLeft - kPadding;
constexpr float kLogoSide = 110;
constexpr float kCornerRadius = 36;

// Texts of the promotion service are shown as they are, never read as markup.
Platform::Text* AddPlainLabel(RectTransform* rect, int size, Color colour, bool bold) {
    Platform::Text* label = StockStyle::AddLabel(rect, size, colour, TextAnchor::UpperLeft, bold);
    label->SetRichText(false);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

RecommendedGamesService* RecommendedGamesBlock::Create(RectTransform* parent, bool showBannerOnStart) {
    RectTransform* root = StockStyle::MakeRect(parent, "RecommendedGamesBlock", {0.5f, 0}, {0.5f, 0},
                                               {kWidth, kHeight}, {0, kBottomMargin});
    // Sits on the root and not on the card: hiding the view deactivates only the card, so the
    // service stays active and can still start and show it again.
    auto* service = root->gameObject()->AddComponent<RecommendedGamesService>();
    service->ShowBannerOnStart = showBannerOnStart;
    service->gameRepository = Platform::ScriptableObject::CreateInstance<Repositories::GameDataRepository>();

    // The card catches the touches of the whole block; they bubble up to the service.
    RectTransform* card = StockStyle::MakeStretched(root, "View");
    StockStyle::AddRounded(card, kCard, kCornerRadius);
    auto* view = card->gameObject()->AddComponent<RecommendedGameView>();

    RectTransform* video = StockStyle::MakeRect(card, "Video", {0, 0.5f}, {0, 0.5f}, {kVideoWidth, kVideoHeight},
                                                {kPadding, 0});
    auto* frame = video->gameObject()->AddComponent<Platform::RawImage>();
    frame->SetColor(kVideoBackground);
    frame->SetRaycastTarget(false);
    // The image and the player must be on the object before VideoService is added. It looks for
    // both just once, and its Awake already does so; a player added later would not be found.
    video->gameObject()->AddComponent<Platform::VideoPlayer>();
    view->videoService = video->gameObject()->AddComponent<VideoService>();
    // Black until the first frame is in, then the frames as they are.
    view->videoService->OnPrepareCompleted.Add([frame = Platform::ObjectPtr<Platform::RawImage>(frame)] {
        // The video service sets the texture before it raises this event, so the tint turns white
        // only when there is a picture to show. The pointer is checked because the image may be
        // gone by then.
        if (frame) frame->SetColor(Color::white());
    });

    RectTransform* logo = StockStyle::MakeRect(card, "Logo", {0, 1}, {0, 1}, {kLogoSide, kLogoSide},
                                               {kColumnLeft, -kPadding});
    view->logo = logo->gameObject()->AddComponent<Platform::Image>();
    view->logo->SetRaycastTarget(false);

    RectTransform* title = StockStyle::MakeRect(card, "Title", {0, 1}, {0, 1},
                                                {kColumnWidth - kLogoSide - 20, kLogoSide},
                                                {kColumnLeft + kLogoSide + 20, -kPadding});
    view->name = AddPlainLabel(title, 40, kTitleColour, true);
    view->name->SetAlignment(TextAnchor::MiddleLeft);

    // 25 + 110 + 16 = 151 below the card's top, which leaves 330 - 151 - 25 = 154 for the text.
    const float descriptionTop = kPadding + kLogoSide + 16;
    RectTransform* description = StockStyle::MakeRect(card, "Description", {0, 1}, {0, 1},
                                                      {kColumnWidth, kHeight - descriptionTop - kPadding},
                                                      {kColumnLeft, -descriptionTop});
    view->description = AddPlainLabel(description, 30, kDescriptionColour, false);

    service->gameView = view;
    // Deactivated last, once the components are added and linked; RecommendedGameView::Show
    // activates it again.
    card->gameObject()->SetActive(false);
    return service;
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
