/*
 * Loads the tower game's settings asset and reports in words which of the lists that level
 * generation draws on are unusable.
 */
#include "game/GameSettings.h"

#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(TowerGame::GameSettings)

namespace TowerGame {

GameSettings* GameSettings::Load() { return Platform::Resources::Load<GameSettings>(Path); }

std::optional<std::string> GameSettings::GenerationProblems() const {
    std::string problems;
    // Problems are gathered, not stopped at the first: a pattern 2 without pieces and no colour
    // pairs give "pattern 2 has 0 pieces; no colour pairs (AutoGeneratorColorPairs)".
    auto add = [&](const std::string& problem) { problems += (problems.empty() ? "" : "; ") + problem; };
    if (platformSamples.empty()) add("no ring patterns (platformSamples)");
    for (std::size_t i = 0; i < platformSamples.size(); ++i) {
        if (platformSamples[i].count < 1) {
            add("pattern " + std::to_string(i) + " has " + std::to_string(platformSamples[i].count) + " pieces");
        }
    }
    if (AutoGeneratorColorPairs.empty()) add("no colour pairs (AutoGeneratorColorPairs)");
    if (AutoGenerateScales.empty()) add("no scale curves (AutoGenerateScales)");
    if (problems.empty()) return std::nullopt;
    return problems;
}

}  // namespace TowerGame
