#pragma once

// A component with an enabled flag, the engine's callbacks and routines: the base of the system's own components.
//
//     class Spin : public Behaviour {
//     public:
//         float speed = 90;
//     protected:
//         void Update() override { transform()->Rotate({0, speed * Time::deltaTime(), 0}); }
//     };
//     object->AddComponent<Spin>()->speed = 180;
//
// The callbacks, in the order the engine makes them (every one of them guarded: an exception goes to the engine
// log as an exception entry and the engine goes on as if the callback had returned):
// - Awake: once, when the component's object is first active in a scene: inside AddComponent, Instantiate or
//   SetActive(true), or after the builder of a scene that is being loaded has run.
// - OnEnable: right after Awake and every time the component becomes enabled and its object active again.
// - Start: once, before the first FixedUpdate or Update that the component gets, in the frame after it was enabled
//   (or in the same frame when it was enabled before that frame's Starts).
// - FixedUpdate: on every fixed step (Time::fixedDeltaTime of game time, 0.02 s by default); 0..n per frame.
// - Update: once per frame. LateUpdate: once per frame after the Updates and the routines, before the frame is
//   drawn (the "before render" callback).
// - OnDisable: when the component is disabled or its object deactivated, and before OnDestroy.
// - OnDestroy: when the component or its object is destroyed (at the end of the frame), if it had its Awake.
// - OnApplicationPause, OnApplicationFocus, OnApplicationQuit: on every active and enabled behaviour.
// Per-frame callbacks go to active and enabled behaviours in the order in which they had their Awake. Objects
// outside the scenes (templates) get no callback at all.
//
// Do not call the engine's callbacks of the base class: they are empty.

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace Platform {

class Behaviour : public Component {
public:
    bool enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, with its object active in a scene, and its OnEnable delivered.
    bool isActiveAndEnabled() const noexcept { return enableDelivered_; }

    // Runs the routine's first step now and the rest in later frames, on this behaviour (see Routine.h). A routine
    // cannot start on a behaviour whose object is not active in a scene, nor on one that the engine is destroying
    // (from its OnDisable or OnDestroy, or from the locals of its routines as they end): that is logged as an
    // error, the routine is dropped, and the handle is empty.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend struct EngineAccess;

    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    int updateSlot_ = -1;
    int routineCount_ = 0;
};

}  // namespace Platform
