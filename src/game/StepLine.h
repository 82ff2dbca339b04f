#pragma once

// One ring of a level's description, as the generator writes it and reads it back:
//
//     2.5/37.5/1/255_120_0/90_10_10/1.2/1.2/00100/
//
// rotation speed / angle offset / pattern index / normal colour / obstacle colour / x scale / z scale / obstacle
// layout ("1" obstacle, "0" normal, one per piece) /. Numbers are written with "." whatever the locale, floats in
// their shortest exact form; colours as red_green_blue, integers from 0 to 255. Lines are joined by "\n".

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace TowerGame {

struct StepLine {
    float rotationSpeed = 0;
    float angle = 0;
    int pattern = 0;
    std::array<int, 3> normalColor{};
    std::array<int, 3> obstacleColor{};
    float scaleX = 1;
    float scaleZ = 1;
    std::string layout;

    bool operator==(const StepLine&) const = default;
};

// Appends the line, without a line break.
void AppendStepLine(std::string& text, const StepLine& line);
// Nothing for text that is not such a line.
std::optional<StepLine> ParseStepLine(std::string_view text);

}  // namespace TowerGame
