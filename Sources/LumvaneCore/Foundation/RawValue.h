#pragma once

#include <optional>

namespace lumvane {

// The case of an enumeration whose raw value is raw, looked up in the list of all its cases
// through the rawValue overload of the enumeration; none when no case has it.
template <typename Cases, typename Raw>
auto caseWithRawValue(const Cases& cases, const Raw& raw) -> std::optional<typename Cases::value_type> {
    for (const auto& candidate : cases) {
        if (rawValue(candidate) == raw)
            return candidate;
    }
    return std::nullopt;
}

} // namespace lumvane
