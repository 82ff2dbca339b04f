#pragma once

// The input module that delivers pointer events to clickable 2D-physics objects. The system has no implementation;
// what its callers rely on is fixed here: Register receives each clickable once, and the module then calls the
// clickable's pointer operations with world points.

#include "core/app/IModule.h"
#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"

namespace OrvaneFramework {

// A clickable 2D-physics object. Its pointer operations take the pointer's world point.
class IPhysics2DClick {
public:
    virtual ~IPhysics2DClick() = default;

    virtual bool IsPointerDown() const = 0;
    virtual void SetIsPointerDown(bool isPointerDown) = 0;
    virtual void OnClick(const Platform::Vector3& point) = 0;
    virtual void OnPointerDown(const Platform::Vector3& point) = 0;
    virtual void OnPointerUp(const Platform::Vector3& point) = 0;
    virtual Platform::GameObject* gameObject() const = 0;
};

class IEventManager : public virtual IModule {
public:
    virtual bool IsPointerHandledByUI() const = 0;
    // A clickable is a scene component that can be destroyed while the module holds it: a module keeps it as a
    // Platform::ObjectPtr<IPhysics2DClick>, which reads as null once it is gone.
    virtual void Register(IPhysics2DClick& click) = 0;
    virtual bool IsPhysics2DClicked() const = 0;
};

}  // namespace OrvaneFramework
