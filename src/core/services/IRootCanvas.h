#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

namespace Platform {
class Canvas;
}

namespace OrvaneFramework {

// The root canvas a window lives under.
enum class CanvasType : std::int32_t { Window = 0, HUD = 1 };
BOOST_DESCRIBE_ENUM(CanvasType, Window, HUD)

// A root canvas of the windows (ui/windows/RootCanvas.h).
class IRootCanvas {
public:
    virtual ~IRootCanvas() = default;
    virtual Platform::Canvas* Canvas() = 0;
};

}  // namespace OrvaneFramework
