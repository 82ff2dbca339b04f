/*
 * Builds interface pieces in code: a drawn avatar picture, columns with their buttons, a turning
 * ring and a loading cover. The makers create new objects under the given parent and return a
 * pointer through which the caller can fill, place or toggle them. PlaceholderAvatar instead draws
 * one texture and hands the same one to its callers. MakeColumnButton depends on the layout rules
 * set by MakeColumn, and MakeLoadingCover places a ring from MakeSpinner.
 */
#include "ui/stock/detail/AccountLook.h"

#include <utility>

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"
#include "ui/widgets/Rotator.h"

namespace OrvaneFramework::detail::AccountLook {

using namespace StockStyle;
using Platform::RectTransform;

Platform::Texture2D* PlaceholderAvatar() {
    static Platform::ObjectPtr<Platform::Texture2D> made;
    // The handle is empty before the first call and again if the texture has been destroyed, so
    // the picture is redrawn only then. Callers share the texture, and a change made through one
    // pointer shows everywhere it is used.
    if (!made) {
        constexpr int size = 128;
        const auto inside = [](float x, float y, float cx, float cy, float radius) {
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
        };
        // A light disc with a head and shoulders on it; y grows upward.
        Platform::Render::Image image(size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Samples are taken at pixel centres, which keeps the picture symmetrical: x runs
                // from 0.5 / 128 to 127.5 / 128.
                const float u = (static_cast<float>(x) + 0.5f) / size;
                const float v = (static_cast<float>(y) + 0.5f) / size;
                if (!inside(u, v, 0.5f, 0.5f, 0.5f)) continue;
                // The head spans v from 0.43 to 0.81 and the shoulders end at 0.02 + 0.36 = 0.38,
                // so about six pixel rows of disc separate them. The disc test above has already
                // cut the shoulders to the round edge.
                const bool person = inside(u, v, 0.5f, 0.62f, 0.19f) || inside(u, v, 0.5f, 0.02f, 0.36f);
                image.SetPixel(x, y, person ? Platform::Color32(kPanel) : Platform::Color32(kSecondary));
            }
        }
        Platform::Texture2D* texture = Platform::Texture2D::Create(size, size);
        texture->texture()->SetImage(std::move(image));
        texture->SetName("AccountPlaceholderAvatar");
        made = texture;
    }
    return made.get();
}

RectTransform* MakeColumn(RectTransform* parent, std::string name, float top, float bottom, bool fromBottom) {
    auto* column = Platform::GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
    column->SetAnchors({0, 0}, {1, 1});
    // With the anchors on the parent's corners the offsets act as insets, and the top one is
    // negated because y grows upward. A top of 120 and a bottom of 40 make the column 160 shorter
    // than its parent.
    column->SetOffsetMin({0, bottom});
    column->SetOffsetMax({0, -top});
    auto* layout = column->gameObject()->AddComponent<Platform::VerticalLayoutGroup>();
    layout->SetSpacing(kGap);
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(false);
    layout->SetChildAlignment(fromBottom ? Platform::TextAnchor::LowerCenter : Platform::TextAnchor::UpperCenter);
    return column;
}

Platform::Button* MakeColumnButton(RectTransform* column, std::string name, std::string_view key, ButtonKind kind) {
    Platform::Button* button = MakeButton(column, std::move(name), key, kind);
    // The column controls its children's widths but not their heights, so the button has to bring
    // its own height.
    button->GetComponent<RectTransform>()->SetSizeDelta({kContentWidth, kButtonHeight});
    return button;
}

Platform::GameObject* MakeSpinner(RectTransform* parent, float size, Platform::Color color, Platform::Vector2 offset,
                                  Platform::Color under) {
    RectTransform* ring = MakeRect(parent, "Spinner", {0.5f, 0.5f}, {0.5f, 0.5f}, {size, size}, offset);
    auto* arc = ring->gameObject()->AddComponent<Platform::Image>();
    arc->SetSprite(DiscSprite());
    arc->SetColor(color);
    arc->SetType(Platform::Image::Type::Filled);
    arc->SetFillMethod(Platform::Image::FillMethod::Radial360);
    // A quarter of the disc stays open; a closed ring of one colour would not be seen to turn.
    arc->SetFillAmount(0.75f);
    // The hole in the middle turns the disc into a ring.
    RectTransform* hole = MakeRect(ring, "Hole", {0.5f, 0.5f}, {0.5f, 0.5f}, {size * 0.7f, size * 0.7f});
    // The hole is a child, so it is drawn over the disc and turns with it unnoticed. At a size of
    // 140 it is 98 across, which leaves a ring 21 wide.
    auto* middle = hole->gameObject()->AddComponent<Platform::Image>();
    middle->SetSprite(DiscSprite());
    middle->SetColor(under);
    // Neither image takes pointer hits, so the ring does not block a control beneath it.
    middle->SetRaycastTarget(false);
    arc->SetRaycastTarget(false);
    ring->gameObject()->AddComponent<Rotator>([](Rotator& rotator) { rotator.speed = -270; });
    return ring->gameObject();
}

Platform::GameObject* MakeLoadingCover(RectTransform* parent) {
    RectTransform* cover = MakeStretched(parent, "Loading");
    MakeSpinner(cover, 140, kPrimary, {0, 60});
    // The caption hangs by its top edge 30 below the centre. The ring's lower edge is at 60 - 70 =
    // -10, so 20 remain between them.
    RectTransform* caption = MakeRect(cover, "Caption", {0.5f, 0.5f}, {0.5f, 1}, {kContentWidth, 80}, {0, -30});
    AddLocalizedLabel(caption, "#loading", kBodySize, kBody, Platform::TextAnchor::MiddleCenter);
    cover->gameObject()->SetActive(false);
    return cover->gameObject();
}

}  // namespace OrvaneFramework::detail::AccountLook
