/*
 * Builds the shop scene in code and registers it, with the card's template, under the names that
 * ShopScene declares. Build lays out the background, the back button, the title, the money and the
 * grid, and hands the ShopController what it needs. The controller later makes its cards from the
 * template, which BuildCard assembles.
 */
#include "game/ShopScene.h"

#include <memory>
#include <string>

#include "game/GameUi.h"
#include "game/ShopController.h"
#include "game/ShopItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/LayoutGroup.h"

namespace TowerGame {

namespace {

using namespace GameUi;
using GameIcons::Icon;
using Platform::Color;
using Platform::GameObject;
using Platform::RectTransform;
using Platform::TextAnchor;

// Both the card's own size and the grid's cell size, so the two stay equal.
constexpr Platform::Vector2 kCard{320, 410};
constexpr Color kBackground{0.4f, 0.25f, 0.72f, 1};
constexpr Color kMark{1, 0.62f, 0.2f, 1};

// A card: the selection mark (a frame round the card with a tick), the white face, the icon and the price.
void BuildCard(GameObject& root) {
    auto* rect = root.AddComponent<RectTransform>();
    rect->SetSizeDelta(kCard);
    Plain(rect, Color::clear(), true);
    RectTransform* mark = Stretched(rect, "Mark");
    // The mark reaches 12 units past the card on each side, 344 by 434 in all, and so shows as a
    // rim round the face.
    mark->SetOffsetMin({-12, -12});
    mark->SetOffsetMax({12, 12});
    Rounded(mark, kMark, 54);
    Rounded(Stretched(rect, "Face"), kWhite, 44);
    RectTransform* icon = Rect(rect, "Icon", {0.5f, 1}, {0.5f, 1}, {250, 250}, {0, -34});
    Platform::Image* picture = Plain(icon, kWhite);
    // The coin is the label's child, so that it hides with the price.
    RectTransform* price = Rect(rect, "Price", {0.5f, 0}, {0.5f, 0}, {280, 80}, {0, 28});
    Platform::Text* priceText = Label(price, 44, kInk);
    Coin(Rect(price, "Coin", {0, 0.5f}, {0, 0.5f}, {52, 52}, {6, 0}));
    // A child of the mark, so that ShopItem::SetSelected shows and hides the tick and the rim
    // together.
    RectTransform* tick = Rect(mark, "Tick", {1, 1}, {0.5f, 0.5f}, {84, 84}, {-22, -22});
    Disc(tick, kGreen);
    Picture(Centered(tick, "Check", {56, 56}), Icon::Check);
    auto* button = root.AddComponent<Platform::Button>();
    root.AddComponent<ShopItem>([&](ShopItem& item) {
        item.icon = picture;
        item.markObject = mark->gameObject();
        item.priceText = priceText;
        item.button = button;
        // Each card makes its own material; ShopItem::SetBuy puts it on the icon while the skin is
        // not owned.
        auto grey = std::make_shared<Platform::Material>();
        grey->name = "Grayscale";
        grey->shader = std::string(Platform::Graphic::grayscaleShader);
        item.grayscaleMaterial = std::move(grey);
    });
}

}  // namespace

void ShopScene::Build() {
    EnsureLocalizator();
    auto* canvasObject = GameObject::Create("ShopCanvas");
    canvasObject->AddComponent<Platform::Canvas>();
    canvasObject->AddComponent<Platform::CanvasScaler>();
    auto* canvas = canvasObject->GetComponent<RectTransform>();
    Plain(Stretched(canvas, "Background"), kBackground);

    // ShopController::Start reads moneyText, shopContainer and cardPrefab, so all three must be
    // set before it runs.
    auto* shop = GameObject::Create("ShopController")->AddComponent<ShopController>();
    IconButton(canvas, "Back", Icon::Back, {0, 1}, {40, -50}, 120)
        ->onClick()
        .AddListener(shop, &ShopController::GoToGame);
    Localized(Rect(canvas, "Title", {0.5f, 1}, {0.5f, 1}, {600, 120}, {0, -50}), kShop, 84, kWhite);
    RectTransform* money = Rect(canvas, "Money", {1, 1}, {1, 1}, {300, 100}, {-40, -60});
    Rounded(money, kShade, 50);
    Coin(Rect(money, "Coin", {1, 0.5f}, {1, 0.5f}, {64, 64}, {-20, 0}));
    shop->moneyText = Label(Rect(money, "Amount", {0, 0.5f}, {0, 0.5f}, {180, 100}, {20, 0}), 52, kWhite,
                            TextAnchor::MiddleRight);

    // Three cards and two gaps take 3 * 320 + 2 * 24 = 1008 of the 1040 units across. Three rows
    // take 3 * 410 + 2 * 40 = 1310 of the 1640 down; a fourth would need 1760.
    RectTransform* grid = Rect(canvas, "Cards", {0.5f, 1}, {0.5f, 1}, {1040, 1640}, {0, -260});
    auto* layout = grid->gameObject()->AddComponent<Platform::GridLayoutGroup>();
    layout->SetCellSize(kCard);
    layout->SetSpacing({24, 40});
    layout->SetConstraint(Platform::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(3);
    layout->SetChildAlignment(TextAnchor::UpperCenter);
    layout->SetPadding({0, 0, 16, 0});
    shop->shopContainer = grid;
    shop->cardPrefab = Platform::Resources::Load<GameObject>(CardPath);
}

namespace {

// The constant exists for its initialiser, which registers both names while the program's static
// objects are set up. Build loads the template by CardPath, so that name must be registered before
// the scene is built.
const bool registered = [] {
    Platform::Resources::RegisterTemplate(std::string(ShopScene::CardPath), BuildCard);
    Platform::SceneManager::Register(std::string(ShopScene::Name), [] { ShopScene::Build(); });
    return true;
}();

}  // namespace

}  // namespace TowerGame
