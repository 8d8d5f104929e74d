#pragma once

#include <array>

namespace lumvane {

// One line or project up or down in its list.
enum class MoveDirection { up, down };
inline constexpr std::array allMoveDirections{MoveDirection::up, MoveDirection::down};

// -1 for up, +1 for down: the change of index the move makes.
constexpr int step(MoveDirection direction) {
    return direction == MoveDirection::up ? -1 : 1;
}

} // namespace lumvane
