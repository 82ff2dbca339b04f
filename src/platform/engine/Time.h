#pragma once

// The engine's clocks. They move only when the engine runs a frame (Engine::Frame(realDeltaTime)): the desktop
// loop passes the measured real time of each frame, tests pass what they like. Nothing reads the wall clock.
//
// - unscaledDeltaTime: the real length of this frame; deltaTime: the same times timeScale (0 pauses the game),
//   and fixedDeltaTime inside FixedUpdate.
// - time: game time since start (the sum of deltaTime); unscaledTime and realtimeSinceStartup: real time.
// - frameCount: frames begun so far (1 during the first frame, 0 before it).
// - fixedDeltaTime: the fixed step (0.02 s); the fixed steps of a frame follow game time.

namespace Platform {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float fixedTime();
    static float fixedDeltaTime();
    // At least 0.0001 s; shorter and non-finite steps are refused (ArgumentOutOfRangeException).
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    // From 0 to 100; other scales are refused (ArgumentOutOfRangeException).
    static void SetTimeScale(float scale);
    static int frameCount();
    // True while the engine runs FixedUpdate callbacks and fixed-step hooks.
    static bool inFixedTimeStep();
};

}  // namespace Platform
