/*
 * Checks the desktop loop from two sides. Some tests hand single window events to the engine and
 * look at the input state, the callbacks or the UI they change; the others let RunDesktop drive a
 * headless engine until a frame count, a quit or a signal ends it. Small behaviours in the scene
 * note what they are told, or end the run from inside a frame, and are read once the loop has
 * returned. Screen size, time, clipboard and signal handlers are global state, so several tests
 * also look at what a run leaves behind.
 */
#include "platform/render/scene/DesktopLoop.h"

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Screen.h"
#include "platform/render/Image.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <csignal>

#include <chrono>
#include <string>
#include <vector>

namespace Platform::Testing {
namespace {

using Render::WindowEvent;

class DesktopLoopTest : public EngineTest {
protected:
    void Deliver(WindowEvent event) { Render::DeliverToEngine(engine(), event); }
};

// Keeps the callbacks in the order they arrive. Focus and pause get separate words, so a test can
// tell which of the two came first.
class Notes : public Behaviour {
public:
    std::vector<std::string> seen;

protected:
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

TEST_F(DesktopLoopTest, PointerKeysAndTextReachTheEnginesInput) {
    // No button is named in the event, and the default one is read back below as button 0.
    Deliver({.type = WindowEvent::Type::PointerDown, .position = {10, 20}});
    Deliver({.type = WindowEvent::Type::KeyDown, .key = 27});
    // The last two bytes are one character in UTF-8, so the text has to come through without being
    // split or re-encoded.
    Deliver({.type = WindowEvent::Type::TextInput, .text = "h\xc3\xa9"});
    Deliver({.type = WindowEvent::Type::Scroll, .position = {0, 2}});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "h\xc3\xa9");
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));

    // The move and the release fall into one frame at different places, and the later one decides:
    // the position read is (31, 41), not (30, 40).
    Deliver({.type = WindowEvent::Type::PointerMove, .position = {30, 40}});
    Deliver({.type = WindowEvent::Type::PointerUp, .position = {31, 41}});
    Deliver({.type = WindowEvent::Type::KeyUp, .key = 27});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(31, 41, 0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    // Typed text belongs to one frame only, so a frame without a text event reads an empty string.
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(DesktopLoopTest, FocusPausesAndClosingQuits) {
    auto* notes = GameObject::Create("notes")->AddComponent<Notes>();
    Deliver({.type = WindowEvent::Type::FocusLost});
    EXPECT_FALSE(Application::isFocused());
    Deliver({.type = WindowEvent::Type::FocusGained});
    EXPECT_TRUE(Application::isFocused());
    Deliver({.type = WindowEvent::Type::CloseRequested});
    // No frame is run in this test: the callbacks come during delivery. Each focus change gives
    // two of them, focus first and then pause or resume, while closing gives a single quit.
    EXPECT_EQ(notes->seen, (std::vector<std::string>{"blur", "pause", "focus", "resume", "quit"}));
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(DesktopLoopTest, ResizesTheUiScreenAndTypesIntoTheFocusedField) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* field = GameObject::Create("Field", canvas->transform())->AddComponent<InputField>();
    field->ActivateInputField();
    // The canvas is measured without running a frame in between, so the new size must reach its
    // layout as part of the delivery.
    Deliver({.type = WindowEvent::Type::Resized, .size = {600, 800}});
    EXPECT_EQ(Screen::width(), 600);
    EXPECT_EQ(Screen::height(), 800);
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->rect().size(), Vector2(600, 800));
    Deliver({.type = WindowEvent::Type::TextInput, .text = "h\xc3\xa9"});
    EXPECT_EQ(field->text(), "h\xc3\xa9");
}

// The UI laid out for the window from the first frame on, drawn in the render phase.
TEST_F(DesktopLoopTest, ScreenshotShowsTheUiAtTheWindowsSize) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* corner = GameObject::Create("Corner", canvas->transform())->AddComponent<Image>();
    // Anchors and pivot sit in the top right corner, with y counting upwards. On a 120 by 200
    // window the 20 by 20 square covers x 100 to 120 and y 180 to 200, so (110, 190) is red and
    // (90, 170) lies outside it.
    corner->rectTransform()->SetAnchors({1, 1}, {1, 1});
    corner->rectTransform()->SetPivot({1, 1});
    corner->rectTransform()->SetSizeDelta({20, 20});
    corner->rectTransform()->SetAnchoredPosition({0, 0});
    corner->SetColor(Color::red());
    Render::DesktopOptions options;
    options.headless = true;
    options.frames = 2;
    options.windowSize = {120, 200};
    options.screenshot = std::string(TOWER_TEST_BINARY_DIR) + "/desktop-loop-ui.png";
    ASSERT_EQ(Render::RunDesktop(engine(), options), 0);
    EXPECT_EQ(Screen::width(), 120);
    EXPECT_EQ(Screen::height(), 200);
    const Render::Image image = Render::ReadPng(options.screenshot);
    EXPECT_EQ(image.GetPixel(110, 190), Color32(255, 0, 0, 255));
    EXPECT_NE(image.GetPixel(90, 170), Color32(255, 0, 0, 255));
}

// Reads before it writes, so each entry shows what the clipboard held when the frame began, which
// is the text set in the frame before.
class ClipboardUser : public Behaviour {
public:
    std::vector<std::string> read;

protected:
    void Update() override {
        read.push_back(Application::clipboardText());
        Application::SetClipboardText("copied in frame " + std::to_string(Time::frameCount()));
    }
};

TEST_F(DesktopLoopTest, TheWindowLendsItsClipboard) {
    Application::SetClipboardText("kept in memory");
    auto* user = GameObject::Create("User")->AddComponent<ClipboardUser>();
    Render::DesktopOptions options;
    options.headless = true;
    options.frames = 2;
    options.screenshot = std::string(TOWER_TEST_BINARY_DIR) + "/desktop-loop-clipboard.png";
    ASSERT_EQ(Render::RunDesktop(engine(), options), 0);
    ASSERT_EQ(user->read.size(), 2u);
    // What the system's clipboard holds at the start is unknown, so the first read can only be
    // compared with what it must not be.
    EXPECT_NE(user->read[0], "kept in memory") << "the system's clipboard, not the one in memory";
    EXPECT_EQ(user->read[1], "copied in frame 1");
    EXPECT_EQ(Application::clipboardText(), "copied in frame 2") << "in memory again once the window is gone";
}

TEST_F(DesktopLoopTest, HeadlessRunsTheFramesAskedForInSimulatedTime) {
    Render::DesktopOptions options;
    options.headless = true;
    options.frames = 5;
    // Simulated time makes the sum exact whatever the machine's speed: 5 frames of 1/60 s are
    // about 0.083 s.
    EXPECT_EQ(Render::RunDesktop(engine(), options), 0);
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 5.0f / 60.0f) << "back to back, a 60th of a second each";
}

// Ends the run in the given frame: by quitting, or by sending the process a signal, as `kill` does from outside.
class Ender : public Behaviour {
public:
    int frame = 1;
    // Zero stands for no signal and makes the behaviour quit through Application instead.
    int signal = 0;

protected:
    void Update() override {
        if (Time::frameCount() != frame) return;
        if (signal) {
            // The handler runs before raise returns, so the request is made within this frame. The
            // run must have its own handler in place by then, as the default action of SIGTERM and
            // SIGINT ends the process.
            std::raise(signal);
        } else {
            Application::Quit();
        }
    }
};

TEST_F(DesktopLoopTest, HeadlessStopSignalsQuitAsTheWindowsCloseButtonDoes) {
    struct sigaction before {};
    // With a null new action the call changes nothing and only reads the current handler, for the
    // comparison at the end.
    sigaction(SIGTERM, nullptr, &before);
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // A new engine for each signal, so that the quit request and the frame count of the first
        // round don't carry over into the second.
        HeadlessEngine headless;
        Application::SetTargetFrameRate(1000);
        auto* notes = GameObject::Create("notes")->AddComponent<Notes>();
        GameObject::Create("ender")->AddComponent<Ender>()->signal = signal;
        Render::DesktopOptions options;
        // No frame count is set, so the signal alone ends the run.
        options.headless = true;
        EXPECT_EQ(Render::RunDesktop(headless.engine(), options), 0);
        EXPECT_EQ(notes->seen, std::vector<std::string>{"quit"});
        EXPECT_TRUE(headless.engine().quitRequested());
        EXPECT_EQ(Time::frameCount(), 1) << "no further frame";
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "the process's own handler once the run is over";
}

// Only a lower bound on the time: a run that is not paced ends at once.
TEST_F(DesktopLoopTest, AHeadlessRunWithoutAnEndIsPacedToTheTargetFrameRate) {
    Application::SetTargetFrameRate(1000);
    // Quitting in frame 6 leaves five full frames before it. At 1000 frames a second that is at
    // least 5 ms, the bound checked below.
    GameObject::Create("ender")->AddComponent<Ender>()->frame = 6;
    Render::DesktopOptions options;
    options.headless = true;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Render::RunDesktop(engine(), options), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5)) << "a millisecond per frame";
    EXPECT_EQ(Time::frameCount(), 6);
}

}  // namespace
}  // namespace Platform::Testing
