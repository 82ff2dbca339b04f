// The fortune wheel's window template: the balance and the close button at the top, the title and the spins used,
// the wheel of coloured sectors in its gold rim under a pointer at the top, and the spin button, or the time left
// in its place while the wheel cools down.

#include <string>

#include "platform/base/AnimationCurve.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "rewards/progress/detail/RewardArt.h"
#include "rewards/progress/detail/RewardLook.h"
#include "rewards/wheel/FortuneWheelReward.h"
#include "rewards/wheel/FortuneWheelWindow.h"
#include "rewards/wheel/ShowFortuneWheelButton.h"
#include "ui/lists/ElementSet.h"
#include "ui/stock/StockStyle.h"
#include "ui/windows/WindowTemplate.h"

namespace KlemborSDK {

namespace {

using namespace OrvaneFramework::StockStyle;
using namespace detail::RewardLook;
namespace Art = detail::RewardArt;
using Platform::Color;
using Platform::RectTransform;
using Platform::TextAnchor;

constexpr float kWheelSize = 860;
// The rim is 108 wider than the face, which leaves a gold ring of 54 on either side.
constexpr float kRimSize = 968;
// The wheel's centre above the screen's.
constexpr float kWheelY = 40;
constexpr Color kSpinTop{0.36f, 0.86f, 0.42f, 1};
constexpr Color kSpinBottom{0.1f, 0.6f, 0.26f, 1};

// One sector, turned by the window to its place: the amount near the rim and its icon under it, both upright when
// the sector points at the top.
FortuneWheelReward* MakeSector(RectTransform* wheel) {
    // The sector's rectangle is as large as the whole wheel and centred on it. Turning it about
    // its centre therefore carries the amount and the icon round the wheel at a fixed distance,
    // and the window needs to set only an angle.
    RectTransform* rect = MakeRect(wheel, "Sector", {0.5f, 0.5f}, {0.5f, 0.5f}, {kWheelSize, kWheelSize});
    auto* sector = rect->gameObject()->AddComponent<FortuneWheelReward>();
    // The centre of the amount lies 318 above the wheel's centre and the label is 100 high, so it
    // covers 268 to 368 of the face's radius of 430.
    RectTransform* amount = MakeRect(rect, "Amount", {0.5f, 0.5f}, {0.5f, 0.5f}, {240, 100}, {0, 318});
    sector->rewardAmount = AddLabel(amount, 72, kWhite, TextAnchor::MiddleCenter, true);
    sector->rewardAmount->SetWordWrap(false);
    // With 104 in height around 212 the icon covers 160 to 264, just inside the amount's lower
    // edge at 268 and clear of the hub, whose radius is 95.
    sector->rewardIcon = AddIcon(MakeRect(rect, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {104, 104}, {0, 212}), Art::Coin());
    // The scale rises from 1 to 1.45 at t = 0.45 and returns to 1. It has to end at 1, because the
    // pulse finishes by setting that scale and any other end value would show as a jump.
    sector->victoryCurve = Platform::AnimationCurve{{0, 1, 0, 0}, {0.45f, 1.45f, 0, 0}, {1, 1, 0, 0}};
    // Amounts are matched exactly: 100 gets the stack, while 50 or 250 falls back to the first
    // entry, the single coin.
    sector->iconsMap = {{0, Art::Coin()}, {100, Art::CoinStack()}};
    return sector;
}

// A pill with a label of the key's text over a label the window sets; that label.
Platform::Text* MakeCounter(RectTransform* parent, std::string_view key, float y) {
    RectTransform* pill = MakeRect(parent, "Spins", {0.5f, 1}, {0.5f, 1}, {420, 92}, {0, -y});
    // The radius of 46 is half the height of 92, which makes the ends full half circles. The pill
    // only displays, so it takes no taps.
    AddRounded(pill, {0.05f, 0.02f, 0.2f, 0.3f}, 46)->SetRaycastTarget(false);
    RectTransform* caption = MakeRect(pill, "Caption", {0, 0.5f}, {0, 0.5f}, {240, 92}, {34, 0});
    AddLocalizedLabel(caption, key, 40, {0.86f, 0.82f, 1, 1}, TextAnchor::MiddleLeft, true)->SetWordWrap(false);
    RectTransform* value = MakeRect(pill, "Value", {1, 0.5f}, {1, 0.5f}, {150, 92}, {-34, 0});
    Platform::Text* label = AddLabel(value, 48, kWhite, TextAnchor::MiddleRight, true);
    label->SetWordWrap(false);
    return label;
}

// The registration happens while this constant is initialised at program start. Nothing reads the
// constant afterwards, hence maybe_unused.
[[maybe_unused]] const auto wheelWindow =
    OrvaneFramework::RegisterWindowTemplate<FortuneWheelWindow>([](FortuneWheelWindow& window) {
        window.isFullScreen = true;
        RectTransform* root = window.RectTransform();
        MakeBackdrop(root);
        // A plain label: the balance is shown as it was at the drawing and after each spin, not at every change.
        window.zindelsText = MakeBalance(root);
        window.closeButton = MakeCloseButton(root);

        AddShadowedLabel(MakeRect(root, "Title", {0.5f, 1}, {0.5f, 1}, {860, 120}, {0, -170}), "#wheel_title", 92,
                         kWhite, TextAnchor::MiddleCenter);

        // Loading and Ready are siblings that the window switches between. The balance, the close
        // button and the title hang on the root instead, so they stay visible, and the window can
        // be closed, while the lotteries load.
        RectTransform* loading = MakeStretched(root, "Loading");
        MakeSpinner(loading, 170, kWhite);
        window.loadingState = loading->gameObject();

        RectTransform* ready = MakeStretched(root, "Ready");
        window.readyState = ready->gameObject();
        window.limitText = MakeCounter(ready, "#wheel_spins", 318);

        // The parts are created from back to front: glow, shadow, rim, sectors, hub, pointer. A
        // part moved up in this sequence would end up behind its neighbours.
        RectTransform* wheel = MakeRect(ready, "Wheel", {0.5f, 0.5f}, {0.5f, 0.5f}, {kRimSize, kRimSize}, {0, kWheelY});
        AddIcon(MakeRect(wheel, "Glow", {0.5f, 0.5f}, {0.5f, 0.5f}, {kRimSize + 170, kRimSize + 170}), DiscSprite(),
                {1, 0.86f, 0.4f, 0.16f});
        AddIcon(MakeRect(wheel, "Shadow", {0.5f, 0.5f}, {0.5f, 0.5f}, {kRimSize + 8, kRimSize + 8}, {0, -18}),
                DiscSprite(), kShadow);
        AddIcon(MakeStretched(wheel, "Rim"), Art::WheelRim());
        // Only this object is turned during a spin, since the window rotates the transform of
        // rewardSet. The rim, the hub and the pointer are its siblings and therefore stand still.
        RectTransform* sectors = MakeRect(wheel, "Sectors", {0.5f, 0.5f}, {0.5f, 0.5f}, {kWheelSize, kWheelSize});
        // The face is painted for the sector count that the window has at this moment. A count
        // changed later would move the prizes but not the coloured fields under them.
        AddIcon(sectors, Art::WheelFace(window.rewardsAmount));
        window.rewardSet = sectors->gameObject()->AddComponent<OrvaneFramework::ElementSet>();
        FortuneWheelReward* sector = MakeSector(sectors);
        // This sector is the pattern for the set and no prize itself, so it is kept inactive.
        sector->gameObject()->SetActive(false);
        window.rewardSet->element = sector;

        RectTransform* hub = MakeRect(wheel, "Hub", {0.5f, 0.5f}, {0.5f, 0.5f}, {190, 190});
        AddIcon(hub, DiscSprite(), {0.62f, 0.36f, 0.02f, 1});
        AddIcon(MakeRect(hub, "Coin", {0.5f, 0.5f}, {0.5f, 0.5f}, {168, 168}), Art::Coin());
        // Anchored by its top edge 58 above the rim, the pointer of 160 reaches 102 down. The ring
        // takes 54 of that, so the tip lies 48 inside the face.
        AddIcon(MakeRect(wheel, "Pointer", {0.5f, 1}, {0.5f, 1}, {128, 160}, {0, 58}), Art::WheelPointer());

        RectTransform* spin = MakeRect(ready, "Spin", {0.5f, 0}, {0.5f, 0}, {600, 176}, {0, 250});
        AddIcon(MakeStretched(spin, "Shadow"), Art::RoundedGradient(kShadow, kShadow))
            ->SetType(Platform::Image::Type::Sliced);
        RectTransform* face = MakeStretched(spin, "Face");
        // Raising the lower edge by 10 leaves a strip of the shadow visible under the face, which
        // gives the button its thickness.
        face->SetOffsetMin({0, 10});
        auto* faceImage = AddIcon(face, Art::RoundedGradient(kSpinTop, kSpinBottom));
        faceImage->SetType(Platform::Image::Type::Sliced);
        // The face is the part that receives the taps for the button on its parent, so it must be
        // a raycast target.
        faceImage->SetRaycastTarget(true);
        AddIcon(MakeRect(face, "Play", {0, 0.5f}, {0, 0.5f}, {70, 70}, {70, 0}), Art::Play());
        RectTransform* caption = MakeStretched(face, "Caption");
        // The text is centred in what remains to the right of 90, which shifts it 45 to the right
        // to make room for the play icon.
        caption->SetOffsetMin({90, 0});
        AddLocalizedLabel(caption, "#spin", 84, kWhite, TextAnchor::MiddleCenter, true)->SetWordWrap(false);
        window.spinButton = spin->gameObject()->AddComponent<Platform::Button>();
        window.spinButton->SetTargetGraphic(faceImage);

        // The time left, where the spin button stands while the wheel cools down.
        RectTransform* cooldown = MakeRect(ready, "Cooldown", {0.5f, 0}, {0.5f, 0}, {600, 110}, {0, 250});
        window.cooldownText = AddLabel(cooldown, 80, kWhite, TextAnchor::MiddleCenter, true);
        window.cooldownText->SetWordWrap(false);
        // The caption's lower edge is tied to the upper edge of the time, so it stands 6 above it
        // and is hidden together with it.
        AddLocalizedLabel(MakeRect(cooldown, "Caption", {0.5f, 1}, {0.5f, 0}, {800, 70}, {0, 6}), "#wheel_next_spin", 44,
                          {0.86f, 0.82f, 1, 1}, TextAnchor::MiddleCenter, true)
            ->SetWordWrap(false);
        AddIcon(MakeRect(cooldown, "Clock", {0, 0.5f}, {0.5f, 0.5f}, {76, 76}, {40, 0}), Art::Clock(),
                {0.86f, 0.82f, 1, 1});
        // Hidden until the window's UpdateTexts finds a cooldown; that method shows either this or
        // the spin button.
        cooldown->gameObject()->SetActive(false);
    });

}  // namespace

// Builds the small wheel that opens the window. Its measures are shares of size, so it scales as a
// whole: for 200 the rim is 160, the face about 142 and the hub about 38. The factor 0.89 is close
// to the large wheel's 860 / 968.
RectTransform* MakeFortuneWheelEntry(RectTransform* parent, float size) {
    RectTransform* tile = MakeRect(parent, "FortuneWheel", {0.5f, 0.5f}, {0.5f, 0.5f}, {size, size});
    AddIcon(tile, DiscSprite(), kViolet)->SetRaycastTarget(true);
    const float wheel = size * 0.8f;
    AddIcon(MakeRect(tile, "Rim", {0.5f, 0.5f}, {0.5f, 0.5f}, {wheel, wheel}, {0, -size * 0.03f}), Art::WheelRim());
    // The small face has a fixed 8 fields, whatever sector count the window uses.
    AddIcon(MakeRect(tile, "Face", {0.5f, 0.5f}, {0.5f, 0.5f}, {wheel * 0.89f, wheel * 0.89f}, {0, -size * 0.03f}),
            Art::WheelFace(8));
    AddIcon(MakeRect(tile, "Hub", {0.5f, 0.5f}, {0.5f, 0.5f}, {wheel * 0.24f, wheel * 0.24f}, {0, -size * 0.03f}),
            Art::Coin());
    AddIcon(MakeRect(tile, "Pointer", {0.5f, 1}, {0.5f, 1}, {size * 0.22f, size * 0.28f}, {0, size * 0.02f}),
            Art::WheelPointer());
    // Anchored to the tile's lower edge by its own upper edge, the countdown hangs 4 below the
    // tile and outside its area. For a size of 200 it is 360 by 72 with a font of 60.
    RectTransform* countdown = MakeRect(tile, "Countdown", {0.5f, 0}, {0.5f, 1}, {size * 1.8f, size * 0.36f}, {0, -4});
    Platform::Text* label = AddLabel(countdown, static_cast<int>(size * 0.3f), kWhite, TextAnchor::MiddleCenter, true);
    label->SetWordWrap(false);
    tile->gameObject()->AddComponent<ShowFortuneWheelButton>(
        [label](ShowFortuneWheelButton& button) { button.cooldownText = label; });
    return tile;
}

}  // namespace KlemborSDK
