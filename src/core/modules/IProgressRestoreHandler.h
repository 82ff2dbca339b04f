#pragma once

// A component on the progress tracker's scene object that restores progress made before the tracker kept any: on a
// first start without stored progress, the tracker asks it, item by item, how many increments are still due.

#include <cstdint>
#include <string_view>

namespace OrvaneFramework {

class IProgressRestoreHandler {
public:
    virtual ~IProgressRestoreHandler() = default;

    // Sets `pendingIncrements` to what the achievement still needs added to `current`, its current step's progress.
    virtual void RestoreAchievements(std::string_view id, std::int32_t current, std::int32_t& pendingIncrements) = 0;
    // Sets `pendingIncrements` to what the quest still needs added to `current`, its progress.
    virtual void RestoreQuests(std::string_view id, std::int32_t current, std::int32_t& pendingIncrements) = 0;
};

}  // namespace OrvaneFramework
