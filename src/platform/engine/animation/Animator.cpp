/*
 * Records which states were played, without moving anything. Both Play overloads append to the
 * same record; the one taking a name also remembers it, so that a later play by hash can be
 * recorded with its name.
 */
#include "platform/engine/animation/Animator.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Platform {

namespace {

std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // One bit per round, lowest bit first; the table then lets StringToHash take a whole byte
        // per step.
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    static const auto table = CrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : name) crc = table[(crc ^ static_cast<std::uint8_t>(c)) & 0xFF] ^ (crc >> 8);
    // Hashes with the top bit set come out negative: "123456789" gives 0xCBF43926, which is
    // -873187034.
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (std::find(names_.begin(), names_.end(), stateName) == names_.end()) names_.emplace_back(stateName);
    played_.push_back({StringToHash(stateName), std::string(stateName), layer, normalizedTime});
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    // Hashes the known names again until one matches; the first one played wins if two names share
    // a hash.
    const auto known = std::find_if(names_.begin(), names_.end(),
                                    [&](const std::string& name) { return StringToHash(name) == stateNameHash; });
    played_.push_back({stateNameHash, known == names_.end() ? std::string() : *known, layer, normalizedTime});
}

}  // namespace Platform
