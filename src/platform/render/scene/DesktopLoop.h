#pragma once

// The program's frame loop on the desktop: the sound device, the window (or an offscreen one), the scene drawn
// in every frame's render phase, the window's events handed to the engine, and frames paced at the
// application's target frame rate (60 a second when it sets none). Headless there is no window and no sound
// device; SIGTERM and SIGINT quit the application as the window's close button does (a second one ends the process
// at once), a set number of frames runs back to back in simulated time, and a run without an end is paced.

#include "platform/render/Renderer.h"
#include "platform/render/WindowEvent.h"

#include <optional>
#include <string>
#include <utility>

namespace Platform {
class Engine;
}

namespace Platform::Render {

struct DesktopOptions {
    // No window, no sound device.
    bool headless = false;
    // Run this many frames, then stop; none: until the engine quits (paced, headless too).
    std::optional<long> frames;
    PixelSize windowSize{540, 960};
    // Write the last frame (--frames) to this PNG file; the frames then run back to back in simulated time,
    // offscreen when headless.
    std::string screenshot;
    // A scripted press: the primary pointer goes down in the middle of the screen as frame `first` begins (frames
    // counted from 1) and comes up as the frame after `last` begins.
    std::optional<std::pair<long, long>> hold;
};

// A set number of frames headless, or a screenshot: frames of 1/60 s back to back, whatever the wall clock says.
bool RunsInSimulatedTime(const DesktopOptions& options);

// Hands one event of the window to the engine: the pointer, keys and typed text to its input queue (typed text
// to the focused text field as well), a new size to the UI's screen, focus changes as focus and pause
// notifications, the close button as a quit.
void DeliverToEngine(Engine& engine, const WindowEvent& event);

// Boots the engine when it has not been booted, runs it and answers the process's exit code. With a window the
// UI's screen takes the window's size first. Throws InvalidOperationException when the window cannot be opened.
int RunDesktop(Engine& engine, const DesktopOptions& options);

}  // namespace Platform::Render
