#pragma once

// The physics of one engine: the bodies and colliders that take part, and the contacts of the last step. Only the
// physics' own .cpp files include this.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/physics/detail/Shapes.h"

namespace Platform {
class Collider;
class Rigidbody;
}  // namespace Platform

namespace Platform::detail {

class PhysicsWorld {
public:
    // The current engine's physics; the first use adds the fixed-step hook.
    static PhysicsWorld& Current();

    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);

    Vector3 gravity{0, -9.81f, 0};

    // One fixed step of `dt` seconds: bodies, then contacts.
    void Step(float dt);

private:
    struct Entry {
        Collider* collider = nullptr;
        // The collider's instance id: creation order.
        int order = 0;
        std::uint64_t serial = 0;
    };
    struct Contact {
        std::size_t first, second;  // into entries_ as they stood when the contacts were found
        bool entered = false;
    };
    using SerialPair = std::pair<std::uint64_t, std::uint64_t>;

    bool Overlap(const WorldShape& a, const WorldShape& b) const;
    void Report(const std::vector<Contact>& contacts, const std::vector<Entry>& entries);

    bool hooked_ = false;
    std::vector<Rigidbody*> bodies_;
    // In creation order.
    std::vector<Entry> entries_;
    std::uint64_t nextSerial_ = 0;
    // The pairs that touched at the end of the last step, sorted.
    std::vector<SerialPair> touching_;
    // Per step, kept for their memory.
    std::vector<WorldShape> shapes_;
    std::vector<Prism8> prisms_;
    std::vector<Contact> contacts_;
    std::vector<SerialPair> nowTouching_;
};

}  // namespace Platform::detail
