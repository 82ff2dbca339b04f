#pragma once

namespace OrvaneFramework {

// A value that can make an independent copy of itself, everything it owns included.
template <class T>
class IDeepCopy {
public:
    virtual ~IDeepCopy() = default;
    virtual T DeepCopy() const = 0;
};

}  // namespace OrvaneFramework
