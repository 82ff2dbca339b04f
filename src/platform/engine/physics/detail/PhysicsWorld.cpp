/*
 * Runs one engine's fixed physics step and tells trigger listeners about overlaps. A step
 * integrates the bodies, builds a world shape for each collider, tests pairs that include a
 * trigger, and reports each contact to both sides as an enter or a stay. Enter and stay are told
 * apart by comparing serial pairs with those of the step before. Listeners run last, on copies,
 * because they may change the collider list.
 */
#include "platform/engine/physics/detail/PhysicsWorld.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Platform::detail {

PhysicsWorld& PhysicsWorld::Current() {
    Engine& engine = Engine::Instance();
    auto& world = engine.Subsystem<PhysicsWorld>();
    if (!world.hooked_) {
        // Set per world, so the hook is added once for each engine. The hook looks the world up
        // again on each step and holds no reference to it.
        world.hooked_ = true;
        engine.AddFrameHook(FramePhase::FixedStep, [] { Current().Step(Time::fixedDeltaTime()); });
    }
    return world;
}

void PhysicsWorld::Add(Rigidbody& body) {
    // A body listed twice would be integrated twice per step, so a second Add does nothing.
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) { std::erase(bodies_, &body); }

void PhysicsWorld::Add(Collider& collider) {
    // Serial 0 marks a collider that is not in the world, which makes a repeated Add or Remove
    // harmless.
    if (collider.physicsSerial_ != 0) return;
    // Incremented before use, so the first serial is 1 and 0 stays free. A collider that leaves
    // and returns gets a new serial, and its contacts count as entered again.
    collider.physicsSerial_ = ++nextSerial_;
    const Entry entry{&collider, collider.GetInstanceID(), collider.physicsSerial_};
    // Keeps entries_ sorted by order: with 3 and 7 present, 5 goes between them. A collider added
    // again thus returns to its old place rather than to the end.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.order,
                                     [](int order, const Entry& e) { return order < e.order; });
    entries_.insert(at, entry);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.physicsSerial_ == 0) return;
    std::erase_if(entries_, [&](const Entry& e) { return e.collider == &collider; });
    // Besides allowing a later Add, this makes the presence check in Report fail for contacts
    // still waiting to be delivered.
    collider.physicsSerial_ = 0;
}

void PhysicsWorld::Step(float dt) {
    // Bodies move on their own: no user code runs here, so the list cannot change under the loop.
    for (Rigidbody* body : bodies_) body->Integrate(dt, gravity);

    // shapes_[i] belongs to entries_[i] for the rest of the step; the pair loop relies on the
    // shared index.
    shapes_.resize(entries_.size());
    prisms_.clear();
    bool anyTrigger = false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Collider& collider = *entries_[i].collider;
        WorldShape& shape = shapes_[i];
        // resize keeps the elements of the last step, so each shape is reset before it is filled.
        shape = WorldShape{};
        collider.BuildWorldShape(collider.transform()->localToWorldMatrix(), shape, prisms_);
        shape.usable = (shape.isSphere || shape.prismCount > 0) && shape.bounds.IsFinite();
        anyTrigger = anyTrigger || collider.isTrigger();
    }

    contacts_.clear();
    nowTouching_.clear();
    // Only pairs with a trigger are reported, so without one the pair loop is skipped.
    // nowTouching_ then stays empty and the swap below forgets the old pairs.
    if (anyTrigger) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const WorldShape& a = shapes_[i];
            if (!a.usable) continue;
            for (std::size_t j = i + 1; j < entries_.size(); ++j) {
                if (!entries_[i].collider->isTrigger() && !entries_[j].collider->isTrigger()) continue;
                const WorldShape& b = shapes_[j];
                // Cheapest test first: the bounds rule out distant pairs before the exact test
                // runs.
                if (!b.usable || !a.bounds.Overlaps(b.bounds) || !Overlap(a, b)) continue;
                // The smaller serial goes first, so a pair has one key whatever its place in the
                // list: serials 9 and 4 give (4, 9). List order and serial order differ once a
                // collider has been added again.
                const SerialPair key = std::minmax(entries_[i].serial, entries_[j].serial);
                // touching_ still holds the last step's pairs here, and must be sorted for this
                // search.
                const bool entered = !std::binary_search(touching_.begin(), touching_.end(), key);
                contacts_.push_back({i, j, entered});
                nowTouching_.push_back(key);
            }
        }
    }
    // Sorted for the next step's binary search. The swap comes before the early return, so pairs
    // that parted are dropped even when no contact is left; parting itself sends no call.
    std::sort(nowTouching_.begin(), nowTouching_.end());
    touching_.swap(nowTouching_);
    if (contacts_.empty()) return;

    // The listeners may enable, disable and destroy colliders, and start new steps of nothing: they get a copy.
    const std::vector<Entry> entries = entries_;
    const std::vector<Contact> contacts = contacts_;
    Report(contacts, entries);
    // A collider that left on the way has a new serial if it came back, so its old pairs simply never match again.
}

bool PhysicsWorld::Overlap(const WorldShape& a, const WorldShape& b) const {
    auto prism = [&](const WorldShape& s, std::uint32_t k) -> const Prism8& { return prisms_[s.firstPrism + k]; };
    if (a.isSphere && b.isSphere) {
        const float reach = a.radius + b.radius;
        // Squares are compared to save a root. Radii 1 and 2 with centres 3 apart give 9 < 9, so
        // spheres that just meet do not overlap.
        return (a.centre - b.centre).sqrMagnitude() < reach * reach;
    }
    if (a.isSphere || b.isSphere) {
        const WorldShape& sphere = a.isSphere ? a : b;
        const WorldShape& solid = a.isSphere ? b : a;
        for (std::uint32_t k = 0; k < solid.prismCount; ++k) {
            if (SphereOverlapsPrism(sphere.centre, sphere.radius, prism(solid, k))) return true;
        }
        return false;
    }
    for (std::uint32_t i = 0; i < a.prismCount; ++i) {
        const Aabb boxA = BoundsOf(prism(a, i));
        for (std::uint32_t j = 0; j < b.prismCount; ++j) {
            // The box test spares the many axis projections of PrismsOverlap for pieces that are
            // far apart.
            if (boxA.Overlaps(BoundsOf(prism(b, j))) && PrismsOverlap(prism(a, i), prism(b, j))) return true;
        }
    }
    return false;
}

void PhysicsWorld::Report(const std::vector<Contact>& contacts, const std::vector<Entry>& entries) {
    // Handles first: a listener may destroy what a later contact names.
    std::vector<ObjectPtr<Collider>> handles;
    handles.reserve(entries.size());
    // Made before any listener runs, while the raw pointers are still valid. The handles keep the
    // indices of entries, which the contacts use.
    for (const Entry& e : entries) handles.emplace_back(e.collider);

    std::vector<ObjectPtr<Component>> listeners;
    auto deliver = [&](std::size_t to, std::size_t other, bool entered) {
        // Both still take part under the serials they had when the contact was found.
        const auto present = [&] {
            return handles[to] && handles[to]->physicsSerial_ == entries[to].serial && handles[other] &&
                   handles[other]->physicsSerial_ == entries[other].serial;
        };
        if (!present()) return;
        listeners.clear();
        // Collected as handles before the first call, so listeners that add or remove components
        // do not disturb the loop.
        for (auto* listener : handles[to]->gameObject()->GetComponents<ITriggerListener>()) {
            listeners.emplace_back(dynamic_cast<Component*>(listener));
        }
        for (const ObjectPtr<Component>& component : listeners) {
            // Asked again before each call, since the listener before may have disabled or
            // destroyed either collider.
            if (!present()) return;
            auto* listener = dynamic_cast<ITriggerListener*>(component.get());
            if (!listener) continue;
            Collider& with = *handles[other];
            try {
                if (entered) {
                    listener->OnTriggerEnter(with);
                } else {
                    listener->OnTriggerStay(with);
                }
            } catch (...) {
                // Logged here so that one failing listener does not keep the others from being
                // called.
                Debug::LogException(std::current_exception());
            }
        }
    };
    for (const Contact& contact : contacts) {
        deliver(contact.first, contact.second, contact.entered);
        deliver(contact.second, contact.first, contact.entered);
    }
}

}  // namespace Platform::detail
