/*
 * Measures and rasterises single lines of text with SDL_ttf. The constructor checks the font files
 * and starts the library; each query then goes through Impl::Get, which opens a font the first
 * time its style and size are asked for and keeps it until destruction. Empty text never reaches
 * the library, and text that SDL_ttf cannot measure or render gives zero width or an empty image.
 */
#include "platform/render/TrueTypeFonts.h"

#include "platform/base/Exception.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

namespace Platform::Render {

namespace {

constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;

}  // namespace

struct TrueTypeFonts::Impl {
    std::string paths[2];
    // Opened on first use, one per style and size.
    mutable std::map<std::pair<FontStyle, int>, TTF_Font*> fonts;

    // The clamped size is part of the key, so sizes 512 and 600 share one font. The map owns the
    // result and callers must not close it. A font that fails to open throws and leaves no entry.
    TTF_Font* Get(const FontSpec& spec) const {
        const int size = std::clamp(spec.size, kMinSize, kMaxSize);
        const auto key = std::make_pair(spec.style, size);
        if (const auto found = fonts.find(key); found != fonts.end()) return found->second;
        const std::string& path = paths[spec.style == FontStyle::Bold ? 1 : 0];
        TTF_Font* font = TTF_OpenFont(path.c_str(), size);
        if (font == nullptr) throw FileNotFoundException("cannot open font " + path + ": " + TTF_GetError());
        fonts.emplace(key, font);
        return font;
    }

    ~Impl() {
        for (const auto& [key, font] : fonts) TTF_CloseFont(font);
    }
};

TrueTypeFonts::TrueTypeFonts(std::string directory) : impl_(std::make_unique<Impl>()) {
    impl_->paths[0] = directory + "/DejaVuSans.ttf";
    impl_->paths[1] = directory + "/DejaVuSans-Bold.ttf";
    // Checked before TTF_Init: a constructor that throws gets no destructor call, so nothing would
    // balance the start with TTF_Quit.
    for (const auto& path : impl_->paths) {
        if (!std::filesystem::is_regular_file(path)) throw FileNotFoundException("font not found: " + path);
    }
    if (TTF_Init() != 0) throw InvalidOperationException(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

TrueTypeFonts::~TrueTypeFonts() {
    // Closes the fonts while SDL_ttf is still running; they must not outlive TTF_Quit.
    impl_.reset();
    TTF_Quit();
}

float TrueTypeFonts::MeasureWidth(std::string_view text, const FontSpec& font) const {
    if (text.empty()) return 0;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string line(text);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(impl_->Get(font), line.c_str(), &width, &height) != 0) return 0;
    return static_cast<float>(width);
}

float TrueTypeFonts::LineHeight(const FontSpec& font) const {
    return static_cast<float>(TTF_FontLineSkip(impl_->Get(font)));
}

float TrueTypeFonts::Ascent(const FontSpec& font) const { return static_cast<float>(TTF_FontAscent(impl_->Get(font))); }

Image TrueTypeFonts::Rasterize(std::string_view text, const FontSpec& font) const {
    if (text.empty()) return {};
    const std::string line(text);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(impl_->Get(font), line.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return {};
    // RGBA32 means the bytes red, green, blue, alpha in memory order, whatever the machine's
    // endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return {};
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        // Copied row by row because the surface's pitch may exceed width times 4. The destination
        // steps in pixels, the source in bytes.
        std::memcpy(image.pixels().data() + static_cast<std::size_t>(row) * rgba->w,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(row) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace Platform::Render
