#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lumvane {

// A program the sidebar names when it runs in front of a terminal.
struct KnownProgram {
    std::string name;                 // the name shown
    std::vector<std::string> aliases; // other executable names of the same program

    KnownProgram() = default;
    explicit KnownProgram(std::string name, std::vector<std::string> aliases = {})
        : name(std::move(name)), aliases(std::move(aliases)) {}

    friend bool operator==(const KnownProgram&, const KnownProgram&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::KnownProgram> {
    std::size_t operator()(const lumvane::KnownProgram& program) const noexcept;
};
