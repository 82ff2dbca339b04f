#pragma once

#include <optional>

#include "core/app/IApp.h"
#include "core/app/Module.h"
#include "core/services/ISerializator.h"
#include "platform/base/Exception.h"

namespace OrvaneFramework {

// A behaviour module with a state record T (JSON-able, default-constructible) kept in the application's local
// cache.
template <class T>
class StatefullBehaviourModule : public BehaviourModule {
public:
    // The kept record; else the stored one; else GetDefaultState(), stored at once.
    T& State() {
        if (!state_) {
            ISerializator& serializator = Cache();
            if (auto stored = serializator.Exists<T>() ? serializator.Deserialize<T>() : std::nullopt) {
                state_ = std::move(stored);
            } else {
                state_ = GetDefaultState();
                serializator.Serialize(*state_, true);
            }
        }
        return *state_;
    }
    void SaveState() { Cache().Serialize(State(), true); }

protected:
    StatefullBehaviourModule() = default;
    StatefullBehaviourModule(const StatefullBehaviourModule& other) : BehaviourModule(other) {}

    virtual T GetDefaultState() { return T{}; }

private:
    ISerializator& Cache() {
        ISerializator* serializator = app() ? app()->Serializator() : nullptr;
        if (!serializator) throw Platform::InvalidOperationException("No ISerializator to keep the state in");
        return *serializator;
    }

    std::optional<T> state_;
};

}  // namespace OrvaneFramework
