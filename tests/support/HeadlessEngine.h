#pragma once

// The headless engine for tests: a fresh engine per test (in-memory stored settings, a data folder of its own that
// is removed afterwards), a fake clock driven by Frame(dt) (the device clock moves with it), scripted input, the
// addresses that OpenURL would open, and the engine log captured.
//
//     class MyTest : public Platform::Testing::EngineTest {};
//     TEST_F(MyTest, Blinks) {
//         auto* b = GameObject::Create("x")->AddComponent<Blinker>();
//         Frames(30);                                   // half a second at 60 frames per second
//         EXPECT_TRUE(log().Contains(LogType::Log, "blink"));
//     }
//
// A fixture of another kind can hold a HeadlessEngine itself. There is one engine at a time: making a second
// HeadlessEngine ends the first one's engine (a test may do so on purpose, to restart the engine on the same
// data folder); use only the newest.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace Platform::Testing {

inline constexpr float kFrameTime = 1.0f / 60.0f;

struct HeadlessOptions {
    EngineOptions engine;
    // Boot at once (running the load hooks) with this first scene; false: the test boots it.
    bool boot = true;
    std::string firstScene;
};

class HeadlessEngine {
public:
    explicit HeadlessEngine(HeadlessOptions options = {});
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    Engine& engine() { return *engine_; }
    void Frame(float realDeltaTime = kFrameTime) { engine_->Frame(realDeltaTime); }
    void Frames(int count, float realDeltaTime = kFrameTime);
    LogCapture& log() { return *log_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // What Application::OpenURL handed on, in order.
    const std::vector<std::string>& openedUrls() const { return *openedUrls_; }
    FakeDeviceClock& deviceClock() { return *deviceClock_; }

    // Input for the next frame.
    void PressKey(KeyCode key) {
        Input::FeedKey(key, true);
        Input::FeedKey(key, false);
    }
    void PointerDown(const Vector2& position) {
        Input::FeedMousePosition(position);
        Input::FeedMouseButton(0, true);
    }
    void PointerUp() { Input::FeedMouseButton(0, false); }

private:
    std::filesystem::path dataFolder_;
    std::shared_ptr<LogCapture> log_;
    std::shared_ptr<std::vector<std::string>> openedUrls_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<FakeDeviceClock> deviceClock_ = std::make_shared<FakeDeviceClock>();
    double pendingMilliseconds_ = 0;
    Engine* engine_ = nullptr;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { headless_ = std::make_unique<HeadlessEngine>(Options()); }
    void TearDown() override { headless_.reset(); }
    // What SetUp makes; a fixture may override it.
    virtual HeadlessOptions Options() { return {}; }

    HeadlessEngine& headless() { return *headless_; }
    Engine& engine() { return headless_->engine(); }
    void Frame(float realDeltaTime = kFrameTime) { headless_->Frame(realDeltaTime); }
    void Frames(int count, float realDeltaTime = kFrameTime) { headless_->Frames(count, realDeltaTime); }
    LogCapture& log() { return headless_->log(); }
    const std::vector<std::string>& openedUrls() const { return headless_->openedUrls(); }

private:
    std::unique_ptr<HeadlessEngine> headless_;
};

}  // namespace Platform::Testing
