#pragma once

namespace lumvane {

// One visitor of a variant made of a lambda per alternative.
template <typename... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

} // namespace lumvane
