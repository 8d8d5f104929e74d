#pragma once

#include <limits>

namespace lumvane::testing {

// Lengths no layout can use and every layout must survive: stored files and drags can carry them.
inline const double notANumber = std::numeric_limits<double>::quiet_NaN();
inline const double infinity = std::numeric_limits<double>::infinity();

} // namespace lumvane::testing
