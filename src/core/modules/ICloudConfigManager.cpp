#include "core/modules/ICloudConfigManager.h"

#include <map>

namespace OrvaneFramework {

const ConfigType* ConfigType::Of(const Platform::ScriptableObject& asset) {
    const Platform::AssetClasses::Form* form = Platform::AssetClasses::FormOf(asset);
    if (!form) return nullptr;
    // One type per class, kept where it is for the callers that hold it.
    static std::map<const Platform::AssetClasses::Form*, ConfigType> types;
    auto it = types.find(form);
    if (it == types.end()) {
        ConfigType made;
        made.name_ = form->name;
        made.assetForm_ = form;
        it = types.emplace(form, std::move(made)).first;
    }
    return &it->second;
}

}  // namespace OrvaneFramework
