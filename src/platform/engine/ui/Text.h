#pragma once

// Text labels: a plain label (Text) and a rich-text label (RichText) that also reads links. Both read <b>, <color>
// and <size> while richText is on (RichTextMarkup.h), wrap between words to the rectangle's width while wordWrap is
// on, and align the lines in the rectangle. They measure with the font metrics the text is drawn with
// (Render::CurrentFontMetrics: fixed metrics headless, the real font on the desktop). Labels are not raycast
// targets unless asked to be, so that they do not catch the pointer meant for what lies under them.
//
// A renderer reads runs(): each run is one style on one line, with its font, colour and line box in the
// rectangle's own space (y up); RectTransform::localToWorldMatrix takes them to the screen.
//
//     auto* label = GameObject::Create("Body", window->transform())->AddComponent<RichText>();
//     label->SetText("Read the <link=\"https://example.org/terms\"><b>terms</b></link>");
//     if (auto id = label->FindIntersectingLink(eventData.position)) Application::OpenURL(*id);

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/TextLayout.h"

namespace Platform {

using FontStyle = Render::FontStyle;
using TextAnchor = Render::TextAnchor;

struct TextRunLayout {
    std::string text;
    Render::FontSpec font;
    // The label's colour or the run's own; the canvas groups' alpha is not in it (Graphic::drawColor).
    Color color;
    // Index into links(), or -1.
    int link = -1;
    // The run's line box.
    Rect box;
    float baseline = 0;
    // The style span of the markup the run comes from.
    int span = 0;
};

class TextBase : public Graphic {
public:
    const std::string& text() const noexcept { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Font* font() const { return font_.get(); }
    void SetFont(Font* font) { font_ = font; }
    // Pixels per em.
    int fontSize() const noexcept { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    FontStyle fontStyle() const noexcept { return fontStyle_; }
    void SetFontStyle(FontStyle style) { fontStyle_ = style; }
    TextAnchor alignment() const noexcept { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool wordWrap() const noexcept { return wordWrap_; }
    void SetWordWrap(bool wrap) { wordWrap_ = wrap; }
    bool richText() const noexcept { return richText_; }
    void SetRichText(bool rich) { richText_ = rich; }

    // Laid out for the rectangle's current size.
    const std::vector<TextRunLayout>& runs() const;
    // The ids of the links, in the order they open.
    const std::vector<std::string>& links() const;
    // A run's colour as drawn: times the control's tint, with the canvas groups' alpha multiplied in.
    Color DrawColorOf(const TextRunLayout& run) const;
    // The id of the link under the screen point, if any.
    std::optional<std::string> FindIntersectingLink(Vector2 screenPoint) const;
    // The widest line without wrapping, and the height of the lines as wrapped now.
    float preferredWidth() const;
    float preferredHeight() const;

protected:
    explicit TextBase(bool readLinks) : Graphic(false), readLinks_(readLinks) {}
    TextBase(const TextBase&) = default;

private:
    struct Layout {
        std::vector<TextRunLayout> runs;
        std::vector<std::string> links;
        float width = 0;
        float height = 0;
    };
    struct LayoutKey {
        std::string text;
        int fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wordWrap = false;
        bool richText = false;
        Color color;
        Rect rect;
        const Render::IFontMetrics* metrics = nullptr;
        bool operator==(const LayoutKey&) const = default;
    };

    const Layout& CurrentLayout() const;
    Layout Build(const Render::IFontMetrics& metrics, const Rect& rect, bool wrap) const;

    std::string text_;
    ObjectPtr<Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wordWrap_ = true;
    bool richText_ = true;
    bool readLinks_;
    mutable std::optional<LayoutKey> key_;
    mutable Layout layout_;
};

class Text final : public TextBase {
public:
    Text() : TextBase(false) {}
    Text(const Text&) = default;
};

class RichText final : public TextBase {
public:
    RichText() : TextBase(true) {}
    RichText(const RichText&) = default;
};

}  // namespace Platform
