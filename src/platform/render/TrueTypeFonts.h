#pragma once

// DejaVu Sans, regular and bold, measured and rasterised with FreeType through SDL_ttf. Needs no display.

#include "platform/render/FontMetrics.h"
#include "platform/render/Image.h"

#include <memory>
#include <string>

namespace Platform::Render {

class TrueTypeFonts final : public IFontMetrics {
public:
    // Opens the fonts in `directory` (DejaVuSans.ttf, DejaVuSans-Bold.ttf); throws FileNotFoundException
    // when one is missing.
    explicit TrueTypeFonts(std::string directory = TOWER_FONT_DIR);
    ~TrueTypeFonts() override;
    TrueTypeFonts(const TrueTypeFonts&) = delete;
    TrueTypeFonts& operator=(const TrueTypeFonts&) = delete;

    float MeasureWidth(std::string_view text, const FontSpec& font) const override;
    float LineHeight(const FontSpec& font) const override;
    float Ascent(const FontSpec& font) const override;

    // One line of text in white with coverage as alpha, one line box tall; empty for empty text.
    Image Rasterize(std::string_view text, const FontSpec& font) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Render
