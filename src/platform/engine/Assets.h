#pragma once

// Assets: engine objects that are not scene objects. Resources loads them by path; code can make them too. Either
// way the engine owns them; they go when they are destroyed (Object::Destroy, at the end of the frame), when
// Resources::UnloadUnusedAssets finds no handle to them, or with the engine.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Object.h"

namespace Platform {

namespace Render {
class Texture;
}

namespace detail {
// Hands a new asset to the engine and answers it.
Object* AdoptAsset(std::unique_ptr<Object> asset);
}  // namespace detail

// The base of configuration assets: records with fields, read from JSON files that name their class (see
// AssetClasses in Resources.h), or made in code.
class ScriptableObject : public Object {
public:
    template <class T>
    static T* CreateInstance() {
        static_assert(std::is_base_of_v<ScriptableObject, T>);
        return static_cast<T*>(detail::AdoptAsset(std::make_unique<T>()));
    }

protected:
    ScriptableObject() = default;
    ScriptableObject(const ScriptableObject&) = default;
};

// A text file of the resources (.txt, .json, .csv, .bytes, .xml, .html, .yaml, .md), as text and as bytes.
class TextAsset final : public Object {
public:
    TextAsset(std::string name, std::string content) : Object(std::move(name)), content_(std::move(content)) {}

    const std::string& text() const noexcept { return content_; }
    std::span<const std::uint8_t> bytes() const noexcept {
        return {reinterpret_cast<const std::uint8_t*>(content_.data()), content_.size()};
    }

private:
    std::string content_;
};

// Pixels for drawing; the renderer's texture behind it is shared with every draw of it.
class Texture2D final : public Object {
public:
    // A texture of the given size, clear; owned by the engine.
    static Texture2D* Create(int width, int height);

    explicit Texture2D(std::shared_ptr<Render::Texture> texture, std::string name = {});

    int width() const;
    int height() const;
    const std::shared_ptr<Render::Texture>& texture() const noexcept { return texture_; }
    // Replaces the pixels with a PNG or JPEG image; false (and nothing changes) when the bytes are neither.
    bool LoadImage(std::span<const std::uint8_t> encoded);

private:
    std::shared_ptr<Render::Texture> texture_;
};

// A rectangle of a texture with a pivot, as images draw it.
class Sprite final : public Object {
public:
    // Rect in texture pixels, pivot as a fraction of the rect; owned by the engine.
    static Sprite* Create(Texture2D* texture, const Rect& rect, const Vector2& pivot = {0.5f, 0.5f});

    Sprite(Texture2D* texture, const Rect& rect, const Vector2& pivot, std::string name = {});

    Texture2D* texture() const { return texture_.get(); }
    const Rect& rect() const noexcept { return rect_; }
    const Vector2& pivot() const noexcept { return pivot_; }
    // The edges a sliced image keeps unstretched, in texture pixels: left, bottom, right, top.
    const Vector4& border() const noexcept { return border_; }
    void SetBorder(const Vector4& border) { border_ = border; }

private:
    ObjectPtr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    Vector4 border_;
};

}  // namespace Platform
