#include "platform/render/scene/DesktopLoop.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Screen.h"
#include "platform/render/scene/SceneRenderer.h"

#include <SDL.h>

#include <csignal>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace Platform::Render {

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// A longer real frame (a stall, a debugger) counts as this much.
constexpr float kLongestFrame = 0.1f;

// The system's clipboard serves the application while the window is open.
struct WindowClipboard {
    WindowClipboard() {
        Application::UseSystemClipboard({[] {
                                             char* text = SDL_GetClipboardText();
                                             std::string copy = text ? text : "";
                                             SDL_free(text);
                                             return copy;
                                         },
                                         [](const std::string& text) { SDL_SetClipboardText(text.c_str()); }});
    }
    ~WindowClipboard() { Application::UseSystemClipboard({}); }
    WindowClipboard(const WindowClipboard&) = delete;
    WindowClipboard& operator=(const WindowClipboard&) = delete;
};

volatile std::sig_atomic_t quitSignalled = 0;

void NoteQuitSignal(int) { quitSignalled = 1; }

// Without a window nothing turns SIGTERM and SIGINT into a close request; these handlers do, for the length of the
// run. Each handler goes back to the default after its first signal, so a second one ends a run that hangs.
class QuitOnSignals {
public:
    QuitOnSignals() {
        quitSignalled = 0;
        struct sigaction action {};
        action.sa_handler = &NoteQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(SIGTERM, &action, &previousTerm_);
        sigaction(SIGINT, &action, &previousInt_);
    }
    ~QuitOnSignals() {
        sigaction(SIGTERM, &previousTerm_, nullptr);
        sigaction(SIGINT, &previousInt_, nullptr);
    }
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

    static bool signalled() { return quitSignalled != 0; }

private:
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};

}  // namespace

void DeliverToEngine(Engine& engine, const WindowEvent& event) {
    switch (event.type) {
        case WindowEvent::Type::PointerDown:
        case WindowEvent::Type::PointerUp:
            Input::FeedMousePosition(event.position);
            Input::FeedMouseButton(event.button, event.type == WindowEvent::Type::PointerDown);
            break;
        case WindowEvent::Type::PointerMove: Input::FeedMousePosition(event.position); break;
        case WindowEvent::Type::Scroll: Input::FeedScroll(event.position); break;
        case WindowEvent::Type::KeyDown:
        case WindowEvent::Type::KeyUp:
            Input::FeedKey(static_cast<KeyCode>(event.key), event.type == WindowEvent::Type::KeyDown);
            break;
        case WindowEvent::Type::TextInput:
            Input::FeedText(event.text);
            EventSystem::SendText(event.text);
            break;
        case WindowEvent::Type::FocusLost:
            engine.SendApplicationFocus(false);
            engine.SendApplicationPause(true);
            break;
        case WindowEvent::Type::FocusGained:
            engine.SendApplicationFocus(true);
            engine.SendApplicationPause(false);
            break;
        case WindowEvent::Type::CloseRequested: Application::Quit(); break;
        case WindowEvent::Type::Resized: Screen::SetSize(event.size.width, event.size.height); break;
    }
}

bool RunsInSimulatedTime(const DesktopOptions& options) {
    // Simulated time keeps a screenshot the same from run to run, and lets a headless run of a set number of frames
    // go as fast as it can; a headless run without an end is paced as the window is, instead of taking a whole core.
    return !options.screenshot.empty() || (options.headless && options.frames);
}

int RunDesktop(Engine& engine, const DesktopOptions& options) {
    const bool window = !options.headless || !options.screenshot.empty();
    const bool paced = !RunsInSimulatedTime(options);
    Audio::AudioSystem::Install(
        paced && window ? Audio::AudioSystem::CreateDevice([](const std::string& line) { Debug::LogWarning(line); })
                        : Audio::AudioSystem::CreateHeadless());

    std::unique_ptr<Renderer> renderer;
    std::optional<WindowClipboard> clipboard;
    std::unique_ptr<SceneRenderer> view;
    if (window) {
        WindowOptions windowOptions;
        windowOptions.size = options.windowSize;
        windowOptions.offscreen = options.headless;
        renderer = Renderer::CreateWindow(windowOptions);
        clipboard.emplace();
        Screen::SetSize(renderer->screenSize().width, renderer->screenSize().height);
        view = std::make_unique<SceneRenderer>(engine, *renderer);
        if (!options.screenshot.empty())
            view->ScreenshotAt(static_cast<int>(options.frames.value_or(1)), options.screenshot);
    }
    if (!engine.booted()) engine.Boot();
    // The window's video subsystem handles the signals itself, as close requests.
    std::optional<QuitOnSignals> signals;
    if (!renderer) signals.emplace();

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto next = last;
    for (long frame = 0; !engine.quitRequested() && (!options.frames || frame < *options.frames); ++frame) {
        if (renderer) {
            for (const WindowEvent& event : renderer->PollEvents()) DeliverToEngine(engine, event);
        } else if (QuitOnSignals::signalled()) {
            Application::Quit();
        }
        if (engine.quitRequested()) break;
        if (options.hold) {
            if (frame + 1 == options.hold->first) {
                Input::FeedMousePosition({Screen::width() / 2.0f, Screen::height() / 2.0f});
                Input::FeedMouseButton(0, true);
            } else if (frame == options.hold->second) {
                Input::FeedMouseButton(0, false);
            }
        }
        float dt = kFrameTime;
        if (paced) {
            const auto now = Clock::now();
            dt = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
            last = now;
        }
        engine.Frame(dt);
        if (paced) {
            const int rate = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
            std::this_thread::sleep_until(next);
            // After a long frame the pace starts again from now rather than catching up.
            next = std::max(next, Clock::now() - std::chrono::milliseconds(50));
        }
    }
    const bool missingScreenshot = view && !options.screenshot.empty() && !view->screenshotWritten();
    view.reset();
    if (missingScreenshot) {
        Debug::LogError("No screenshot was written to " + options.screenshot);
        return 1;
    }
    return 0;
}

}  // namespace Platform::Render
