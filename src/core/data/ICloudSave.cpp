/*
 * Looks up the class behind a CloudSaveType: without one, the name is empty and the record lookup
 * throws.
 */
#include "core/data/ICloudSave.h"

namespace OrvaneFramework {

const std::string& CloudSaveType::Name() const noexcept {
    // Static because the returned reference must outlive the call.
    static const std::string none;
    return record_ ? record_->Name() : none;
}

const RecordType& CloudSaveType::Record() const {
    if (!record_) throw Platform::InvalidOperationException("The save type names no class");
    return *record_;
}

}  // namespace OrvaneFramework
