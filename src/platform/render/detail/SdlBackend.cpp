/*
 * Draws DrawLists, reads frames back and gathers window input through SDL's 2D renderer. The
 * constructor brings up video, window and renderer in that order, and the destructor takes them
 * down in reverse. Submit turns batches into SDL geometry, getting SDL copies of their textures
 * from Lookup, which uploads on first use and after a version change. Present shows the frame and
 * drops copies whose source is gone. Drawing positions run down from the top, while PollEvents
 * reports pointer positions with y up.
 */
#include "platform/base/Exception.h"
#include "platform/render/Renderer.h"
#include "platform/render/detail/Backend.h"

#include <SDL.h>

#include <string>
#include <unordered_map>

namespace Platform::Render::detail {

namespace {

std::string SdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

// Starts SDL's video with the first of the drivers that works; SDL would not fall back to these by itself.
void StartVideo(std::initializer_list<const char*> drivers) {
    std::string errors;
    for (const char* driver : drivers) {
        // Override priority puts the driver ahead of one set in the environment. The reset follows
        // whether or not the start worked, so the hint does not outlive the attempt.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started) return;
        errors += std::string(errors.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
    }
    throw InvalidOperationException("cannot start SDL video (" + errors + ")");
}

// SDL gives arrow keys codes far above 127, so they are mapped by name; codes from 0 to 127 pass
// through, 'a' as 97. Other keys give 0, which PollEvents takes as a key to drop.
int KeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: return KeyCodes::UpArrow;
        case SDLK_DOWN: return KeyCodes::DownArrow;
        case SDLK_RIGHT: return KeyCodes::RightArrow;
        case SDLK_LEFT: return KeyCodes::LeftArrow;
        default: return key >= 0 && key < 128 ? static_cast<int>(key) : 0;
    }
}

// SDL numbers left, middle and right 1, 2 and 3; events here use 0 for left, 1 for right and 2 for
// middle.
int Button(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return 0;
    }
}

class SdlBackend final : public Backend {
public:
    // A throwing constructor gets no destructor call, so the failure branches undo by hand what
    // was set up before them.
    explicit SdlBackend(const WindowOptions& options) {
        const bool offscreen = options.offscreen || !Renderer::HasDisplay();
        if (offscreen) {
            // Else SDL would back the window with a GL renderer of its own when it can load one.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            StartVideo({"offscreen", "dummy"});
        } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw InvalidOperationException(SdlError("cannot start SDL video"));
        }
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.size.width, options.size.height, SDL_WINDOW_RESIZABLE);
        if (window_ == nullptr) {
            // The message is built before the cleanup, whose own SDL calls could replace the text
            // SDL_GetError returns.
            const std::string error = SdlError("cannot open a window");
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw InvalidOperationException(error);
        }
        const Uint32 flags = offscreen ? SDL_RENDERER_SOFTWARE : (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (renderer_ == nullptr) {
            const std::string error = SdlError("cannot create a renderer");
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw InvalidOperationException(error);
        }
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer_, &info);
        name_ = info.name;
        // Asked of the renderer, since SDL may settle on its software renderer for a visible
        // window too.
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }

    // Textures go first: SDL_DestroyRenderer frees those still attached to it, which would leave
    // Release with dangling pointers.
    ~SdlBackend() override {
        for (auto& [id, cached] : textures_) Release(cached);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    std::string name() const override { return name_; }

    PixelSize outputSize() const override {
        PixelSize size;
        SDL_GetRendererOutputSize(renderer_, &size.width, &size.height);
        return size;
    }

    bool drawsPixels() const override { return true; }
    bool software() const override { return software_; }

    void Clear(Color32 color) override {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderClear(renderer_);
    }

    // Draws batches in list order, so later ones cover earlier ones. SDL is handed the batch's own
    // vertices, so indices must count from its first vertex: with firstVertex 8 and vertexCount 4
    // they run from 0 to 3.
    void Submit(const DrawList& list) override {
        const auto& vertices = list.vertices();
        for (const DrawBatch& batch : list.batches()) {
            if (batch.clip) {
                const SDL_Rect rect{batch.clip->x, batch.clip->y, batch.clip->width, batch.clip->height};
                SDL_RenderSetClipRect(renderer_, &rect);
            } else {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
            SDL_Texture* texture = batch.texture ? Lookup(batch.texture, batch.grayscale) : nullptr;
            // An empty texture (or one that could not be uploaded) shows nothing rather than a plain fill.
            if (batch.texture && texture == nullptr) continue;
            scratch_.resize(batch.vertexCount);
            // Starts false for textured batches, whose texels may be translucent even when the
            // vertex colours are not. One vertex with alpha below 255 turns blending on for the
            // whole batch.
            bool opaque = texture == nullptr;
            for (std::size_t i = 0; i < batch.vertexCount; ++i) {
                const Vertex& v = vertices[batch.firstVertex + i];
                scratch_[i] = {{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
                opaque = opaque && v.color.a == 255;
            }
            // Blending costs the software renderer dearly where there is nothing to blend.
            SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(scratch_.size()),
                               list.indices().data() + batch.firstIndex, static_cast<int>(batch.indexCount));
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
    }

    // Call it before Present, as SDL treats the back buffer as invalid once presented. Rows are
    // packed without padding, so the pitch is 4 bytes a pixel, 2560 for a width of 640.
    Image ReadPixels() override {
        const PixelSize size = outputSize();
        Image image(size.width, size.height);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels().data(), size.width * 4) !=
            0) {
            throw InvalidOperationException(SdlError("cannot read the frame back"));
        }
        return image;
    }

    void Present() override {
        SDL_RenderPresent(renderer_);
        // The cache holds weak references, so the SDL copies outlive their texture until this
        // sweep. erase returns the next iterator, hence no increment in that branch.
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second.source.expired()) {
                Release(it->second);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::vector<WindowEvent> PollEvents() override {
        std::vector<WindowEvent> events;
        const float height = static_cast<float>(outputSize().height);
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            WindowEvent out;
            // `break` leads to push_back below; `continue` moves on to the next SDL event and
            // drops this one.
            switch (e.type) {
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    out.type =
                        e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp;
                    // SDL measures y down from the top, so it is flipped: in a window 600 high,
                    // 450 becomes 150.
                    out.position = {static_cast<float>(e.button.x), height - static_cast<float>(e.button.y)};
                    out.button = Button(e.button.button);
                    break;
                case SDL_MOUSEMOTION:
                    out.type = WindowEvent::Type::PointerMove;
                    out.position = {static_cast<float>(e.motion.x), height - static_cast<float>(e.motion.y)};
                    break;
                case SDL_MOUSEWHEEL:
                    out.type = WindowEvent::Type::Scroll;
                    // For scrolling, `position` carries the wheel's movement, fractions included,
                    // and not a place in the window.
                    out.position = {e.wheel.preciseX, e.wheel.preciseY};
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // Held keys repeat as text, not as presses.
                    if (e.key.repeat != 0) continue;
                    out.type = e.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
                    out.key = KeyCode(e.key.keysym.sym);
                    if (out.key == 0) continue;
                    break;
                case SDL_TEXTINPUT:
                    out.type = WindowEvent::Type::TextInput;
                    out.text = e.text.text;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        out.type = WindowEvent::Type::FocusGained;
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        out.type = WindowEvent::Type::FocusLost;
                    } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        out.type = WindowEvent::Type::Resized;
                        out.size = outputSize();
                    } else {
                        continue;
                    }
                    break;
                case SDL_QUIT: out.type = WindowEvent::Type::CloseRequested; break;
                default: continue;
            }
            events.push_back(std::move(out));
        }
        return events;
    }

private:
    // SDL's copies of one Texture. `source` is weak so that the cache does not keep the texture
    // alive; the two variants are created separately, when first drawn.
    struct CachedTexture {
        std::weak_ptr<const Texture> source;
        std::uint64_t version = 0;
        SDL_Texture* colour = nullptr;
        SDL_Texture* gray = nullptr;
    };

    static void Release(CachedTexture& cached) {
        if (cached.colour != nullptr) SDL_DestroyTexture(cached.colour);
        if (cached.gray != nullptr) SDL_DestroyTexture(cached.gray);
        cached.colour = cached.gray = nullptr;
    }

    // Gives null when SDL cannot create the texture, and Submit then skips the batch. Greyscale is
    // computed on a copy, which leaves the shared image unchanged.
    SDL_Texture* Upload(const Image& image, bool grayscale) {
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                 image.width(), image.height());
        if (texture == nullptr) return nullptr;
        if (grayscale) {
            std::vector<Color32> pixels = image.pixels();
            for (Color32& p : pixels) {
                // The weights add up to 1000 and the 500 rounds to nearest: pure red gives (76245
                // + 500) / 1000 = 76, and white stays 255.
                const auto g = static_cast<std::uint8_t>((299 * p.r + 587 * p.g + 114 * p.b + 500) / 1000);
                p = {g, g, g, p.a};
            }
            SDL_UpdateTexture(texture, nullptr, pixels.data(), image.width() * 4);
        } else {
            SDL_UpdateTexture(texture, nullptr, image.pixels().data(), image.width() * 4);
        }
        // SDL_RenderGeometry takes the blend mode from the texture when there is one, so the mode
        // Submit sets on the renderer affects untextured batches.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        return texture;
    }

    SDL_Texture* Lookup(const std::shared_ptr<const Texture>& texture, bool grayscale) {
        if (texture->image().empty()) return nullptr;
        CachedTexture& cached = textures_[texture->id()];
        if (cached.version != texture->version()) {
            Release(cached);
            cached.source = texture;
            cached.version = texture->version();
        }
        // A reference into the cache entry, so the upload is kept for later frames. After a failed
        // upload the slot stays null and the next Lookup tries again.
        SDL_Texture*& slot = grayscale ? cached.gray : cached.colour;
        if (slot == nullptr) slot = Upload(texture->image(), grayscale);
        return slot;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string name_;
    bool software_ = false;
    std::unordered_map<std::uint64_t, CachedTexture> textures_;
    std::vector<SDL_Vertex> scratch_;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const WindowOptions& options) {
    return std::make_unique<SdlBackend>(options);
}

}  // namespace Platform::Render::detail
