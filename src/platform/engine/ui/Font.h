#pragma once

// A typeface that labels name (the localizer switches them by language). Text is measured and drawn with the
// renderer's font metrics (Render::CurrentFontMetrics), which know one family in regular and bold; the font names
// which one a label asked for.

#include <string>

#include "platform/engine/Object.h"

namespace Platform {

class Font final : public Object {
public:
    // Owned by the engine, as every asset.
    static Font* Create(std::string name);

    explicit Font(std::string name) : Object(std::move(name)) {}
};

}  // namespace Platform
