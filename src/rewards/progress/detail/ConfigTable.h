#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace KlemborSDK::detail {

// Item configurations by id, in the order of the list they came from; of several with one id the first is kept.
template <class C>
class ConfigTable {
public:
    // Replaces the table with the list's items; answers the ids of the items left out as duplicates, in order.
    std::vector<std::string> Assign(const std::vector<C>& configs) {
        configs_.clear();
        index_.clear();
        std::vector<std::string> duplicates;
        for (const C& config : configs) {
            if (!index_.try_emplace(config.id, configs_.size()).second) {
                duplicates.push_back(config.id);
                continue;
            }
            configs_.push_back(config);
        }
        return duplicates;
    }

    const C* Find(std::string_view id) const {
        const auto it = index_.find(id);
        return it == index_.end() ? nullptr : &configs_[it->second];
    }
    const std::vector<C>& All() const { return configs_; }

private:
    std::vector<C> configs_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace KlemborSDK::detail
